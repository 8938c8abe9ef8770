// Loading sounds, playing them and changing them while they play.
#include "AudioDeviceImpl.h"
#include "SoundFileReader.h"

#include <algorithm>

namespace OrvelEngine {
namespace {

constexpr int kAxes = 3;
/// A fade range the caller gave empty still fades over this many units.
constexpr float kNarrowestFade = 1.0f;

/// Frames decoded at a time. A file's frame count is only what its header claims (a damaged Ogg Vorbis file
/// claims the largest count there is), so the samples grow with what really decodes.
constexpr std::size_t kDecodeChunkFrames = 16384;

/// Decodes a whole file into a new buffer; 0 when it does not decode.
ALuint decodeIntoBuffer(const Ogre::String& fileName, audio::SoundFileReader& reader, bool positional) {
    const int channels = reader.outputChannels(positional);
    const auto perFrame = static_cast<std::size_t>(channels);
    std::vector<std::int16_t> pcm;
    std::size_t decoded = 0;
    for (;;) {
        // Makes room for one more full chunk behind what is decoded. For 40000 frames the reads
        // give 16384, 16384, 7232 and then 0, which ends the loop. The write address is worked out
        // anew each time because resizing may move the samples.
        pcm.resize((decoded + kDecodeChunkFrames) * perFrame);
        const std::size_t got = reader.readPcm16(pcm.data() + decoded * perFrame, kDecodeChunkFrames, channels);
        if (got == 0) {
            break;
        }
        decoded += got;
    }
    pcm.resize(decoded * perFrame);
    if (decoded == 0) {
        audio::reportUnusable(fileName, "holds no sound that decodes");
        return 0;
    }
    // Fewer frames than the header promised means the file was cut off; the part that did decode
    // is still used.
    if (static_cast<sf_count_t>(decoded) < reader.frameCount()) {
        audio::reportCutShort(fileName);
    }
    ALuint buffer = 0;
    // OpenAL keeps an error until it is read, so an older one is cleared here to keep it from
    // being blamed on this buffer.
    alGetError();
    alGenBuffers(1, &buffer);
    const ALenum format = channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buffer, format, pcm.data(),
                 static_cast<ALsizei>(decoded * static_cast<std::size_t>(channels) * sizeof(std::int16_t)),
                 reader.sampleRate());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    return buffer;
}

} // namespace

// Returns the id of a file, decoding it on the first call and finding it in `soundIds` afterwards.
// Ids start at 0, so failure is -1. A failure is not remembered, and the next call tries the file
// again.
int OvAudioDevice::loadSoundFromFile(const Ogre::String& fileName, bool positional) {
    if (!m_impl->ready()) {
        return -1;
    }
    // `positional` is part of the key because it decides the channel count: one file loaded both
    // ways has two buffers and two ids.
    const auto key = std::make_pair(fileName, positional);
    if (const auto known = m_impl->soundIds.find(key); known != m_impl->soundIds.end()) {
        return known->second;
    }
    std::unique_ptr<audio::SoundFileReader> reader = audio::SoundFileReader::open(fileName);
    const ALuint buffer = reader ? decodeIntoBuffer(fileName, *reader, positional) : 0;
    if (buffer == 0) {
        return -1;
    }
    // The id is the position the sound is about to take. Nothing is removed from the list before
    // the device closes, so ids stay valid until then.
    const int id = static_cast<int>(m_impl->sounds.size());
    m_impl->sounds.push_back(audio::LoadedSound{fileName, buffer});
    m_impl->soundIds.emplace(key, id);
    return id;
}

int OvAudioDevice::playSound(int soundId, bool loop, bool relative, float minDistance, float maxDistance,
                             const float* position, const float* velocity, int priority) {
    if (!m_impl->ready()) {
        return 0;
    }
    audio::Voice* voice = m_impl->prepareSound(soundId, loop, priority);
    if (voice == nullptr) {
        return 0;
    }
    // Position and fade distances are set before the start, so that the sound is not heard from a
    // wrong place first.
    m_impl->place(*voice, relative, position, velocity);
    m_impl->attenuate(*voice, /*enabled=*/true, minDistance, maxDistance);
    return m_impl->play(*voice);
}

