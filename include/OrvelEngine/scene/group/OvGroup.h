#pragma once
// A model placed in a scene from a shared group resource.

#include "OrvelEngine/scene/OvSceneObj.h"

#include <OgreAxisAlignedBox.h>
#include <OgreSharedPtr.h>

#include <map>
#include <memory>
#include <vector>

class RkAvatar;

namespace OrvelEngine {

class OvGroupResource;
class OvSceneEffectExObj;
class OvSceneNodeResource;

/// A group: a model placed in a scene, with the node tree built from its resource (its own node and the child
/// nodes, kept by their resource node names), bone tag nodes, the effects started on it, the renderer's model that
/// carries its mesh and animation, and its play speed, visibility and fades.
///
/// Created by the scene's group factories, which build its nodes, set its file name and start its animation;
/// owned and deleted by the scene. It owns its model and the nodes entered in its child-node table; nodes that the
/// host hangs under them are detached, not destroyed, when the group goes. The effects are borrowed (the scene
/// owns them). Host thread only.
class OV_EXPORT OvGroup : public OvSceneObj {
public:
    using TagNodeMap = std::map<String, Ogre::SceneNode*>;
    using BoneTagNodeMap = std::map<String, Ogre::Bone*>;
    using EffectList = std::vector<OvSceneEffectExObj*>;

    /// The file name of a group that has no model of its own.
    static constexpr const char* kDummyModelFile = "ogre_dummy.mdl";
    /// Fade-in level gained per second.
    static constexpr float kFadeInRate = 5.0f;

    /// `node` and `resource` may be null; the resource is shared with the group.
    OvGroup(OvScene* scene, Ogre::SceneNode* node, const String& name,
            const Ogre::SharedPtr<OvGroupResource>& resource);
    /// Destroys the model, then the group's own nodes from the top down.
    ~OvGroup() override;

    int getObjType() const override { return SceneObjType::Group; }
    /// Advances the model's animation by `timeStep` seconds times the play speed; only when `visible`.
    void advanceAnimationTime(float timeStep, bool visible) override;
    /// With a node, the stored box becomes the finite box at the origin.
    void updateWorldBoundingBox() override;
    const Ogre::AxisAlignedBox& getWorldBoundingBox() const override { return m_worldBoundingBox; }

    // Node tables.
    /// Enters or replaces the node under the name.
    void addChildNode(Ogre::SceneNode* node, const String& name);
    /// Null when no node carries the name.
    Ogre::SceneNode* findChildNode(const String& name) const;
    /// The first name, in name order, under which the node is entered; empty when it is not entered.
    String findChildNode(Ogre::SceneNode* node) const;
    /// Null for an unknown name.
    Ogre::Bone* findBoneNode(const String& name) const;
    unsigned int getNumChildNodes() const { return static_cast<unsigned int>(m_tagNodes.size()); }
    /// The entry at a position in name order; null or empty when the position is not below getNumChildNodes().
    Ogre::SceneNode* getChildNode(unsigned int index) const;
    String getChildNodeName(unsigned int index) const;
    TagNodeMap& getTagNodes() { return m_tagNodes; }
    /// Filled by the host; the group only looks bones up in it.
    BoneTagNodeMap& getBoneTagNodes() { return m_boneTagNodes; }
    Ogre::SceneNode* getGroupNode() { return getSceneNode(); }

    // Resource, model and animation.
    Ogre::SharedPtr<OvGroupResource> getResource() const { return m_resource; }
    const String& getFileName() const { return m_fileName; }
    /// Stores the name and, unless it is kDummyModelFile, makes the group's model of that file through the
    /// renderer's mesh manager and hangs it on the group's node; a model made before is destroyed. Without the
    /// renderer the group has no model.
    void setFileName(const String& fileName);
    /// Null for a group without a model.
    RkAvatar* getRkAvatar() const { return m_model.get(); }
    Ogre::SkeletonPtr getSkeleton() const { return m_skeleton; }
    Ogre::AnimationStateSet* getAnimationStateSet() const { return m_animationStateSet; }
    /// Plays the animation named by the skeleton file's base name, from that file, at `time` seconds.
    virtual void transferAnimation(const String& skeletonFile, bool loop, float time);
    /// With a model and a skeleton: the model takes the skeleton's animations and plays `animationName` from `time`
    /// seconds, and the group counts as animated.
    virtual void resetAnimation(Ogre::SkeletonPtr skeleton, const String& animationName, bool loop, float time);
    /// Sets every state of the vertex-animation set (when there is one) to the time and loop flag.
    virtual void resetVertexAnimation(bool loop, float time);
    /// A multiple of the animation's own speed, within ±1e4 (0 holds it, below 0 plays it back); any other
    /// changes nothing.
    void SetPlaySpeed(float speed);
    float GetPlaySpeed() const { return m_playSpeed; }
    /// Tells the model whether it is outside the view.
    void SetCullOut(bool culled);

    // Effects.
    /// Lets the object's effect run and appends the object (borrowed; the scene's effect list owns it and takes it
    /// out of this list when it deletes it).
    void addEffectEx(OvSceneEffectExObj* effect);
    /// Takes the object out of the list.
    void _forgetEffectEx(OvSceneEffectExObj* effect);
    EffectList& getEffectListEx() { return m_effects; }
    bool hasEffectsEx() const { return !m_effects.empty(); }
    /// Shows or hides the effects' nodes; the group's own visibility is not changed.
    void setEffectsVisibleEx(bool visible);

