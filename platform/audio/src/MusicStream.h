#pragma once
// Music decoded piece by piece into a short queue of buffers while it plays.

#include "SoundFileReader.h"

#include <AL/al.h>

#include <array>
#include <memory>

namespace OrvelEngine::audio {

/// One piece of streamed music. Owns its reader and its OpenAL buffers; the voice that plays it must
/// detach them from its source before the stream is destroyed. Host thread only.
class MusicStream {
public:
    /// Null when the file does not open (see `SoundFileReader::open`) or no buffers can be made.
    static std::unique_ptr<MusicStream> open(const Ogre::String& fileName);
    ~MusicStream();
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    /// Queues the first pieces on the source and starts it. False when nothing could be queued.
    bool start(ALuint source, bool loop);
    /// Decodes into the buffers the source has played and queues them again; restarts a source that
    /// ran dry while music was left.
    void refill(ALuint source);
    /// True once the last piece has been queued of music that does not loop.
    bool ended() const { return m_ended; }

private:
    MusicStream() = default;
    /// Decodes the next piece into the buffer. False when there is nothing left to decode.
    bool fill(ALuint buffer);

    static constexpr std::size_t kBufferCount = 4;
    static constexpr std::size_t kFramesPerBuffer = 8192;

    std::unique_ptr<SoundFileReader> m_reader;
    int m_channels = 1;
    std::vector<std::int16_t> m_pcm;
    std::array<ALuint, kBufferCount> m_buffers{};
    bool m_loop = false;
    bool m_ended = false;
};

} // namespace OrvelEngine::audio
