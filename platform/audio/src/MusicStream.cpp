/*
 * Decodes music in pieces of 8192 frames and feeds them to an OpenAL source through four buffers.
 * `open` prepares the reader and the empty buffers, `start` fills and queues them, and `refill`
 * must then be called often enough to replace the ones already played. Both go through `fill`,
 * which rewinds a looping file and sets `m_ended` once there is nothing more to read; from then on
 * `refill` takes buffers off the queue without putting them back.
 */
#include "MusicStream.h"

namespace OrvelEngine::audio {

std::unique_ptr<MusicStream> MusicStream::open(const Ogre::String& fileName) {
    std::unique_ptr<SoundFileReader> reader = SoundFileReader::open(fileName);
    if (!reader) {
        return nullptr;
    }
    std::unique_ptr<MusicStream> stream(new MusicStream());
    alGetError();
    alGenBuffers(static_cast<ALsizei>(kBufferCount), stream->m_buffers.data());
    if (alGetError() != AL_NO_ERROR) {
        // The destructor reads a zero in the first slot as "no buffers were made" and then deletes
        // nothing.
        stream->m_buffers.fill(0);
        return nullptr;
    }
    stream->m_channels = reader->outputChannels(/*positional=*/false);
    stream->m_pcm.resize(kFramesPerBuffer * static_cast<std::size_t>(stream->m_channels));
    stream->m_reader = std::move(reader);
    return stream;
}

MusicStream::~MusicStream() {
    if (m_buffers[0] != 0) {
        alDeleteBuffers(static_cast<ALsizei>(kBufferCount), m_buffers.data());
    }
}

bool MusicStream::start(ALuint source, bool loop) {
    m_loop = loop;
    ALsizei queued = 0;
    for (ALuint buffer : m_buffers) {
        // Short music needs fewer buffers: without looping, 20000 frames fill 8192, 8192 and 3616,
        // and the fourth `fill` returns false.
        if (!fill(buffer)) {
            break;
        }
        alSourceQueueBuffers(source, 1, &buffer);
        ++queued;
    }
    if (queued == 0) {
        return false;
    }
    alSourcePlay(source);
    return alGetError() == AL_NO_ERROR;
}

void MusicStream::refill(ALuint source) {
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        if (!m_ended && fill(buffer)) {
            alSourceQueueBuffers(source, 1, &buffer);
        }
    }
    ALint state = AL_STOPPED;
    ALint queued = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    // A source stops when it has played its whole queue, and queuing more does not start it again.
    if (state != AL_PLAYING && queued > 0) {
        alSourcePlay(source);
    }
}

bool MusicStream::fill(ALuint buffer) {
    const auto channels = static_cast<std::size_t>(m_channels);
    std::size_t frames = 0;
    bool rewound = false;
    // A loop is joined inside a buffer, without a gap: a looping file of 3000 frames fills one
    // with 3000, 3000 and 2192 frames.
    while (frames < kFramesPerBuffer) {
        const std::size_t got =
            m_reader->readPcm16(m_pcm.data() + frames * channels, kFramesPerBuffer - frames, m_channels);
        frames += got;
        if (got > 0) {
            rewound = false;
            continue;
        }
        // A second empty read straight after a rewind means the file has nothing to loop.
        if (!m_loop || rewound || !m_reader->rewind()) {
            m_ended = true;
            break;
        }
        rewound = true;
    }
    if (frames == 0) {
        return false;
    }
    const ALenum format = m_channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buffer, format, m_pcm.data(), static_cast<ALsizei>(frames * channels * sizeof(std::int16_t)),
                 m_reader->sampleRate());
    return true;
}

} // namespace OrvelEngine::audio