    // Display.
    /// Shows or hides the group's nodes and everything under them.
    void setVisible(bool visible);
    bool isVisible() const { return m_visible; }
    void setDrawNormal(bool draw) { m_drawNormal = draw; }
    bool getDrawNormal() const { return m_drawNormal; }
    void SetHideInGame(bool hide) { m_hideInGame = hide; }
    bool GetHideInGame() const { return m_hideInGame; }
    void SetSuggestRenderQueueId(unsigned char id) { m_suggestRenderQueueId = id; }
    unsigned char GetSuggestRenderQueueId() const { return m_suggestRenderQueueId; }
    void setRenderQueueGroup(unsigned char group) { m_renderQueueGroup = group; }
    unsigned char getRenderQueueGroup() const { return m_renderQueueGroup; }
    /// The model's alpha: 1 opaque, 0 invisible; an alpha outside 0 .. 1 changes nothing. The nodes are not changed.
    void setDiffuseAlpha(float alpha);
    /// Starts a fade-in from alpha 0, which updateFadeIn carries on at kFadeInRate.
    void startToFadeIn();
    /// While the fade-in level is below 1: shows the level reached before this step, then raises it by `timeStep`
    /// seconds' worth, ending at exactly 1.
    void updateFadeIn(float timeStep);
    /// 1 when no fade-in runs.
    float getFadeInLevel() const { return m_fadeInLevel; }
    /// Starts a timed fade at `speed` alpha per second for `duration` seconds from `startAlpha`; a speed equal to the
    /// running one leaves that fade going. A speed beyond ±1e4, a duration that is none, or an alpha outside 0 .. 1
    /// changes nothing; so does a time step that is not a duration in the updates.
    void setFadeSpeed(float speed, float duration, float startAlpha);
    /// Moves the timed fade by `timeStep` seconds (no further than its end), alpha clamped to [0, 1].
    void updateFadeState(float timeStep);
    float getFadeAlpha() const { return m_fadeAlpha; }
    float getFadeTimeLeft() const { return m_fadeTimeLeft; }
    bool isTransparent() const { return false; }
    bool isUseFragmentShader() const { return false; }
    void removeLightmap() { m_lightmapApplied = false; }
    /// Expires when the group is destroyed. A holder of a borrowed group tests it before each use: a group made
    /// later at the same address is another group.
    std::weak_ptr<const bool> getLifeToken() const { return m_lifeToken; }

    // Editing.
    /// Writes the current transforms of the group's nodes into its resource, so that groups made from it later
    /// start there. Nothing without a resource.
    void refreshResource();
    /// Walks the resource's tree beside the group's nodes; applies nothing.
    void updateByResource();

    // Materials, lightmaps, query and visibility masks are not applied to groups here: these do nothing.
    void setMipmapBias(float bias);
    void setQueryFlag(unsigned int flags);
    void setRenderingDistance(float distance);
    void setShadowReceiver(bool enabled);
    void setVisibiltyFlags(unsigned int flags);
    void setFrenselFactor(float bias, float scale);
    void applyLightmap(String textureName);
    void setBoneTagList();
    void validateMesh();
    void resetSelfIllumination();
    void resetDiffuseColor() override;
    void setDiffuseColor(const Ogre::ColourValue& colour) override;
    void setSelfIllumination(const Ogre::ColourValue& colour) override;
    void refresh() override;

protected:
    /// A change of SceneObjFlag::ShowBoundingBox shows or hides the bounding box of every node of the group.
    void _onFlagUpdated(unsigned long changedBits) override;

private:
    /// Gives a model back to the renderer's mesh manager.
    struct ModelDeleter {
        void operator()(RkAvatar* model) const;
    };

    /// Destroys the node and the group's nodes under it; other nodes under it are only detached.
    void takeDownNode(Ogre::SceneNode* node);
    void updateNodeResource(OvSceneNodeResource& resource, Ogre::SceneNode* node);
    void walkNodeResource(const OvSceneNodeResource& resource, Ogre::SceneNode* node);

    unsigned char m_suggestRenderQueueId = 0;
    EffectList m_effects;
    float m_playSpeed = 1.0f;
    bool m_hideInGame = false;
    Ogre::SharedPtr<OvGroupResource> m_resource;
    Ogre::AxisAlignedBox m_worldBoundingBox;
    Ogre::AnimationStateSet* m_animationStateSet = nullptr;
    Ogre::SkeletonPtr m_skeleton;
    TagNodeMap m_tagNodes;
    BoneTagNodeMap m_boneTagNodes;
    String m_fileName;
    bool m_drawNormal = false;
    bool m_visible = true;
    float m_fadeSpeed = 0.0f;
    float m_fadeTimeLeft = 0.0f;
    float m_fadeAlpha = 0.0f;
    unsigned char m_renderQueueGroup = 0;
    bool m_lightmapApplied = false;
    std::unique_ptr<RkAvatar, ModelDeleter> m_model;
    float m_fadeInLevel = 1.0f;
    std::shared_ptr<const bool> m_lifeToken = std::make_shared<const bool>(true);
};

} // namespace OrvelEngine
