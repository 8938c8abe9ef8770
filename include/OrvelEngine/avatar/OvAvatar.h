#pragma once
// An animated, dressed avatar placed in a scene.

#include "OrvelEngine/OvPrerequisites.h"
#include "OrvelEngine/avatar/OgreAvatar.h"
#include "OrvelEngine/scene/OvSceneObj.h"

#include <OgreColourValue.h>
#include <OgreSceneNode.h>
#include <OgreSharedPtr.h>

#include <map>
#include <memory>
#include <vector>

namespace OrvelEngine {

class OvCharacter;
struct OvCharacterDesc;
class NpcGroup;

/// The scene object of an avatar (SceneObjType::Avatar). It owns a scene node of its own, which the scene hangs
/// under a parent, and the renderer half (OgreAvatar) that draws on it. It applies its appearance through the
/// avatar loader, thins out its animation by level, holds animation pauses and layers its colours.
///
/// Created by OvScene::createAvatar and destroyed by the scene (directly or through the character that uses it).
/// Registered in OvAvatarManager for its life. The scene must be given (its scene manager makes the node).
/// Host thread only; the loader's worker never touches an avatar.
class OV_EXPORT OvAvatar : public OvSceneObj {
public:
    /// Animation levels: 0 advances the model at most 15 times a second, kMaxAnimationLevel every call.
    static constexpr int kMaxAnimationLevel = 4;
    /// Bits reported to _onFlagUpdated when the whole appearance was applied.
    static constexpr unsigned long kAllFlags = SceneObjFlag::LowBits;
    /// The bone whose height tops the picking box.
    static constexpr const char* kPickTopBone = "Bip01";

    /// `skeleton` may be empty. The model name is `skeletonFile` up to its first "."; `appearance` becomes both
    /// the current (merged) and the default appearance. Nothing is applied until updateAppearance.
    OvAvatar(OvScene* scene, Ogre::SkeletonPtr skeleton, String& skeletonFile, const OvAvatarAppearance& appearance,
             const String& name, int miniId);
    /// Releases the renderer's per-character data (when a render id is set) and leaves OvAvatarManager.
    ~OvAvatar() override;

    int getObjType() const override { return SceneObjType::Avatar; }

    /// The host's switch for an avatar that another engine draws: while set, setAnimationLevel is ignored and
    /// weapon trails and fades leave it alone. No operation of the engine sets it.
    bool externalRender = false;

    // Appearance.

    /// Applies the current appearance: at once when its files are loaded already, else on a later
    /// OvAvatarLoader::update (isLoaded stays false until then). Needs the avatar loader.
    void updateAppearance();
    /// The loader's finish of updateAppearance, on the host thread.
    void onAvatarLoaded();
    /// Merge into or take out of the current appearance; with `apply` the result is applied.
    void addAppearance(const OvAvatarAppearance& appearance, bool apply);
    void removeAppearance(const OvAvatarAppearance& appearance, bool apply);
    /// The current appearance becomes a copy of the default one; with `apply` it is applied.
    void resetAppearance(bool apply);
    OvAvatarAppearance& getAppearance() { return m_ogreAvatar->getAppearance(); }
    const OvAvatarAppearance& getAppearance() const { return m_ogreAvatar->getAppearance(); }
    OvAvatarAppearance& getDefaultAppearance() { return m_ogreAvatar->getDefaultAppearance(); }
    const OvAvatarAppearance& getDefaultAppearance() const { return m_ogreAvatar->getDefaultAppearance(); }
    void setDefaultAppearance(const OvAvatarAppearance& appearance) { m_ogreAvatar->setDefaultAppearance(appearance); }
    int getMiniID() const { return m_ogreAvatar->getMiniID(); }
    /// True once the current appearance has been applied.
    bool isLoaded() const { return m_loaded; }

    // Animation.

    /// Advances by `timeStep` seconds. Below the top animation level, `visible` is passed on only once per level
    /// interval (the model is posed less often); a step of 0 or less always poses. Frozen avatars pose without
    /// moving; a pause time holds the clock back once pausing is enabled.
    void advanceAnimationTime(float timeStep, bool visible) override;
    /// Plays `animation` when it is not empty; in every case drops the pause time left. The third argument is
    /// not read.
    void transferAnimation(bool blend, const String& animation, const String& unused, bool loop, float time,
                           bool unusedA, bool unusedB, bool onlyWhenDifferent);
    /// Clamped to 0..kMaxAnimationLevel; ignored while externalRender is set.
    void setAnimationLevel(int level);
    int getAnimationLevel() const { return m_animationLevel; }
    void setAnimationFrozen(bool frozen) { m_animationFrozen = frozen; }
    bool isAnimationFrozen() const { return m_animationFrozen; }
    void enableAnimationPauseTime(bool enable) { m_pauseEnabled = enable; }
    bool isAnimationPauseTimeEnabled() const { return m_pauseEnabled; }
    /// Seconds of animation still to hold back.
    void setAnimationPauseTime(float seconds) { m_pauseTime = seconds; }
    float getAnimationPauseTime() const { return m_pauseTime; }
    /// The whole frames a second, as a speed factor of fps / 30.
    void setAnimationFps(float fps);
    float getAnimationFps() const { return m_ogreAvatar->getAnimationFps(); }
    /// False while the appearance is not applied.
    bool isAnimationEnded() const;
    float getAnimationLength() const { return m_ogreAvatar->getAnimationLength(); }
    const String& getAnimationName() const { return m_ogreAvatar->getAnimationName(); }
    /// Seconds, wrapped by the animation's length.
    float getanimationPreTime() const { return m_ogreAvatar->getAnimationPreTime(); }
    float getAnimationCurrTime() const { return m_ogreAvatar->getAnimationCurrTime(); }
    /// Links the animation files of the avatar's motions to its skeleton.
    void loadAllSkeletons();

