/*
 * Hands out a fixed set of OpenAL sources, each wrapped in a Voice, to callers that name a
 * priority. acquire picks a voice and take stamps it with a fresh handle and start number; find
 * later maps that handle back to the voice. release returns a voice to the free state but keeps
 * its source for the next use.
 */
#include "VoicePool.h"

namespace OrvelEngine::audio {

int VoicePool::create(int count) {
    m_voices.clear();
    m_voices.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        ALuint source = 0;
        // Clears any older error, so the check below sees only what alGenSources did.
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) {
            break;
        }
        m_voices.emplace_back().source = source;
    }
    return static_cast<int>(m_voices.size());
}

void VoicePool::destroy() {
    for (Voice& voice : m_voices) {
        release(voice);
        alDeleteSources(1, &voice.source);
    }
    m_voices.clear();
}

Voice* VoicePool::find(int handle) {
    // Free voices carry handle 0, so looking up 0 would otherwise match one of them.
    if (handle <= 0) {
        return nullptr;
    }
    for (Voice& voice : m_voices) {
        if (voice.handle == handle) {
            return &voice;
        }
    }
    return nullptr;
}

Voice* VoicePool::acquire(int priority) {
    Voice* ended = nullptr;
    Voice* oldest = nullptr;
    for (Voice& voice : m_voices) {
        if (!voice.busy()) {
            return &take(voice, priority);
        }
        if (ended == nullptr && !isPlaying(voice)) {
            ended = &voice;
        }
        // With voices of priority 5 (started first) and 3, a request of priority 4 may take only
        // the second.
        const bool mayTake = !voice.loop && voice.priority <= priority;
        if (mayTake && (oldest == nullptr || voice.startOrder < oldest->startOrder)) {
            oldest = &voice;
        }
    }
    Voice* chosen = ended != nullptr ? ended : oldest;
    return chosen != nullptr ? &take(*chosen, priority) : nullptr;
}

// The source is stopped and detached before the assignment below destroys the stream that fed it.
void VoicePool::release(Voice& voice) {
    alSourceStop(voice.source);
    alSourcei(voice.source, AL_BUFFER, 0);
    const ALuint source = voice.source;
    voice = Voice{};
    voice.source = source;
}

bool VoicePool::isPlaying(const Voice& voice) const {
    if (!voice.busy()) {
        return false;
    }
    // A loop counts as playing even during its pause, and a stream even when its source has run
    // dry.
    if (voice.loop || (voice.stream && !voice.stream->ended())) {
        return true;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

Voice& VoicePool::take(Voice& voice, int priority) {
    if (voice.busy()) {
        release(voice);
    }
    voice.handle = nextHandle();
    voice.priority = priority;
    voice.startOrder = ++m_starts;
    return voice;
}

int VoicePool::nextHandle() {
    // Handles are not reused within any realistic run; after the last int they start over at 1.
    m_lastHandle = m_lastHandle == std::numeric_limits<int>::max() ? 1 : m_lastHandle + 1;
    return m_lastHandle;
}

} // namespace OrvelEngine::audio
