/*
 * Turns a WAV or Ogg Vorbis file into 16-bit samples, a requested number of frames at a time.
 * `open` loads the whole encoded file into memory, from Ogre's resource groups or else from disk,
 * and gives libsndfile callbacks that read from those bytes. The bytes and their read position are
 * shared by the callbacks and must outlive the open handle, so the reader owns both. `readPcm16`
 * then decodes from the current position onwards and `rewind` returns to the start. Problems with
 * a file's content are logged once per file name.
 */
#include "SoundFileReader.h"

#include "AudioDeviceImpl.h"

#include <OgreDataStream.h>
#include <OgreException.h>
#include <OgreResourceGroupManager.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

namespace OrvelEngine::audio {
namespace {

constexpr std::size_t kReadChunkBytes = 64 * 1024;
constexpr float kPcm16Scale = 32767.0f;

bool readFromResourceGroups(const Ogre::String& fileName, std::vector<unsigned char>& out) {
    Ogre::ResourceGroupManager* groups = Ogre::ResourceGroupManager::getSingletonPtr();
    if (groups == nullptr) {
        return false;
    }
    try {
        // A name the groups do not know is no error: returning false lets `open` try it as a path
        // on disk.
        if (!groups->resourceExistsInAnyGroup(fileName)) {
            return false;
        }
        Ogre::DataStreamPtr stream = groups->openResource(fileName, groups->findGroupContainingResource(fileName));
        if (!stream) {
            return false;
        }
        unsigned char chunk[kReadChunkBytes];
        while (!stream->eof()) {
            const std::size_t got = stream->read(chunk, sizeof(chunk));
            // Ends the loop for a stream that gives no more bytes yet does not report its end.
            if (got == 0) {
                break;
            }
            out.insert(out.end(), chunk, chunk + got);
        }
        return true;
    } catch (const Ogre::Exception&) {
        // A broken archive entry is a file that did not load, like any other.
        out.clear();
        return false;
    }
}

bool readFromPath(const Ogre::String& fileName, std::vector<unsigned char>& out) {
    std::ifstream file(fileName, std::ios::binary);
    if (!file) {
        return false;
    }
    // Stream buffer iterators copy the raw bytes, whereas formatted reading would skip those that
    // look like white space.
    out.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

// libsndfile's virtual I/O over the bytes in memory; it never writes.
sf_count_t bytesLength(void* user) {
    return static_cast<sf_count_t>(static_cast<EncodedBytes*>(user)->bytes.size());
}

sf_count_t bytesSeek(sf_count_t offset, int whence, void* user) {
    auto* data = static_cast<EncodedBytes*>(user);
    const auto size = static_cast<sf_count_t>(data->bytes.size());
    // The offset stands as it is for a seek from the start. With 100 bytes, -20 from the end gives
    // 80.
    sf_count_t target = offset;
    if (whence == SEEK_CUR) {
        target = data->position + offset;
    } else if (whence == SEEK_END) {
        target = size + offset;
    }
    // Standing exactly at the end is allowed. Outside the bytes the seek fails and the position
    // stays where it was.
    if (target < 0 || target > size) {
        return -1;
    }
    data->position = target;
    return target;
}

sf_count_t bytesRead(void* destination, sf_count_t count, void* user) {
    auto* data = static_cast<EncodedBytes*>(user);
    const auto size = static_cast<sf_count_t>(data->bytes.size());
    const sf_count_t available = std::max<sf_count_t>(0, size - data->position);
    // Gives what is left when more is asked for: at position 90 of 100, a request for 64 bytes
    // gets 10, and the next one gets 0, which means the end.
    const sf_count_t n = std::clamp<sf_count_t>(count, 0, available);
    if (n > 0) {
        std::memcpy(destination, data->bytes.data() + data->position, static_cast<std::size_t>(n));
        data->position += n;
    }
    return n;
}

sf_count_t bytesWrite(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t bytesTell(void* user) {
    return static_cast<EncodedBytes*>(user)->position;
}

// libsndfile fixes the order of these members: length, seek, read, write, tell.
SF_VIRTUAL_IO kBytesIo{bytesLength, bytesSeek, bytesRead, bytesWrite, bytesTell};

// A WAV file may use whatever encoding libsndfile can decode, but an Ogg file has to hold Vorbis.
// Positive channel and frame counts are also needed because later code divides by the one and
// expects sound from the other.
bool isSupportedFormat(const SF_INFO& info) {
    const int container = info.format & SF_FORMAT_TYPEMASK;
    const int encoding = info.format & SF_FORMAT_SUBMASK;
    const bool wav = container == SF_FORMAT_WAV || container == SF_FORMAT_WAVEX;
    const bool vorbis = container == SF_FORMAT_OGG && encoding == SF_FORMAT_VORBIS;
    return (wav || vorbis) && info.channels > 0 && info.samplerate > 0 && info.frames > 0;
}

// The caller makes sure that four bytes follow `at`. The bytes 0x10, 0x02, 0, 0 give 16 + 512 =
// 528. Widening before the shift keeps a high last byte out of the sign bit.
std::uint32_t littleEndian32(const std::vector<unsigned char>& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

/// Whether a WAV file's sample chunk claims more bytes than the file holds. libsndfile reads such a file up to
/// its end without a word, so the engine looks for itself.
bool wavDataCutShort(const std::vector<unsigned char>& bytes) {
    constexpr std::size_t kRiffHeaderBytes = 12;
    constexpr std::size_t kChunkHeaderBytes = 8;
    std::size_t at = kRiffHeaderBytes;
    // Walks from chunk to chunk, each a four-byte name, a four-byte size and its content. In a
    // file of 1044 bytes whose "data" chunk starts at 36, 1000 bytes are left, so a claimed size
    // of 1200 means it was cut short.
    while (at + kChunkHeaderBytes <= bytes.size()) {
        const std::uint32_t size = littleEndian32(bytes, at + 4);
        const std::size_t left = bytes.size() - at - kChunkHeaderBytes;
        if (std::memcmp(&bytes[at], "data", 4) == 0) {
            return size > left;
        }
        // A chunk before the samples that runs past the end means the samples are missing
        // altogether.
        if (size > left) {
            return true;
        }
        // Chunks are padded to an even length, so one of 5 bytes takes 8 + 5 + 1 = 14.
        at += kChunkHeaderBytes + size + (size & 1u);
    }
    return false;
}

std::int16_t toPcm16(float sample) {
    // Clamping lets NaN through, and rounding it to an integer has no defined result, so it
    // becomes silence.
    if (std::isnan(sample)) {
        return 0;
    }
    // Louder samples are clipped instead of wrapping round: 1.5 gives 32767, -1.5 gives -32767 and
    // 0.5 gives 16384.
    return static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * kPcm16Scale));
}

} // namespace

namespace {
/// A damaged file is asked for again on every call that plays it: one line about it is enough.
void reportOnce(const Ogre::String& fileName, const Ogre::String& line) {
    // The set is shared by both kinds of report and lasts as long as the program, so whichever
    // problem is found first is the one logged for that name.
    static std::set<Ogre::String> reported;
    if (reported.insert(fileName).second) {
        logLine(line);
    }
}
} // namespace

void reportUnusable(const Ogre::String& fileName, const char* why) {
    reportOnce(fileName, "Audio: '" + fileName + "' " + why + "; it does not play.");
}

void reportCutShort(const Ogre::String& fileName) {
    reportOnce(fileName, "Audio: '" + fileName + "' ends before its length; what it holds plays.");
}

std::unique_ptr<SoundFileReader> SoundFileReader::open(const Ogre::String& fileName) {
    if (fileName.empty()) {
        return nullptr;
    }
    auto bytes = std::make_unique<EncodedBytes>();
    // A file found in neither place gives null without a log line; the reports below are for files
    // that were found.
    if (!readFromResourceGroups(fileName, bytes->bytes) && !readFromPath(fileName, bytes->bytes)) {
        return nullptr;
    }
    if (bytes->bytes.empty()) {
        reportUnusable(fileName, "is empty");
        return nullptr;
    }
    std::unique_ptr<SoundFileReader> reader(new SoundFileReader(std::move(bytes)));
    // Reading starts through the callbacks right here, on bytes the reader already owns. On the
    // early return below, the reader's destructor closes whatever was opened.
    reader->m_file = sf_open_virtual(&kBytesIo, SFM_READ, &reader->m_info, reader->m_bytes.get());
    if (reader->m_file == nullptr || !isSupportedFormat(reader->m_info)) {
        reportUnusable(fileName, "is not a WAV or Ogg Vorbis sound that can be read");
        return nullptr;
    }
    // Past the format check, anything that is not Ogg is WAV, which is what the chunk walk
    // expects. A file cut short is still returned and plays as far as it goes.
    if ((reader->m_info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_OGG && wavDataCutShort(reader->m_bytes->bytes)) {
        reportCutShort(fileName);
    }
    return reader;
}

SoundFileReader::SoundFileReader(std::unique_ptr<EncodedBytes> bytes) : m_bytes(std::move(bytes)) {}

SoundFileReader::~SoundFileReader() {
    // Closing happens before the members are destroyed, while the bytes behind the handle still
    // exist.
    if (m_file != nullptr) {
        sf_close(m_file);
    }
}

// `out` must have room for `frames` times `channels` samples. The result counts frames, may be
// smaller than asked, and is 0 at the end or on a read error.
std::size_t SoundFileReader::readPcm16(std::int16_t* out, std::size_t frames, int channels) {
    const auto inChannels = static_cast<std::size_t>(m_info.channels);
    m_decoded.resize(frames * inChannels);
    const sf_count_t got = sf_readf_float(m_file, m_decoded.data(), static_cast<sf_count_t>(frames));
    if (got <= 0) {
        return 0;
    }
    const auto count = static_cast<std::size_t>(got);
    for (std::size_t frame = 0; frame < count; ++frame) {
        const float* in = m_decoded.data() + frame * inChannels;
        // Two channels take the first two of the file and drop the rest, so the file must have at
        // least two. Otherwise all its channels are averaged into one: 0.6 and 0.2 become 0.4,
        // stored as 13107.
        if (channels == 2) {
            out[frame * 2] = toPcm16(in[0]);
            out[frame * 2 + 1] = toPcm16(in[1]);
        } else {
            float sum = 0.0f;
            for (std::size_t c = 0; c < inChannels; ++c) {
                sum += in[c];
            }
            out[frame] = toPcm16(sum / static_cast<float>(inChannels));
        }
    }
    return count;
}

bool SoundFileReader::rewind() {
    // `sf_seek` returns the new position, or -1 on failure, so 0 means it worked.
    return sf_seek(m_file, 0, SEEK_SET) == 0;
}

} // namespace OrvelEngine::audio
