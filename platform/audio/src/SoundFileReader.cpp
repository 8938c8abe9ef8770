#include "SoundFileReader.h"

#include <OgreDataStream.h>
#include <OgreException.h>
#include <OgreResourceGroupManager.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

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
    sf_count_t target = offset;
    if (whence == SEEK_CUR) {
        target = data->position + offset;
    } else if (whence == SEEK_END) {
        target = size + offset;
    }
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

SF_VIRTUAL_IO kBytesIo{bytesLength, bytesSeek, bytesRead, bytesWrite, bytesTell};

bool isSupportedFormat(const SF_INFO& info) {
    const int container = info.format & SF_FORMAT_TYPEMASK;
    const int encoding = info.format & SF_FORMAT_SUBMASK;
    const bool wav = container == SF_FORMAT_WAV || container == SF_FORMAT_WAVEX;
    const bool vorbis = container == SF_FORMAT_OGG && encoding == SF_FORMAT_VORBIS;
    return (wav || vorbis) && info.channels > 0 && info.samplerate > 0 && info.frames > 0;
}

std::int16_t toPcm16(float sample) {
    return static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * kPcm16Scale));
}

} // namespace

std::unique_ptr<SoundFileReader> SoundFileReader::open(const Ogre::String& fileName) {
    if (fileName.empty()) {
        return nullptr;
    }
    auto bytes = std::make_unique<EncodedBytes>();
    if (!readFromResourceGroups(fileName, bytes->bytes) && !readFromPath(fileName, bytes->bytes)) {
        return nullptr;
    }
    if (bytes->bytes.empty()) {
        return nullptr;
    }
    std::unique_ptr<SoundFileReader> reader(new SoundFileReader(std::move(bytes)));
    reader->m_file = sf_open_virtual(&kBytesIo, SFM_READ, &reader->m_info, reader->m_bytes.get());
    if (reader->m_file == nullptr || !isSupportedFormat(reader->m_info)) {
        return nullptr;
    }
    return reader;
}

SoundFileReader::SoundFileReader(std::unique_ptr<EncodedBytes> bytes) : m_bytes(std::move(bytes)) {}

SoundFileReader::~SoundFileReader() {
    if (m_file != nullptr) {
        sf_close(m_file);
    }
}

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
    return sf_seek(m_file, 0, SEEK_SET) == 0;
}

} // namespace OrvelEngine::audio
