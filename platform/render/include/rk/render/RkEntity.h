#pragma once

#include <rk/os/Export.h>

#include <OgreColourValue.h>
#include <OgrePrerequisites.h>
#include <OgreSharedPtr.h>

#include <map>

/// One drawn model of an avatar: a skin or a decoration. Made and owned by its RkAvatar;
/// destroyed through CMeshMgr::DestroyEntity. Host thread only.
///
/// Material overrides, replaced textures, colour and alpha act on this entity only: where they
/// differ from the model's own material, the entity draws with a private copy of it.
class RK_EXPORT RkEntity {
public:
    RkEntity(Ogre::SceneManager* sceneManager, const Ogre::MeshPtr& mesh, const Ogre::String& fileName);
    ~RkEntity();
    RkEntity(const RkEntity&) = delete;
    RkEntity& operator=(const RkEntity&) = delete;

    Ogre::Entity* getOgreEntity() const { return m_entity; }
    /// The file the entity was made from, as its avatar was given it.
    const Ogre::String& getFileName() const { return m_fileName; }

    /// The entity's own visibility; it is drawn when its model is drawn too.
    void setVisible(bool visible);
    bool isVisible() const;
    /// Whether the model is drawn (visible, not culled out); set by the model.
    void _setShown(bool shown);

    /// The material of one sub-entity; an unknown material or index is logged and ignored.
    void _setMaterialOverride(int subEntity, const Ogre::String& material);
    /// The first texture of one sub-entity's material, or of all of them for index -1.
    void _setTexture(int subEntity, const Ogre::String& texture);
    /// Applies overrides, textures, the diffuse colour (when `hasDiffuse`) and the alpha.
    void _applyLook(const Ogre::ColourValue& diffuse, bool hasDiffuse, float alpha);

private:
    Ogre::String baseMaterial(size_t subEntity) const;
    void dropCopies();

    Ogre::SceneManager* m_sceneManager;
    Ogre::Entity* m_entity = nullptr;
    Ogre::String m_fileName;
    std::map<size_t, Ogre::String> m_materialOverrides;
    std::map<size_t, Ogre::String> m_textures;
    std::map<size_t, Ogre::MaterialPtr> m_copies;
    bool m_visible = true;
    bool m_shown = true;
};