bool OvAudioDevice::playSoundDirect(const Ogre::String& fileName, bool loop, bool positional, float minDistance,
                                    float maxDistance, float x, float y, float z, int priority) {
    const int soundId = loadSoundFromFile(fileName, positional);
    if (soundId < 0) {
        return false;
    }
    audio::Voice* voice = m_impl->prepareSound(soundId, loop, priority);
    if (voice == nullptr) {
        return false;
    }
    const float position[kAxes] = {x, y, z};
    // A sound that is not positional sits at the listener and ignores the coordinates and the
    // distances, since attenuation is off for it.
    m_impl->place(*voice, /*relative=*/!positional, positional ? position : nullptr, nullptr);
    m_impl->attenuate(*voice, /*enabled=*/positional, minDistance, maxDistance);
    return m_impl->play(*voice) > 0;
}

void OvAudioDevice::stopSound(int handle) {
    if (!m_impl->ready()) {
        return;
    }
    if (audio::Voice* voice = m_impl->voices.find(handle)) {
        m_impl->voices.release(*voice);
    }
}

void OvAudioDevice::setSoundPosition(int handle, const float* position) {
    if (!m_impl->ready() || position == nullptr) {
        return;
    }
    if (audio::Voice* voice = m_impl->voices.find(handle)) {
        alSourcefv(voice->source, AL_POSITION, position);
    }
}

void OvAudioDevice::setSoundAtten(int handle, bool attenuate, float minDistance, float maxDistance) {
    if (!m_impl->ready()) {
        return;
    }
    if (audio::Voice* voice = m_impl->voices.find(handle)) {
        m_impl->attenuate(*voice, attenuate, minDistance, maxDistance);
    }
}

void OvAudioDevice::setSoundInterim(int handle, float minSeconds, float maxSeconds) {
    if (!m_impl->ready()) {
        return;
    }
    audio::Voice* voice = m_impl->voices.find(handle);
    // Streamed music has no pauses: it loops inside its own decoding and does not use the source's
    // looping flag.
    if (voice == nullptr || voice->stream) {
        return;
    }
    // The limits may come in either order and negative ones become zero: 5 and 2 are kept as 2 to
    // 5, -1 and 3 as 0 to 3. `advancePause` relies on the smaller one being first.
    voice->pauseMin = std::max(0.0f, std::min(minSeconds, maxSeconds));
    voice->pauseMax = std::max(0.0f, std::max(minSeconds, maxSeconds));
    // A sound that pauses between repetitions is restarted by `update` instead of by OpenAL.
    alSourcei(voice->source, AL_LOOPING, voice->loop && !voice->pausesBetweenLoops() ? AL_TRUE : AL_FALSE);
}

void OvAudioDevice::getSoundInterim(int handle, float& minSeconds, float& maxSeconds) {
    const audio::Voice* voice = m_impl->ready() ? m_impl->voices.find(handle) : nullptr;
    minSeconds = voice != nullptr ? voice->pauseMin : 0.0f;
    maxSeconds = voice != nullptr ? voice->pauseMax : 0.0f;
}

int OvAudioDevice::getIdFromStrFile(const Ogre::String& fileName) {
    if (!m_impl->ready()) {
        return -1;
    }
    // Several voices may play the same file; the one with the highest `startOrder` wins. Finding
    // none gives -1, not the 0 that the play methods return on failure.
    const audio::Voice* latest = nullptr;
    for (const audio::Voice& voice : m_impl->voices.voices()) {
        if (voice.busy() && voice.fileName == fileName && m_impl->voices.isPlaying(voice) &&
            (latest == nullptr || voice.startOrder > latest->startOrder)) {
            latest = &voice;
        }
    }
    return latest != nullptr ? latest->handle : -1;
}

bool OvAudioDevice::IsActive(int handle) {
    if (!m_impl->ready()) {
        return false;
    }
    const audio::Voice* voice = m_impl->voices.find(handle);
    return voice != nullptr && m_impl->voices.isPlaying(*voice);
}

