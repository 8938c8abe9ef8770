/*
 * Maps rewritten file names to the place where each file lies, and reads files from there. refresh
 * lists each resource location into a new map on the host thread and swaps it in under the lock;
 * find copies an entry out under the same lock, so readers hold no reference into a map that may
 * be replaced. The two read functions use only such a copy and need no index.
 */
#include "FileIndex.h"

#include "ModelNames.h"

#include <OgreArchive.h>
#include <OgreResourceGroupManager.h>

#include <fstream>
#include <iterator>

namespace rkrender {

// Hashes group and archive names in sequence, so adding, removing or reordering locations changes
// the result. Files added inside a known location do not; that takes a forced refresh.
size_t FileIndex::locationSignature() const {
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    size_t signature = 0;
    for (const Ogre::String& group : groups.getResourceGroups()) {
        signature = signature * 31 + std::hash<Ogre::String>()(group);
        for (const Ogre::ResourceGroupManager::ResourceLocation& location : groups.getResourceLocationList(group))
            signature = signature * 31 + std::hash<Ogre::String>()(location.archive->getName());
    }
    return signature;
}

void FileIndex::refresh(bool force) {
    if (!Ogre::ResourceGroupManager::getSingletonPtr())
        return;
    const size_t signature = locationSignature();
    // m_built lets the first call through whatever the signature is.
    if (m_built && !force && signature == m_signature)
        return;
    // Filled without the lock, because listing archives can be slow and find would have to wait.
    std::map<Ogre::String, FileLocation> files;
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    for (const Ogre::String& group : groups.getResourceGroups()) {
        for (const Ogre::ResourceGroupManager::ResourceLocation& location : groups.getResourceLocationList(group)) {
            Ogre::Archive* archive = location.archive;
            const bool onDisk = archive->getType() == "FileSystem";
            const Ogre::StringVectorPtr names = archive->list(location.recursive);
            for (const Ogre::String& name : *names) {
                FileLocation entry{group, name, onDisk ? archive->getName() + "/" + name : Ogre::String()};
                // The first file with a key keeps it, so the order of groups and locations decides
                // between equal names. "Hero.mesh" and "hero.mdl" both become "hero.mdl" and
                // compete for one entry.
                files.try_emplace(modelKey(name), std::move(entry));
            }
        }
    }
    std::lock_guard lock(m_mutex);
    m_files.swap(files);
    m_signature = signature;
    m_built = true;
}

bool FileIndex::find(const Ogre::String& key, FileLocation& location) const {
    std::lock_guard lock(m_mutex);
    const auto found = m_files.find(key);
    if (found == m_files.end())
        return false;
    location = found->second;
    return true;
}

// An empty diskPath means the file is not in a folder, and the caller has to go through the group
// instead. An empty file is read successfully as no bytes.
bool FileIndex::readFromDisk(const FileLocation& location, std::vector<unsigned char>& bytes) {
    if (location.diskPath.empty())
        return false;
    std::ifstream in(location.diskPath, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool FileIndex::readFromGroup(const FileLocation& location, std::vector<unsigned char>& bytes) {
    try {
        Ogre::DataStreamPtr stream =
            Ogre::ResourceGroupManager::getSingleton().openResource(location.name, location.group, nullptr, false);
        if (!stream)
            return false;
        bytes.resize(stream->size());
        // The second resize cuts the buffer to what was really read, in case the stream gave less
        // than its size.
        bytes.resize(stream->read(bytes.data(), bytes.size()));
        return true;
    } catch (const Ogre::Exception&) {
        return false;
    }
}

} // namespace rkrender