    // Colours: a base and a second layer each; the renderer receives base × modifier and base + addition.

    void setDiffuseColor(const Ogre::ColourValue& colour) override;
    void setDiffuseColor1(const Ogre::ColourValue& modifier);
    void setSelfIllumination(const Ogre::ColourValue& colour) override;
    void setSelfIllumination1(const Ogre::ColourValue& addition);
    void resetDiffuseColor() override { m_ogreAvatar->resetDiffuseColor(); }
    void setAmbientColor1(const Ogre::ColourValue& colour) { m_ogreAvatar->setAmbientColor(colour); }
    const Ogre::ColourValue& getDiffuseColor() const { return m_diffuse; }
    const Ogre::ColourValue& getDiffuseColor1() const { return m_diffuseModifier; }
    const Ogre::ColourValue& getSelfIllumination() const { return m_selfIllumination; }
    const Ogre::ColourValue& getSelfIllumination1() const { return m_selfIlluminationAddition; }
    /// Takes the other avatar's colours (both layers and the renderer half's state) and applies them; used when a
    /// character moves to another avatar.
    void copyColorStateFrom(OvAvatar* other);
    void setDiffuseAlpha(float alpha);
    void enableTrendColor(bool enable, const Ogre::ColourValue& colour, float time);
    void getTrendColor(bool& enable, Ogre::ColourValue& colour, float& time) const;
    /// Handed to the renderer's per-character data of the render id; nothing without one.
    void setSkinCustomColor(const Ogre::ColourValue& colour);
    /// The renderer half's skin colour for character types 1 and 7, white for the others.
    Ogre::ColourValue getSkinCustomColor(int charType) const { return m_ogreAvatar->getSkinCustomColor(charType); }
    void setFlashlightFactor(float factor, bool enabled) { m_ogreAvatar->setFlashlightFactor(factor, enabled); }

    // Visibility and rendering.

    void setVisible(bool visible);
    bool getVisible() const { return m_visible; }
    /// Only while the avatar is visible.
    void setEquipVisible(int equipType, int channel, bool visible);
    void resetAllEquipsToVisible();
    void _setNonBoneAttachedDecorationsVisible(bool visible);
    bool _getNonBoneAttachedDecorationsVisible() const;
    void _updateNonBoneAttachedDecorationsVisible() { m_ogreAvatar->_updateNonBoneAttachedDecorationsVisible(); }
    void setHideHair(bool hide) { m_ogreAvatar->setHideHair(hide); }
    void SetCullOut(bool culled) { m_ogreAvatar->SetCullOut(culled); }
    bool IsCullOut() const { return m_ogreAvatar->IsCullOut(); }
    void setRenderQueueGroup(unsigned char group) { m_ogreAvatar->setRenderQueueGroup(group); }
    unsigned char getRenderQueueGroup() const { return m_ogreAvatar->getRenderQueueGroup(); }
    void setMeshLodIndex(int index) { m_ogreAvatar->setMeshLodIndex(index); }
    void setMipmapBias(float bias) { m_ogreAvatar->setMipmapBias(bias); }
    void enableSmear(bool enable) { m_ogreAvatar->enableSmear(enable); }

    /// The renderer's per-character data id, set by the host; -1 = none.
    void SetRenderID(int id) { m_renderId = id; }
    int GetRenderID() const { return m_renderId; }
    void ResetRenderID() { m_renderId = -1; }
    /// Releases the renderer's per-character data of the render id, which becomes -1.
    void DeleteBasaltEngineDat();

