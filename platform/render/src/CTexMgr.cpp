/*
 * Turns image files into Ogre textures, along two paths. Effect textures take two steps:
 * LoadEffectTex reads the bytes into m_files, and UpdateEffectDefaultTex later builds the texture
 * from them and gives it an index. _loadTexture does both at once for a plain file name. Both
 * paths meet in makeTexture and use modelKey names, so different spellings of one file share a
 * texture. Only m_files has a lock; the texture tables are used without one and belong to the host
 * thread.
 */
#include <rk/render/CTexMgr.h>

#include <rk/render/CMeshMgr.h>

#include "FileIndex.h"
#include "ModelNames.h"
#include "PngImage.h"
#include "RenderLog.h"

#include <OgreDataStream.h>
#include <OgreImage.h>
#include <OgreStringConverter.h>
#include <OgreTextureManager.h>

RK_DEFINE_INSTANCE(CTexMgr);

namespace {
const char* const kEffectGroup = Ogre::RGN_DEFAULT;
} // namespace

CTexMgr::~CTexMgr() {
    for (auto& [name, texture] : m_textures)
        Ogre::TextureManager::getSingleton().remove(texture->getTexture());
}

// Returns null with loaded false when the file is missing or unreadable. A returned file stays
// owned by m_files.
RkTextureFile* CTexMgr::LoadEffectTex(const Ogre::String& name, bool& loaded) {
    loaded = false;
    const Ogre::String key = rkrender::modelKey(name);
    {
        // A file once read stays as it is: the host may be building a texture from it.
        std::lock_guard lock(m_filesMutex);
        const auto known = m_files.find(key);
        if (known != m_files.end()) {
            loaded = true;
            return known->second.get();
        }
    }
    // Files are found through the mesh manager's index; without one there is nothing to read.
    CMeshMgr* meshes = CMeshMgr::Instance();
    rkrender::FileLocation location;
    if (!meshes || !meshes->_fileIndex().find(key, location)) {
        rkrender::logLine("Texture '" + name + "' not found");
        return nullptr;
    }
    auto file = std::make_unique<RkTextureFile>();
    file->name = key;
    Ogre::String base;
    Ogre::StringUtil::splitBaseFilename(key, base, file->extension);
    // Reading through the resource group is tried only on the host thread. On another thread a
    // file inside an archive counts as unreadable.
    if (!rkrender::FileIndex::readFromDisk(location, file->bytes) &&
        !(rkrender::onHostThread() && rkrender::FileIndex::readFromGroup(location, file->bytes))) {
        rkrender::logLine("Cannot read texture '" + name + "'");
        return nullptr;
    }
    loaded = true;
    std::lock_guard lock(m_filesMutex);
    // The lock is not held while reading, so two threads may read the same file. The first to get
    // here wins; the other drops its copy and returns the stored one.
    return m_files.try_emplace(key, std::move(file)).first->second.get();
}

// A texture made earlier is returned even if file is null or loaded is false; those matter only
// the first time.
CTexture* CTexMgr::UpdateEffectDefaultTex(const Ogre::String& name, RkTextureFile* file, bool loaded) {
    rkrender::flushLog();
    const Ogre::String key = rkrender::modelKey(name);
    const auto known = m_textures.find(key);
    if (known != m_textures.end())
        return known->second.get();
    if (!file || !loaded)
        return nullptr;
    // A texture of that name that Ogre has already (a material loaded it) serves as it is.
    Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().getByName(key, kEffectGroup);
    if (!texture) {
        if (!makeTexture(key, kEffectGroup, *file))
            return nullptr;
        texture = Ogre::TextureManager::getSingleton().getByName(key, kEffectGroup);
    }
    // The index is the list's size before the append, so the first texture gets 0 and each index
    // equals its position in m_byIndex. m_textures owns the object and m_byIndex only points to
    // it.
    auto made = std::make_unique<CTexture>(texture, int(m_byIndex.size()));
    m_byIndex.push_back(made.get());
    return (m_textures[key] = std::move(made)).get();
}

// The sign is tested before the cast, since a negative index would turn into a huge unsigned one.
CTexture* CTexMgr::GetEffectTex(int index) {
    return index >= 0 && size_t(index) < m_byIndex.size() ? m_byIndex[size_t(index)] : nullptr;
}

// Returns the name under which Ogre knows the texture, or an empty string on failure. Host thread
// only, because refresh walks the resource groups.
Ogre::String CTexMgr::_loadTexture(const Ogre::String& fileName) {
    rkrender::FileIndex& index = CMeshMgr::Instance()->_fileIndex();
    index.refresh(/*force=*/false);
    rkrender::FileLocation location;
    const Ogre::String key = rkrender::modelKey(fileName);
    if (!index.find(key, location)) {
        rkrender::logLine("Texture '" + fileName + "' not found");
        return Ogre::String();
    }
    Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
    // Loading the same name into the same group again would clash with the existing resource, so
    // that one is used.
    if (textures.resourceExists(key, location.group))
        return key;
    RkTextureFile file;
    Ogre::String base;
    Ogre::StringUtil::splitBaseFilename(key, base, file.extension);
    if (!rkrender::FileIndex::readFromDisk(location, file.bytes) &&
        !rkrender::FileIndex::readFromGroup(location, file.bytes)) {
        rkrender::logLine("Cannot read texture '" + fileName + "'");
        return Ogre::String();
    }
    return makeTexture(key, location.group, file) ? key : Ogre::String();
}

bool CTexMgr::makeTexture(const Ogre::String& name, const Ogre::String& group, const RkTextureFile& file) {
    try {
        // The stream borrows the file's bytes and does not free them, so they must outlive it. The
        // cast only satisfies the constructor; the stream is opened read-only.
        Ogre::DataStreamPtr stream(new Ogre::MemoryDataStream(const_cast<unsigned char*>(file.bytes.data()),
                                                              file.bytes.size(), /*freeOnClose=*/false,
                                                              /*readOnly=*/true));
        Ogre::Image image;
        if (rkrender::isPng(file.bytes)) {
            Ogre::String error;
            if (!rkrender::readPngImage(file.bytes, image, error)) {
                rkrender::logLine("Texture '" + name + "' not used: " + error);
                return false;
            }
        } else {
            image.load(stream, file.extension);
        }
        Ogre::TextureManager::getSingleton().loadImage(name, group, image);
        return true;
    } catch (const Ogre::Exception& error) {
        rkrender::logLine("Texture '" + name + "' not used: " + error.getDescription());
        // The exception can come after Ogre has registered the name. Left in place, that entry
        // would be taken for a finished texture by the next lookup.
        if (Ogre::TextureManager::getSingleton().resourceExists(name, group))
            Ogre::TextureManager::getSingleton().remove(name, group);
        return false;
    }
}