audio::Voice* OvAudioDevice::Impl::prepareSound(int soundId, bool loop, int priority) {
    // Also turns away the -1 of a failed load, before a voice is taken.
    if (soundId < 0 || soundId >= static_cast<int>(sounds.size())) {
        return nullptr;
    }
    audio::Voice* voice = voices.acquire(priority);
    if (voice == nullptr) {
        return nullptr;
    }
    const audio::LoadedSound& sound = sounds[static_cast<std::size_t>(soundId)];
    voice->loop = loop;
    voice->fileName = sound.fileName;
    // Clears older errors so that the check below speaks for these three settings alone. If one
    // fails, the voice goes back to the pool instead of staying busy without a sound.
    alGetError();
    alSourcei(voice->source, AL_BUFFER, static_cast<ALint>(sound.buffer));
    alSourcei(voice->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(voice->source, AL_GAIN, 1.0f);
    if (alGetError() != AL_NO_ERROR) {
        voices.release(*voice);
        return nullptr;
    }
    return voice;
}

int OvAudioDevice::Impl::play(audio::Voice& voice) {
    alGetError();
    alSourcePlay(voice.source);
    if (alGetError() != AL_NO_ERROR) {
        voices.release(voice);
        return 0;
    }
    return voice.handle;
}

// A relative position is measured from the listener, any other from the world's origin.
void OvAudioDevice::Impl::place(audio::Voice& voice, bool relative, const float* position, const float* velocity) {
    static constexpr float kOrigin[kAxes] = {0.0f, 0.0f, 0.0f};
    alSourcei(voice.source, AL_SOURCE_RELATIVE, relative ? AL_TRUE : AL_FALSE);
    // A source keeps what was last set on it, so a null position or velocity is written as zeros
    // rather than skipped.
    alSourcefv(voice.source, AL_POSITION, position != nullptr ? position : kOrigin);
    alSourcefv(voice.source, AL_VELOCITY, velocity != nullptr ? velocity : kOrigin);
}

void OvAudioDevice::Impl::attenuate(audio::Voice& voice, bool enabled, float minDistance, float maxDistance) {
    // Two distances of zero or less mean the caller has no wish, and the defaults 1 and 50 apply.
    // One positive distance is enough to keep the caller's values.
    if (minDistance <= 0.0f && maxDistance <= 0.0f) {
        minDistance = audio::kDefaultMinDistance;
        maxDistance = audio::kDefaultMaxDistance;
    }
    minDistance = std::max(0.0f, minDistance);
    // Keeps the maximum at least one unit beyond the minimum, so the linear fade never divides by
    // zero: 5 and 3 become 5 and 6.
    maxDistance = std::max(maxDistance, minDistance + kNarrowestFade);
    alSourcef(voice.source, AL_REFERENCE_DISTANCE, minDistance);
    alSourcef(voice.source, AL_MAX_DISTANCE, maxDistance);
    // With a rolloff of 1 the volume falls evenly between the distances: for 1 and 50 it is half
    // at 25.5. With 0 distance changes nothing.
    alSourcef(voice.source, AL_ROLLOFF_FACTOR, enabled ? 1.0f : 0.0f);
}

void OvAudioDevice::Impl::advancePause(audio::Voice& voice, float seconds) {
    // The first call after the sound stops draws the length of the pause, and the later ones only
    // count it down.
    if (!voice.pausing) {
        ALint state = AL_STOPPED;
        alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) {
            return;
        }
        std::uniform_real_distribution<float> pause(voice.pauseMin, voice.pauseMax);
        voice.pauseLeft = pause(random);
        voice.pausing = true;
    }
    // The frame that notices the end already counts: a pause of 2.5 seconds with one-second
    // updates goes to 1.5, 0.5 and -0.5, and the sound restarts on the third.
    voice.pauseLeft -= seconds;
    if (voice.pauseLeft <= 0.0f) {
        voice.pausing = false;
        alSourcePlay(voice.source);
    }
}

} // namespace OrvelEngine