    void setQueryFlags(unsigned int flags) { m_queryFlags = flags; }
    unsigned int getQueryFlags() const { return m_queryFlags; }
    void setDrawSkeleton(bool draw) { m_drawSkeleton = draw; }
    bool getDrawSkeleton() const { return m_drawSkeleton; }
    /// Set by the launcher link while this avatar stands in for one whose files are missing.
    void setInMiniRes(bool inMini) { m_inMiniRes = inMini; }
    bool getInMiniRes() const { return m_inMiniRes; }
    /// The character that uses this avatar; borrowed, null for none.
    void setOwner(OvCharacter* owner) { m_owner = owner; }
    OvCharacter* getOwner() const { return m_owner; }
    /// A vehicle that carries the avatar (borrowed, untyped); `isVehicle` makes its effects those of a vehicle.
    void setVehichleOwner(void* owner, bool isVehicle);
    void* getVehichleOwner() const { return m_vehicleOwner; }
    bool isVehicle() const { return m_vehicle; }
    /// The key in OvAvatarManager.
    int getAvatarCountID() const { return m_countId; }
    /// The model name: the skeleton file up to its first ".".
    const String& getOriginalName() const { return m_modelName; }
    OgreAvatar* getOgreAvatar() { return m_ogreAvatar.get(); }

    Ogre::SceneNode* getSceneNode() override { return &m_node; }
    /// The avatar keeps its own node.
    void setSceneNode(Ogre::SceneNode*) override {}

    // Decorations and their motions, kept by the renderer half.

    OvGroup* getDecorationGroup(int channel) { return m_ogreAvatar->getDecorationGroup(channel); }
    void removeDecoration(int channel) { m_ogreAvatar->_removeDecoration(channel); }
    void _setCurrDecorationMotionMap(const OgreAvatar::DecorationMotionMap& motions, bool loadSkeleton) {
        m_ogreAvatar->_setCurrDecorationMotionMap(motions, loadSkeleton);
    }
    void _clearCurrDecorationMotionMap() { m_ogreAvatar->_clearCurrDecorationMotionMap(); }
    void _clearLastDecorationMotionMap() { m_ogreAvatar->_clearLastDecorationMotionMap(); }
    void _clearWaitDecorationMotionMap() { m_ogreAvatar->_clearWaitDecorationMotionMap(); }
    void _setDecorationMotion(int channel, const String& animation, bool loop, bool loadSkeleton) {
        m_ogreAvatar->_setDecorationMotion(channel, animation, loop, loadSkeleton);
    }
    void _setLockFaceTargetPos(const Ogre::Vector3& position) { m_ogreAvatar->_setLockFaceTargetPos(position); }

    /// Whether the camera ray through the screen point (pixels) meets the avatar's box, made from the descriptor's
    /// two bounds offsets turned with the avatar, topped at the height of kPickTopBone and scaled; `distance`
    /// receives the distance along the ray. False without a descriptor.
    bool testRayIntersect(const int& x, const int& y, float& distance, const OvCharacterDesc* desc, float scale);

    // Operations that change nothing in this engine.
    void captureSmear();
    void drawSkeleton();
    void updateAnimation(NpcGroup* group);
    void frameOffset(float offset);
    void setShaderLevel(int level);
    void setShadowCasterVS(bool enable);
    void addLoadedEntites(const std::vector<String>& entities);
    void setSmearOption(Ogre::ColourValue colour, float width, float time, Ogre::SceneBlendType blend,
                        const Ogre::Vector3& offset);
    /// Empties the vector.
    void getLODEntityNames(std::vector<String>& names) { names.clear(); }
    /// Null.
    Ogre::Node* getNamepadBone() { return nullptr; }

protected:
    /// Cast-shadow changes reach the renderer half; bounding-box changes show or hide the node's box.
    void _onFlagUpdated(unsigned long changedBits) override;

private:
    /// Applies the current appearance to the model and marks the avatar loaded.
    void applyAppearance();
    /// What follows a merge: with `apply`, the appearance is applied and, once loaded, the flags reported again.
    void afterAppearanceChange(bool apply);

    Ogre::SceneNode m_node;
    // What every frame reads stands together, ahead of the rest.
    std::unique_ptr<OgreAvatar> m_ogreAvatar;
    OvCharacter* m_owner = nullptr;
    float m_animationAccumulator = 0.0f;
    int m_animationLevel = kMaxAnimationLevel;
    float m_pauseTime = 0.0f;
    bool m_visible = true;
    bool m_animationFrozen = false;
    bool m_pauseEnabled = false;
    bool m_loaded = false;
    bool m_inMiniRes = false;

    bool m_vehicle = false;
    int m_countId = 0;
    int m_renderId = -1;
    bool m_drawSkeleton = false;
    String m_modelName;
    unsigned int m_queryFlags = 0;
    void* m_vehicleOwner = nullptr;
    Ogre::ColourValue m_diffuse = Ogre::ColourValue::White;
    Ogre::ColourValue m_diffuseModifier = Ogre::ColourValue::White;
    Ogre::ColourValue m_selfIllumination = Ogre::ColourValue::Black;
    Ogre::ColourValue m_selfIlluminationAddition = Ogre::ColourValue::Black;
};

} // namespace OrvelEngine
