#pragma once
// One node of a group's description: its place, what hangs on it and the nodes below it.

#include "OrvelEngine/scene/group/OvMovableObjectResource.h"

#include <memory>
#include <vector>

namespace OrvelEngine {

/// A node description. Owns its movable objects and child nodes; not copyable (the tree is owned). The fields are
/// public and read and written by the scene, the group file reader and editors. Host thread only.
class OV_EXPORT OvSceneNodeResource : public Ogre::SceneObjAllocatedObject {
public:
    OvSceneNodeResource() = default;
    OvSceneNodeResource(const OvSceneNodeResource&) = delete;
    OvSceneNodeResource& operator=(const OvSceneNodeResource&) = delete;
    /// The movable objects go first, then the child nodes.
    virtual ~OvSceneNodeResource();

    /// Preloads each object not yet loaded, then the child nodes, depth first.
    void preloadResource(Ogre::SceneManager* sceneManager);
    /// Unloads each loaded object, then the child nodes, depth first.
    void unloadResource();

    /// The name of the node inside its group; the group's child-node table is keyed by it.
    String name;
    /// When not empty and the group already has a child node of this name, the node is made under that one.
    String parentName;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Vector3 scale = Ogre::Vector3::UNIT_SCALE;
    Ogre::Quaternion orientation = Ogre::Quaternion::IDENTITY;
    /// In file order.
    std::vector<std::unique_ptr<OvMovableObjectResource>> movableObjects;
    /// In tree order.
    std::vector<std::unique_ptr<OvSceneNodeResource>> childNodes;

    // Materials are not cloned or changed per node here: these walk the tree and change nothing.
    void setCloneMaterial(bool enabled);
    void setEntityTransparentEnabled(bool enabled);
    void setReceiveShadow(bool enabled);
};

/// Marks a node as its group's height mesh.
class OV_EXPORT OvHeightMeshResource : public OvSceneNodeResource {};

/// Marks a node as its group's collision mesh.
class OV_EXPORT OvCollisionMeshResource : public OvSceneNodeResource {};

} // namespace OrvelEngine
