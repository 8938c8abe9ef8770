// Opening and closing the output, the listener and the per-frame update.
#include "AudioDeviceImpl.h"

#include <OgreLogManager.h>

#include <algorithm>
#include <iostream>

namespace OrvelEngine {
namespace {

constexpr int kDefaultVoiceCount = 32;
/// OpenAL Soft mixes at most 256 sources by default.
constexpr int kMaxVoiceCount = 256;

// Zero or a negative count means the default, and large counts are capped: 0 gives 32, 48 stays 48
// and 300 gives 256.
int voiceCountOrDefault(int voiceCount) {
    return voiceCount <= 0 ? kDefaultVoiceCount : std::min(voiceCount, kMaxVoiceCount);
}

} // namespace

void audio::logLine(const Ogre::String& line) {
    // The singleton pointer is null while no log manager exists, so a line logged before Ogre is
    // set up still comes out somewhere.
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr()) {
        log->logMessage(line);
    } else {
        std::cerr << line << '\n';
    }
}

// The Impl exists for the device's whole life, open or not, so the methods use `m_impl` without a
// null check and ask `ready` whether there is output.
OvAudioDevice::OvAudioDevice() : m_impl(std::make_unique<Impl>()) {}

OvAudioDevice::~OvAudioDevice() {
    finalize();
}

bool OvAudioDevice::initialize(int voiceCount, bool streamMusic) {
    return initialize(voiceCount, streamMusic, Ogre::String());
}

bool OvAudioDevice::initialize(int voiceCount, bool streamMusic, const Ogre::String& outputName) {
    // Opening again closes the previous output first, which ends its voices and makes the sound
    // ids handed out so far invalid.
    finalize();
    m_impl->streamMusic = streamMusic;
    m_impl->device = alcOpenDevice(outputName.empty() ? nullptr : outputName.c_str());
    if (m_impl->device == nullptr) {
        audio::logLine("Audio: no sound output" + (outputName.empty() ? Ogre::String() : " named " + outputName) +
                       "; the game runs without sound.");
        return false;
    }
    const int count = voiceCountOrDefault(voiceCount);
    // The list is made of name and value pairs and ends with a zero. It asks for as many mono
    // sources as the voice pool will create.
    const ALCint attributes[] = {ALC_MONO_SOURCES, count, 0};
    return m_impl->openContext(attributes, count);
}

bool OvAudioDevice::initializeOffline(int voiceCount, bool streamMusic, int sampleRate) {
    finalize();
    m_impl->streamMusic = streamMusic;
    // Loopback is an extension, so its presence is checked and its functions are looked up at run
    // time. Both steps pass a null device because none is open yet.
    if (sampleRate <= 0 || !alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        return false;
    }
    auto openLoopback =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (openLoopback == nullptr || renderSamples == nullptr) {
        return false;
    }
    m_impl->device = openLoopback(nullptr);
    if (m_impl->device == nullptr) {
        return false;
    }
    const int count = voiceCountOrDefault(voiceCount);
    // Plain stereo panning without head-related filters, so that a rendered mix is easy to measure.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_MONO_SOURCES,
                                 count,
                                 0};
    if (!m_impl->openContext(attributes, count)) {
        return false;
    }
    // Set only once the context is open, so that a non-null pointer tells `renderMix` it has a
    // loopback device to render from.
    m_impl->renderSamples = renderSamples;
    return true;
}

// A frame is one left and one right float, so the caller's array must hold twice `frameCount`
// values: 512 frames need 1024 floats.
bool OvAudioDevice::renderMix(float* stereoFrames, int frameCount) {
    if (m_impl->renderSamples == nullptr || stereoFrames == nullptr || frameCount < 0 || !m_impl->ready()) {
        return false;
    }
    m_impl->renderSamples(m_impl->device, stereoFrames, frameCount);
    return true;
}

void OvAudioDevice::finalize() {
    m_impl->close();
}

void OvAudioDevice::setListenerPosition(const Ogre::Vector3& position) {
    if (m_impl->ready()) {
        alListener3f(AL_POSITION, position.x, position.y, position.z);
    }
}

void OvAudioDevice::setListenerOrientation(const Ogre::Vector3& direction, const Ogre::Vector3& up) {
    // A zero vector gives no direction to face, so such a call is dropped and the last orientation
    // stays.
    if (!m_impl->ready() || direction.isZeroLength() || up.isZeroLength()) {
        return;
    }
    // OpenAL takes both vectors in one array, the facing direction first and the up direction
    // after it.
    const ALfloat orientation[] = {direction.x, direction.y, direction.z, up.x, up.y, up.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

void OvAudioDevice::update(float seconds) {
    if (!m_impl->ready()) {
        return;
    }
    audio::VoicePool& pool = m_impl->voices;
    for (audio::Voice& voice : pool.voices()) {
        if (!voice.busy()) {
            continue;
        }
        // Refilling comes before the `isPlaying` check below, so that a stream that ran dry is
        // started again before the voice is judged finished.
        if (voice.stream) {
            voice.stream->refill(voice.source);
        }
        // A sound waiting between repetitions is silent but not finished. It is handled here so
        // that it never reaches the release below.
        if (voice.pausesBetweenLoops()) {
            m_impl->advancePause(voice, seconds);
        } else if (!pool.isPlaying(voice)) {
            pool.release(voice);
        }
    }
}

// OpenAL calls act on whichever context is current, so every method that touches sources, buffers
// or the listener goes through here first. This also lets several devices take turns in one
// process.
bool OvAudioDevice::Impl::ready() {
    if (context == nullptr) {
        return false;
    }
    if (alcGetCurrentContext() != context) {
        alcMakeContextCurrent(context);
    }
    return true;
}

bool OvAudioDevice::Impl::openContext(const ALCint* attributes, int voiceCount) {
    // The context must be current before the distance model is set and the voices are created,
    // since both belong to it.
    context = alcCreateContext(device, attributes);
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
        audio::logLine("Audio: the sound output could not be set up; the game runs without sound.");
        close();
        return false;
    }
    // Full volume up to the minimum distance, silence at the maximum: what the engine's callers pass.
    alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
    voices.create(voiceCount);
    return true;
}

// Tears down in reverse order of creation: voices, buffers, context, device. It also serves a
// half-opened device, where the context may still be null, and a repeated call finds nothing left
// to close.
void OvAudioDevice::Impl::close() {
    if (ready()) {
        // Voices go before the buffers because OpenAL refuses to delete a buffer that is still
        // attached to a source.
        voices.destroy();
        for (const audio::LoadedSound& sound : sounds) {
            alDeleteBuffers(1, &sound.buffer);
        }
    }
    // Sound ids are indexes into `sounds`, so the list and the lookup table have to be emptied
    // together.
    sounds.clear();
    soundIds.clear();
    renderSamples = nullptr;
    if (context != nullptr) {
        // A context has to stop being current before it is destroyed, and it must be gone before
        // its device is closed.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        context = nullptr;
    }
    if (device != nullptr) {
        alcCloseDevice(device);
        device = nullptr;
    }
}

} // namespace OrvelEngine
