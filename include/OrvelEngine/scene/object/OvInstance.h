#pragma once
// Placements of one model file, kept for the host.

#include "OrvelEngine/scene/OvSceneObj.h"

#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <vector>

namespace OrvelEngine {

/// A list of placements (position, orientation, scale) of one model file, kept for the host; nothing is built from
/// it. Kind SceneObjType::Instance. No scene factory makes one: the host constructs it on a node the instance may own
/// (the destructor destroys the node) and may register it with OvScene::addObj. Host thread only.
class OV_EXPORT OvInstance : public OvSceneObj {
public:
    /// One placement, stored as given (not combined with any node's transform).
    struct InstacedEntity {
        Ogre::Vector3 position = Ogre::Vector3::ZERO;
        Ogre::Quaternion orientation = Ogre::Quaternion::IDENTITY;
        Ogre::Vector3 scale = Ogre::Vector3::UNIT_SCALE;
    };

    OvInstance(OvScene* scene, Ogre::SceneNode* node, const String& name);
    /// Destroys the scene node, with whatever is still attached to it.
    ~OvInstance() override;

    int getObjType() const override { return SceneObjType::Instance; }

    /// Appends a placement.
    virtual void addEntity(const Ogre::Vector3& position, const Ogre::Quaternion& orientation,
                           const Ogre::Vector3& scale);
    unsigned int getNumInstancedEntities() const { return static_cast<unsigned int>(m_entities.size()); }
    /// The placement at that index; for an index not below the count, a placement at the origin with identity
    /// orientation and unit scale.
    const InstacedEntity& getInstancedEntity(unsigned int index) const;

    /// The model file the placements are of.
    void setFileName(const String& fileName) { m_fileName = fileName; }
    const String& getFileName() const { return m_fileName; }
    void setShadowReceive(bool receive) { m_shadowReceive = receive; }
    bool getShadowReceive() const { return m_shadowReceive; }

protected:
    void _onFlagUpdated(unsigned long changedBits) override;

public:
    // Nothing is built from the placements: these do nothing.
    virtual void build() {}
    virtual void setVisible(bool) {}

private:
    std::vector<InstacedEntity> m_entities;
    String m_fileName;
    bool m_shadowReceive = false;
};

} // namespace OrvelEngine
