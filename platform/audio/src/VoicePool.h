#pragma once
// The bounded set of OpenAL sources that sounds and music play on.

#include "MusicStream.h"

#include <AL/al.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace OrvelEngine::audio {

/// Music outranks every sound when a voice must be taken.
constexpr int kMusicPriority = std::numeric_limits<int>::max();

/// One source and what plays on it. Free while its handle is 0.
struct Voice {
    ALuint source = 0;
    int handle = 0;
    int priority = 0;
    std::uint64_t startOrder = 0;
    bool loop = false;
    bool music = false;
    Ogre::String fileName;
    /// Pause between repetitions of a looping sound, in seconds.
    float pauseMin = 0.0f;
    float pauseMax = 0.0f;
    float pauseLeft = 0.0f;
    bool pausing = false;
    std::unique_ptr<MusicStream> stream;

    bool busy() const { return handle > 0; }
    bool pausesBetweenLoops() const { return loop && pauseMax > 0.0f; }
};

/// Owns the sources of one OpenAL context; host thread only, with that context current.
class VoicePool {
public:
    /// Makes up to `count` sources and returns how many the device granted.
    int create(int count);
    /// Stops everything and deletes the sources.
    void destroy();

    /// The busy voice of a handle, null for an inactive handle.
    Voice* find(int handle);
    /// A voice with a new handle: a free one, else one whose sound has ended, else the oldest
    /// non-looping voice of no higher priority. Null when none may be taken.
    Voice* acquire(int priority);
    /// Stops the voice, detaches its buffers and frees it.
    void release(Voice& voice);
    /// Whether the voice still plays: looping, sounding, or streaming music not yet decoded to its end.
    bool isPlaying(const Voice& voice) const;

    std::vector<Voice>& voices() { return m_voices; }

private:
    Voice& take(Voice& voice, int priority);
    int nextHandle();

    std::vector<Voice> m_voices;
    int m_lastHandle = 0;
    std::uint64_t m_starts = 0;
};

} // namespace OrvelEngine::audio
