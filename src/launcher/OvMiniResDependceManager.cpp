/*
 * Loads the lists that tell which files a mesh or a material needs and answers lookups by name.
 * LoadFileMeshDepends hands the stream to a DependsReader, which fills the mesh table and then the
 * material table, their order in the file. Lookups turn the asked name to lower case but keys stay
 * as read, so the file has to hold them in lower case. Loading adds to the tables without clearing
 * them, and a failed load leaves what was read up to then.
 */
#include "OrvelEngine/launcher/OvMiniResDependceManager.h"

#include "data/DataLog.h"
#include "data/ResourceLookup.h"

#include <OgreDataStream.h>
#include <OgreException.h>
#include <OgreString.h>

#include <array>
#include <cstring>
#include <memory>

template <>
OrvelEngine::OvMiniResDependceManager* Ogre::Singleton<OrvelEngine::OvMiniResDependceManager>::msSingleton = nullptr;

namespace OrvelEngine {
namespace {

// Lengths are 16-bit signed, so no name is longer than this.
constexpr std::size_t kMaxNameLength = 32767;

/// Reads the list format from a stream. Every read is checked, and the file's counts only bound
/// loops: a count larger than the file ends at its end.
class DependsReader {
public:
    explicit DependsReader(Ogre::DataStream& stream) : m_stream(stream) {}

    // A table is a 32-bit entry count and then the entries. A zero or negative count adds nothing
    // and is not an error.
    bool readTable(OvMiniResDependceManager::DependsTable& table) {
        std::int32_t count = 0;
        if (!readLittleEndian(count))
            return false;
        for (std::int32_t entry = 0; entry < count; ++entry) {
            if (!readEntry(table))
                return false;
        }
        return true;
    }

private:
    // An entry is a name, a 16-bit count and that many dependency names. With a count of 0 no key
    // is created, so a lookup of that name fails; a name that occurs twice gets both lists joined.
    bool readEntry(OvMiniResDependceManager::DependsTable& table) {
        String name;
        std::int16_t count = 0;
        if (!readName(name) || !readLittleEndian(count))
            return false;
        for (std::int16_t index = 0; index < count; ++index) {
            String dependency;
            if (!readName(dependency))
                return false;
            table[name].push_back(std::move(dependency));
        }
        return true;
    }

    bool readName(String& name) {
        std::int16_t length = 0;
        if (!readLittleEndian(length) || length < 0)
            return false;
        const auto size = static_cast<std::size_t>(length);
        // A length that passed the check above is at most 32767, so it fits the buffer. The name
        // then ends at the first zero byte, if it has one.
        if (m_stream.read(m_nameBytes.data(), size) != size)
            return false;
        name.assign(m_nameBytes.data(), strnlen(m_nameBytes.data(), size));
        return true;
    }

    template <typename Integer>
    bool readLittleEndian(Integer& value) {
        std::array<unsigned char, sizeof(Integer)> bytes{};
        if (m_stream.read(bytes.data(), bytes.size()) != bytes.size())
            return false;
        // Built from the last byte down: 2C 01 gives 300, and FF FF read as 16 bits gives -1. The
        // 32-bit accumulator limits Integer to four bytes.
        std::uint32_t bits = 0;
        for (std::size_t i = bytes.size(); i-- > 0;)
            bits = (bits << 8) | bytes[i];
        value = static_cast<Integer>(bits);
        return true;
    }

    Ogre::DataStream& m_stream;
    std::array<char, kMaxNameLength> m_nameBytes{};
};

// On a hit out is replaced; on a miss it is left alone.
bool lookUp(const OvMiniResDependceManager::DependsTable& table, const String& name, std::vector<String>& out) {
    String key = name;
    Ogre::StringUtil::toLowerCase(key);
    const auto found = table.find(key);
    if (found == table.end())
        return false;
    out = found->second;
    return true;
}

} // namespace

OvMiniResDependceManager::OvMiniResDependceManager() = default;

OvMiniResDependceManager::~OvMiniResDependceManager() = default;

OvMiniResDependceManager& OvMiniResDependceManager::getSingleton() {
    return *msSingleton;
}

OvMiniResDependceManager* OvMiniResDependceManager::getSingletonPtr() {
    return msSingleton;
}

bool OvMiniResDependceManager::LoadFileMeshDepends(const String& fileName) {
    // A file that cannot be opened has been logged there.
    Ogre::DataStreamPtr stream = data::openDataResource(fileName);
    if (!stream)
        return false;
    try {
        // The reader carries its 32767-byte name buffer inside itself, so it is kept off the
        // stack.
        auto reader = std::make_unique<DependsReader>(*stream);
        if (reader->readTable(m_meshDepends) && reader->readTable(m_materialDepends))
            return true;
        data::logDataProblem(fileName, "a length is negative or the file ends before its counts say");
    } catch (const Ogre::Exception& error) {
        data::logDataProblem(fileName, error.getDescription());
    }
    return false;
}

bool OvMiniResDependceManager::GetMeshDependsByName(const String& name, std::vector<String>& out) const {
    return lookUp(m_meshDepends, name, out);
}

bool OvMiniResDependceManager::GetMaterialDependsByName(const String& name, std::vector<String>& out) const {
    return lookUp(m_materialDepends, name, out);
}

} // namespace OrvelEngine
