// Music: played at the listener, streamed or decoded whole.
#include "AudioDeviceImpl.h"

namespace OrvelEngine {

int OvAudioDevice::playMusic(const Ogre::String& fileName, bool loop, bool exclusive) {
    if (!m_impl->ready()) {
        return 0;
    }
    if (exclusive) {
        // Exclusive music ends the music already playing, streamed or not, and leaves other sounds
        // alone. This happens before a voice is acquired, so the freed ones can be used again.
        for (audio::Voice& voice : m_impl->voices.voices()) {
            if (voice.busy() && voice.music) {
                m_impl->voices.release(voice);
            }
        }
    }
    if (!m_impl->streamMusic) {
        // A failed load gives -1, which `prepareSound` turns away, so the id needs no check of its
        // own.
        audio::Voice* voice =
            m_impl->prepareSound(loadSoundFromFile(fileName, /*positional=*/false), loop, audio::kMusicPriority);
        if (voice == nullptr) {
            return 0;
        }
        m_impl->placeAsMusic(*voice);
        return m_impl->play(*voice);
    }
    // The file is opened first, so one that does not open takes no voice.
    std::unique_ptr<audio::MusicStream> stream = audio::MusicStream::open(fileName);
    audio::Voice* voice = stream ? m_impl->voices.acquire(audio::kMusicPriority) : nullptr;
    if (voice == nullptr) {
        return 0;
    }
    voice->loop = loop;
    voice->fileName = fileName;
    voice->stream = std::move(stream);
    m_impl->placeAsMusic(*voice);
    // The stream repeats by rewinding its reader, so it is told about `loop` itself.
    if (!voice->stream->start(voice->source, loop)) {
        m_impl->voices.release(*voice);
        return 0;
    }
    return voice->handle;
}

void OvAudioDevice::stopMusic(int handle) {
    stopSound(handle);
}

void OvAudioDevice::Impl::placeAsMusic(audio::Voice& voice) {
    voice.music = true;
    // At the origin relative to the listener, with attenuation off, the music stays equally loud
    // wherever the listener goes.
    place(voice, /*relative=*/true, nullptr, nullptr);
    attenuate(voice, /*enabled=*/false, 0.0f, 0.0f);
}

} // namespace OrvelEngine
