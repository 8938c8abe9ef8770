#pragma once
// Decodes one WAV or Ogg Vorbis file held in memory, piece by piece.

#include <OgrePrerequisites.h>

#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace OrvelEngine::audio {

/// The encoded bytes of a sound file and the read position of libsndfile's virtual I/O in them.
struct EncodedBytes {
    std::vector<unsigned char> bytes;
    sf_count_t position = 0;
};

/// Writes to the log, once for each file name, that the file was found but holds no sound that can be used.
/// Host thread only.
void reportUnusable(const Ogre::String& fileName, const char* why);
/// Writes to the log, once for each file name, that the file ends before the length its header gives.
void reportCutShort(const Ogre::String& fileName);

/// An open sound file. Owns its bytes; not copyable. Host thread only, like the resource groups it
/// reads from.
class SoundFileReader {
public:
    /// Finds the file in Ogre's resource groups (any group), then as a plain path, and opens it.
    /// Null when it is missing, empty, corrupt or of a format other than WAV or Ogg Vorbis; all but a missing
    /// file are reported with `reportUnusable`.
    static std::unique_ptr<SoundFileReader> open(const Ogre::String& fileName);

    ~SoundFileReader();
    SoundFileReader(const SoundFileReader&) = delete;
    SoundFileReader& operator=(const SoundFileReader&) = delete;

    int sampleRate() const { return m_info.samplerate; }
    sf_count_t frameCount() const { return m_info.frames; }
    /// 2 for a stereo file that is not to be placed, else 1: OpenAL places only one-channel sounds.
    int outputChannels(bool positional) const { return (!positional && m_info.channels == 2) ? 2 : 1; }

    /// Decodes up to `frames` frames as 16-bit samples with `channels` (1 or 2, from
    /// `outputChannels`) interleaved into `out`, which holds frames × channels values.
    /// Returns the frames decoded; 0 at the end of the file or on a decoding error.
    std::size_t readPcm16(std::int16_t* out, std::size_t frames, int channels);
    /// Back to the first frame. False when the file cannot seek.
    bool rewind();

private:
    explicit SoundFileReader(std::unique_ptr<EncodedBytes> bytes);

    std::unique_ptr<EncodedBytes> m_bytes;
    SF_INFO m_info{};
    SNDFILE* m_file = nullptr;
    std::vector<float> m_decoded;
};

} // namespace OrvelEngine::audio
