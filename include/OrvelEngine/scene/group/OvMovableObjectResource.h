#pragma once
// What a group's node description hangs on its node: lights, particle systems and billboard sets.

#include "OrvelEngine/OvPrerequisites.h"

#include <OgreColourValue.h>
#include <OgreMemoryAllocatorConfig.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <cstdint>
#include <list>

namespace OrvelEngine {

class OvGroupResource;
class OvScene;

/// Abstract description of one movable object of a group node. Owned by its OvSceneNodeResource; the fields are
/// public and read and written by the scene and the group file reader. Host thread only.
class OV_EXPORT OvMovableObjectResource : public Ogre::SceneObjAllocatedObject {
public:
    OvMovableObjectResource() = default;
    /// Takes the name, type and active flag; `loaded` starts false.
    OvMovableObjectResource(const OvMovableObjectResource& other);
    OvMovableObjectResource& operator=(const OvMovableObjectResource& other) = default;
    virtual ~OvMovableObjectResource() = default;

    /// The object made for a batched group: what createMovableObject gives for the scene; the other arguments are
    /// not read.
    virtual Ogre::MovableObject* createBatchedObject(OvScene* scene, const OvGroupResource& owner, const String& name,
                                                     const Ogre::Vector3& position, const Ogre::Quaternion& orientation,
                                                     const Ogre::Vector3& scale, std::list<String>& names);
    /// Called by the node's preloadResource while `loaded` is false; the base does nothing.
    virtual void preloadResource(Ogre::SceneManager* sceneManager);
    /// Called by the node's unloadResource while `loaded` is true; the base does nothing.
    virtual void unloadResource();
    /// The object for a scene, owned by the scene's manager; null when the kind makes none.
    virtual Ogre::MovableObject* createMovableObject(OvScene* scene) = 0;

    /// The group file reader sets it to the name of the node that holds the object.
    String name;
    /// The Ogre movable-object type: "BillboardSet" for billboard sets, empty otherwise.
    String typeName;
    /// Files store its negation, as a hidden flag.
    bool active = true;
    bool loaded = false;
};

/// A light of a group node, with an Ogre light's defaults. Kinds of light derive from it.
class OV_EXPORT OvLightResource : public OvMovableObjectResource {
public:
    OvLightResource() = default;
    /// Takes the base fields and every light field.
    OvLightResource(const OvLightResource& other) = default;
    OvLightResource& operator=(const OvLightResource& other) = default;

    Ogre::ColourValue diffuseColour = Ogre::ColourValue::White;
    Ogre::ColourValue specularColour = Ogre::ColourValue::Black;
    Ogre::Vector3 direction = Ogre::Vector3::UNIT_Z;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    /// World units.
    float range = 100000.0f;
    float attenuationConstant = 1.0f;
    float attenuationLinear = 0.0f;
    float attenuationQuadratic = 0.0f;
    float spotFalloff = 1.0f;
    float powerScale = 1.0f;
    /// Degrees.
    float spotInnerAngle = 30.0f;
    float spotOuterAngle = 40.0f;
};

/// A particle system of a group node, by template name. Scenes make no particle system from it.
class OV_EXPORT OvParticleResource : public OvMovableObjectResource {
public:
    OvParticleResource() = default;
    OvParticleResource(const OvParticleResource& other) = default;
    OvParticleResource& operator=(const OvParticleResource& other) = default;

    /// Draws a unique name from the scene, as every placed object does, and makes nothing: null.
    Ogre::MovableObject* createMovableObject(OvScene* scene) override;

    String templateName;
};

/// A billboard set of a group node. Scenes make no billboard set from it.
class OV_EXPORT OvBoardResource : public OvMovableObjectResource {
public:
    /// Files hold at most this many bytes of material name.
    static constexpr std::size_t kMaxMaterialName = 255;

    OvBoardResource();
    OvBoardResource(const OvBoardResource& other) = default;
    OvBoardResource& operator=(const OvBoardResource& other) = default;

    /// Draws a unique name from the scene and makes nothing: null.
    Ogre::MovableObject* createMovableObject(OvScene* scene) override;

    Ogre::Vector3 offset = Ogre::Vector3::ZERO;
    /// World units.
    float width = 1.0f;
    float height = 1.0f;
    /// The billboard kind as the file stores it.
    std::uint16_t kind = 0;
    String materialName;
};

} // namespace OrvelEngine
