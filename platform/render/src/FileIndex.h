#pragma once
// Where each model, skeleton and texture file lies, by its rewritten name. Built on the host
// thread from Ogre's resource groups; read from any thread, because the loader thread must
// not walk the resource groups while the host adds locations to them.

#include <OgrePrerequisites.h>

#include <map>
#include <mutex>
#include <vector>

namespace rkrender {

struct FileLocation {
    Ogre::String group;
    Ogre::String name;     ///< the name inside its archive, in its own letter case
    Ogre::String diskPath; ///< empty when the archive is not a folder: then only the host thread can read it
};

class FileIndex {
public:
    /// Host thread: re-reads the resource groups when their locations changed, or always when forced.
    void refresh(bool force);

    /// Any thread. False when no indexed location holds the key (a name from modelKey).
    bool find(const Ogre::String& key, FileLocation& location) const;

    /// Any thread: the whole file, read from disk; false when it cannot be read there.
    static bool readFromDisk(const FileLocation& location, std::vector<unsigned char>& bytes);
    /// Host thread: the whole file, read through its resource group.
    static bool readFromGroup(const FileLocation& location, std::vector<unsigned char>& bytes);

private:
    size_t locationSignature() const;

    mutable std::mutex m_mutex;
    std::map<Ogre::String, FileLocation> m_files;
    size_t m_signature = 0;
    bool m_built = false;
};

} // namespace rkrender
