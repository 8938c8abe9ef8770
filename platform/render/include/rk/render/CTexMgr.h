#pragma once

#include <rk/os/Export.h>
#include <rk/render/RkInstance.h>

#include <OgrePrerequisites.h>
#include <OgreTexture.h>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

/// The bytes of one texture file, read on the loader thread. Owned by CTexMgr.
class RK_EXPORT RkTextureFile {
public:
    Ogre::String name;      ///< rewritten, lower-cased
    Ogre::String extension; ///< lower-cased, chooses the image codec
    std::vector<unsigned char> bytes;
};

/// A texture that effects and decals use, known by name and by index. Owned by CTexMgr.
class RK_EXPORT CTexture {
public:
    CTexture(const Ogre::TexturePtr& texture, int index) : m_texture(texture), m_index(index) {}

    const Ogre::TexturePtr& getTexture() const { return m_texture; }
    int GetIndex() const { return m_index; }
    /// Marks the texture as drawn by something in the scene, so that it is kept loaded.
    void SetUsed(bool used) { m_used = used; }
    bool IsUsed() const { return m_used; }

private:
    Ogre::TexturePtr m_texture;
    int m_index;
    bool m_used = false;
};

/// Loads effect textures (bytes on the loader thread, the Ogre texture on the host thread) and
/// the textures that replace those of an avatar's materials. Made and owned by RkRender.
/// A missing or damaged image leaves a log line and a null result.
class RK_EXPORT CTexMgr : public RkInstance<CTexMgr> {
public:
    ~CTexMgr();

    /// Any thread (off the host thread while holding an RkManagersHold): reads the file into memory; `loaded` tells
    /// whether it could be read.
    RkTextureFile* LoadEffectTex(const Ogre::String& name, bool& loaded);
    /// Host thread: makes (once) the texture of `name` from the bytes. Null when not loaded or damaged.
    CTexture* UpdateEffectDefaultTex(const Ogre::String& name, RkTextureFile* file, bool loaded);
    /// Host thread: the effect texture of that index, null when there is none.
    CTexture* GetEffectTex(int index);

    /// Host thread: loads an image file found by its name in any letter case; the Ogre
    /// texture's name, or empty when the file is missing or damaged.
    Ogre::String _loadTexture(const Ogre::String& file);

private:
    static bool makeTexture(const Ogre::String& name, const Ogre::String& group, const RkTextureFile& file);

    std::mutex m_filesMutex;
    std::map<Ogre::String, std::unique_ptr<RkTextureFile>> m_files;
    std::map<Ogre::String, std::unique_ptr<CTexture>> m_textures;
    std::vector<CTexture*> m_byIndex;
};

template <>
CTexMgr* RkInstance<CTexMgr>::s_instance;
