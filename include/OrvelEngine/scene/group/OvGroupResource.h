#pragma once
// The shared description of a group: its node tree, the effects to start on it and a new group's settings.

#include "OrvelEngine/scene/group/OvSceneNodeResource.h"

#include <cstdint>
#include <vector>

namespace OrvelEngine {

/// One effect to start on each group placed from a resource.
struct OV_EXPORT OvEffectResource {
    /// The effect file; only names ending in "efx2", in any letter case, are started.
    String fileName;
    /// The group child node to start it on; the group's own node when empty or unknown.
    String nodeName;
    bool flag = false;
    /// The bone tag node to bind it to; none when empty or unknown.
    String boneName;
    float scale = 1.0f;
    float depthBias = 0.0f;
};

/// What a group is made of, shared through Ogre::SharedPtr by the manager and every group placed from it; the last
/// holder deletes it with its node tree. The fields are public and read and written by the scene and editors.
/// Not copyable (the tree is owned). Host thread only.
class OV_EXPORT OvGroupResource : public Ogre::SceneObjAllocatedObject {
public:
    /// How a new group's animation is found, from the resource's name cut at its first ".".
    enum AnimationType : std::uint16_t {
        kNoAnimation = 0,
        /// The skeleton file: the base name with ".skl".
        kSkeletalAnimation = 1,
        /// The animation file: the base name with ".anim".
        kFileAnimation = 2,
    };

    explicit OvGroupResource(const String& name);
    OvGroupResource(const OvGroupResource&) = delete;
    OvGroupResource& operator=(const OvGroupResource&) = delete;
    virtual ~OvGroupResource() = default;

    /// The root node's preloadResource; the flag is not read.
    void preloadResource(Ogre::SceneManager* sceneManager, bool background);
    void unloadResource();

    /// Appends an effect.
    void addEffect(const String& fileName, const String& nodeName, const String& boneName, bool flag, float scale,
                   float depthBias);
    /// Overwrites an effect, keeping its bone name. An index outside the list is ignored.
    void resetEffect(int index, const String& fileName, const String& nodeName, bool flag, float scale,
                     float depthBias);
    /// Removes an effect; later ones move down. An index outside the list is ignored.
    void deleteEffect(int index);

    void setReceiveShadow(bool enabled) { receiveShadow = enabled; }
    void setEntityTransparentEnabled(bool enabled) { entityTransparentEnabled = enabled; }

    OvSceneNodeResource rootNode;
    /// The file name under which the resource is known.
    String name;
    std::uint16_t animationType = kNoAnimation;
    /// A new group's animation starts at a random time within its length.
    bool randomStart = true;
    bool animationLoop = false;
    /// Copied into each new group.
    float playSpeed = 1.0f;
    /// Copied into each new group.
    bool hideInGame = false;
    bool receiveShadow = false;
    /// Groups of a resource with it set are faded when they come between camera and player.
    bool entityTransparentEnabled = false;
    String note;
    /// In the order added.
    std::vector<OvEffectResource> effects;
};

} // namespace OrvelEngine
