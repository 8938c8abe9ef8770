#pragma once
// The renderer half of an avatar: owns the renderer's skinned model and rebuilds it from the avatar's appearance.

#include "OrvelEngine/OvPrerequisites.h"
#include "OrvelEngine/avatar/OvAvatarAppearance.h"
#include "OrvelEngine/effect/OvEffectHandle.h"

#include <rk/effects/OrvelEffect.h>

#include <rk/render/IRkAvatarOwner.h>

#include <OgreBlendMode.h>
#include <OgreColourValue.h>
#include <OgreQuaternion.h>
#include <OgreSharedPtr.h>
#include <OgreVector.h>

#include <list>
#include <map>
#include <memory>
#include <set>
#include <vector>

class RkAvatar;
class RkEntity;

namespace OrvelEngine {

class OvAvatar;
class OvGroup;
class OvScene;

/// Character type handed to an avatar's renderer half when the avatar has no owning character.
inline constexpr int kCharTypeWithoutOwner = 7;

/// The animation a decoration plays for a motion, and how the character waits on it.
struct OV_EXPORT MotionDesc {
    String AniName;
    bool WaitMotionEnd = false;
    bool LockFaceTarget = false;
    bool FitTargetDist = false;
};

/// A decoration that is a scene group following a bone of the avatar. Borrowed group; the avatar makes none itself.
struct OV_EXPORT OvDecorationGroup {
    OvGroup* group = nullptr;
    String linkBone;
    Ogre::SceneNode* parentNode = nullptr;
    bool inheritRotate = true;
    bool inheritScale = false;
    Ogre::Vector3 offset = Ogre::Vector3::ZERO;
    bool lockFaceTarget = false;
    bool fitTargetDistance = false;
};

/// One running effect of the avatar's appearance, kept per channel.
struct OV_EXPORT OvAvatarEffectInstance {
    /// The effect system's id; -1 until the effect is made.
    int effectId = -1;
    /// The same effect as the effect system names it: empty once the system has ended it.
    OvEffectHandle effect;
    String linkBone;
    Ogre::Bone* linkBonePointer = nullptr;
    String headToBone;
    Ogre::Bone* headToBonePointer = nullptr;
    Ogre::SceneNode* parentNode = nullptr;
    bool inheritRotate = true;
    bool inheritScale = true;
};

/// The renderer half of an OvAvatar. It owns the renderer's model (RkAvatar, which hangs on the avatar's node and
/// draws its skins and decorations), keeps the current and the default appearance, and brings the model in line
/// with the current appearance only in updateAppearance: the merge operations change the records, never the model.
///
/// Made and owned by its OvAvatar, which it lives exactly as long as. Needs the renderer layer (RkRender). Host
/// thread only. Not copyable.
class OV_EXPORT OgreAvatar : public IRkAvatarOwner, private OrvelEffect::IEffectBoneSource {
public:
    using DecorationGroupMap = std::map<int, OvDecorationGroup>;
    using EffectInstanceMap = std::map<int, OvAvatarEffectInstance>;
    using DecorationMotionMap = std::map<unsigned int, MotionDesc>;

    /// What GetRkAvatarOwnerType returns for an avatar's renderer half.
    static constexpr int kOwnerType = 0;
    /// Skin colours are kept at least this bright in each of red, green and blue.
    static constexpr float kMinSkinColour = 0.05f;
    /// Skin channels whose entities the hair rule looks at: a headgear hides the hair under it.
    static constexpr int kHairChannel = 1;
    static constexpr int kHeadgearChannel = 6;
    /// A state of at least this length has not been told its length yet.
    static constexpr float kUnknownAnimationLength = 9999.0f;
    /// Frames a second at animation speed 1.
    static constexpr float kBaseFps = 30.0f;

    /// The model hangs on `parentNode` (borrowed); `skeleton` may be empty (the first skin then gives one).
    OgreAvatar(OvScene* scene, Ogre::SceneNode* parentNode, Ogre::SkeletonPtr skeleton, int miniId, const String& name);
    virtual ~OgreAvatar();
    OgreAvatar(const OgreAvatar&) = delete;
    OgreAvatar& operator=(const OgreAvatar&) = delete;

    int GetRkAvatarOwnerType() override { return kOwnerType; }

    // Appearance.

    OvAvatarAppearance& getAppearance() { return m_appearance; }
    const OvAvatarAppearance& getAppearance() const { return m_appearance; }
    OvAvatarAppearance& getDefaultAppearance() { return m_defaultAppearance; }
    const OvAvatarAppearance& getDefaultAppearance() const { return m_defaultAppearance; }
    void setDefaultAppearance(const OvAvatarAppearance& appearance) { m_defaultAppearance = appearance; }
    const int& getMiniID() const { return m_miniId; }
    /// Merges over the current appearance.
    void addAppearance(const OvAvatarAppearance& appearance);
    /// Takes the appearance out of the current one; where that leaves a channel or key empty, the default
    /// appearance shows through again.
    void removeAppearance(const OvAvatarAppearance& appearance);
    /// The current appearance becomes a copy of the default one.
    void resetAppearance();
    /// Rebuilds the model from the current appearance; `charType` is the owning character's type
    /// (kCharTypeWithoutOwner without one). Every file must be loaded already (the avatar loader sees to it).
    void updateAppearance(int charType);

    RkAvatar* getRkAvatar() { return m_rkAvatar; }
    /// -1 without a model.
    int getRkAvatarID() const;
    /// The avatar this half belongs to; set once by that avatar.
    void setOwnerAvatar(OvAvatar* avatar) { m_ownerAvatar = avatar; }
    OvAvatar* getOwnerAvatar() { return m_ownerAvatar; }
    const String& getName() const { return m_name; }
    OvScene* getScene() { return m_scene; }
    Ogre::SceneNode* getParentNode() { return m_parentNode; }

    // Animation.

    /// Moves the model's clock by `timeStep` seconds and poses it when `visible`; `frozen` poses at the current
    /// time without moving the clock.
    void advanceAnimationTime(float timeStep, bool visible, bool frozen);
    /// Plays `animation` (remembered even when empty) with blending `blend` and looping `loop`; with
    /// `onlyWhenDifferent`, an animation already playing is not restarted. Nothing plays for an empty name.
    void transferAnimation(bool blend, const String& animation, bool loop, float unusedTime, bool unusedA, bool unusedB,
                           bool onlyWhenDifferent);
    /// The same play on `avatar`, which remembers nothing.
    static void StaticTransferAnimation(OgreAvatar* avatar, bool blend, const String& animation, bool loop,
                                        float unusedTime, bool unusedA, bool unusedB, bool onlyWhenDifferent);
    /// The name given to the last transferAnimation.
    const String& getLastTransferredAnimation() const { return m_lastAnimation; }
    bool isAnimationEnded() const;
    /// Seconds; 0 without a model or animation.
    float getAnimationLength() const;
    const String& getAnimationName() const;
    Ogre::AnimationStateSet* getAnimationStateSet() const;
    /// Seconds into the animation before and after the last step, wrapped by its length (0 for a length of 0).
    float getAnimationPreTime() const;
    float getAnimationCurrTime() const;
    /// Stored as a speed factor of fps / kBaseFps.
    void setAnimationFps(int fps);
    float getAnimationFps() const { return m_animationSpeed * kBaseFps; }
    float getAnimationSpeed() const { return m_animationSpeed; }
    void onUpdateBoneMatricesCompleted() { m_boneMatricesPending = 0; }
    /// Marks or unmarks a bone as placed by the host; the transform is not stored.
    void setBoneManuallyTransformation(const String& bone, bool manual, const Ogre::Vector3& position,
                                       const Ogre::Quaternion& orientation, const Ogre::Vector3& scale);
    bool isBoneManuallyTransformed(const String& bone) const { return m_manualBones.count(bone) != 0; }

    // Colours.

    /// Tints the model (and the decoration groups, with the avatar's alpha); re-applied by every rebuild.
    void setDiffuseColor(const Ogre::ColourValue& colour);
    /// Forgets the tint, so that rebuilds stop applying it; the model keeps the tint it has.
    void resetDiffuseColor();
    /// A red component below 0 means no tint is set.
    const Ogre::ColourValue& getDiffuseColor() const { return m_diffuseColour; }
    void setAmbientColor(const Ogre::ColourValue& colour) { m_ambientColour = colour; }
    const Ogre::ColourValue& getAmbientColor() const { return m_ambientColour; }
    /// 1 is opaque.
    void setDiffuseAlpha(float alpha);
    float getDiffuseAlpha() const { return m_alpha; }
    /// Handed to the decoration groups; stored (for the next rebuild) when there are none.
    void setSelfIllumination(const Ogre::ColourValue& colour);
    const Ogre::ColourValue& getSelfIllumination() const { return m_selfIllumination; }
    /// Stored with red, green and blue raised to kMinSkinColour.
    void setSkinCustomColor(const Ogre::ColourValue& colour);
    /// The stored colour for character types 1 and kCharTypeWithoutOwner, white for the others.
    Ogre::ColourValue getSkinCustomColor(int charType) const;
    void setFrenselFactor(float bias, float scale);
    void getFrenselFactor(float& bias, float& scale) const;
    /// Takes the other's Fresnel factors, tint, ambient colour, alpha and self-illumination, and applies them.
    void copyColorStateFrom(OgreAvatar* other);
    void enableTrendColor(bool enable, const Ogre::ColourValue& colour, float time);
    void getTrendColor(bool& enable, Ogre::ColourValue& colour, float& time) const;
    void setFlashlightFactor(float factor, bool enabled);

    // Visibility and rendering.

    void setVisible(bool visible);
    bool getVisible() const;
    /// Sets or clears the cast-shadow flag of each decoration group.
    void setCastShadows(bool cast);
    void setShadowReceive(bool receive);
    void SetCullOut(bool culled);
    bool IsCullOut() const;
    void setRenderQueueGroup(unsigned char group);
    unsigned char getRenderQueueGroup() const { return m_renderQueueGroup; }
    void setMipmapBias(float bias);
    void setMeshLodIndex(int index) { m_meshLodIndex = static_cast<float>(index); }
    float getMeshLodIndex() const { return m_meshLodIndex; }
    void enableSmear(bool enable) { m_smear = enable; }
    bool isSmearEnabled() const { return m_smear; }
    void setHideHair(bool hide);
    bool getHideHair() const { return m_hideHair; }
    /// Without a headgear entity the hair is shown; with one, the hair shows only when the headgear is hidden and
    /// hide-hair is off.
    void _updateHairVisible();
    void _setNonBoneAttachedDecorationsVisible(bool visible);
    bool _getNonBoneAttachedDecorationsVisible() const { return m_nonBoneDecorationsVisible; }
    /// Shows the decoration groups that hang on the node rather than a bone, as the flag says, or hides them while
    /// the model is hidden.
    void _updateNonBoneAttachedDecorationsVisible();
    /// Null when the channel has none.
    OvGroup* getDecorationGroup(int channel);
    const DecorationGroupMap& _getDecorationInstMap() const { return m_decorationGroups; }
    void _removeDecoration(int channel) { m_decorationGroups.erase(channel); }
    /// Empties the vector: the model keeps no level-of-detail entities of its own.
    void getLODEntityNames(std::vector<String>& names) { names.clear(); }

    // Effects and decoration motions.

    bool isEmptyEffect() const { return m_effects.empty(); }
    /// Appends the effect id of each running effect, in channel order.
    void getEffectListID(std::list<int>& ids) const;
    const EffectInstanceMap& _getEffectInstMap() const { return m_effects; }
    /// Shows or hides the channel's effect and decoration; the equipment type is not read.
    void setEquipVisible(int equipType, int channel, bool visible);
    /// Makes the current appearance's effects that are not running yet (for a player, character type 1, only
    /// those of kept channels 8 and 9 unless forced or the renderer's effect switch is on), each following its link
    /// bone. Effects outside the character manager's scene are previews (ET_EQUIP_ELSEWHERE).
    void _createEffectsEx(int charType, bool force);
    /// Makes or refreshes one effect; a running effect of the same template stays.
    void _addEffectEx(const OvAvatarEffect& effect, bool visible, bool force);
    void _removeEffectEx(const OvAvatarEffect& effect);
    /// Removes the effects of channels the appearance no longer has.
    void _destroyUnusedEffectsEx();
    void _destroyAllEffectsEx();
    /// Removes the effects of the channels that are not kept, unless the renderer's effect switch is on.
    void _clearEffectsEx();
    void _setEffectVisible(bool visible);
    /// Binds every effect to its link bone again.
    void _updateEffectTransformEx();
    /// The last map becomes the current one, the given map the current one; then the motions are applied.
    void _setCurrDecorationMotionMap(const DecorationMotionMap& motions, bool loadSkeleton);
    /// Applies the current motions to their decoration groups, except where the waiting or the last map holds the
    /// channel with WaitMotionEnd set.
    void _refreshCurrDecorationMotion(bool loadSkeleton);
    void _forceRefreshCurrDecorationMotion(int channel);
    void _setDecorationMotion(int channel, const String& animation, bool loop, bool loadSkeleton);
    const DecorationMotionMap& getCurrDecorationMotionMap() const { return m_currMotions; }
    const DecorationMotionMap& getLastDecorationMotionMap() const { return m_lastMotions; }
    DecorationMotionMap& getWaitDecorationMotionMap() { return m_waitMotions; }
    void _clearCurrDecorationMotionMap() { m_currMotions.clear(); }
    void _clearLastDecorationMotionMap() { m_lastMotions.clear(); }
    void _clearWaitDecorationMotionMap() { m_waitMotions.clear(); }
    void _setLockFaceTargetPos(const Ogre::Vector3& position) { m_lockFaceTarget = position; }
    const Ogre::Vector3& _getLockFaceTargetPos() const { return m_lockFaceTarget; }

    // One piece of the appearance handed to the model; the rebuild passes use them.

    void _addSkin(const OvAvatarSkin& skin);
    void _addDecoration(const OvAvatarDecoration& decoration);
    void _addMaterialOverride(const OvAvatarMaterial& material);
    void _addDecorationMaterialOverride(const OvAvatarDecorationMaterial& material);
    void _addSkinTexture(const OvAvatarTexture& texture);
    void _addDecorationTexture(const OvAvatarTexture& texture);

    // Operations that change nothing in this engine.
    void _getEfxLinkWeaponBone(String bone, Ogre::Bone*& linkBone, Ogre::SceneNode*& node, bool flag);
    void getBoneTransformation(const String& bone, Ogre::Vector3& position, Ogre::Quaternion& orientation,
                               Ogre::Vector3& scale);
    void _captureSmear();
    void drawSkeleton();
    void resetAllEquipsToVisible();
    void updateAnimationState();
    void _createSkinSource();
    void _destroySkinSource();
    void _createClonedSkinSource();
    void _destroyClonedSkinSource();
    void _createDecorationSmear();
    void _destroyDecorationSmear();
    void _destroyUnusedDecorationSmear();
    void _flushDestroyEntities();
    void _removeBlendedTextures();
    void _restoreSkinTexture();
    void _shareSkeletonInstance();
    void _stopShareSkeletonInstance();
    void _updateAnimationStateThread();
    void _updateSkinTextureBlending();
    void _destroyUnusedLoadedEntities(bool all);
    void _refreshSkinEntityAnimationState();
    void _removeMaterialOverride();
    void _removeDecorationMaterialOverride();
    void _removeSkinTexture();
    void _checkAndTriggerOnDecorationMotionOver(float timeStep);
    void addLoadedEntities(const std::vector<String>& entities);
    void setQueryFlags(unsigned int flags);
    void setShadowCasterVS(bool enable);
    void setSmearOption(Ogre::ColourValue colour, float width, float time, Ogre::SceneBlendType blend,
                        const Ogre::Vector3& offset);

private:
    /// Link bones for the effects that follow them: the model's bones in the world.
    bool GetBoneWorldTransform(const String& bone, Ogre::Vector3& position, Ogre::Quaternion& orientation,
                               Ogre::Vector3& scale) override;
    /// The running effect of an instance; null once the effect system has ended it.
    static OrvelEffect::IEffect* liveEffect(const OvAvatarEffectInstance& instance) { return instance.effect.get(); }
    void bindEffect(OvAvatarEffectInstance& instance);
    /// Destroys the model's entities of channels that `wanted` no longer holds, and forgets them.
    template <class Wanted>
    void destroyUnworn(std::map<int, ::RkEntity*>& entities, const Wanted& wanted);
    void applyMotionToGroup(OvDecorationGroup& record, const MotionDesc& motion, bool loadSkeleton);
    /// A state still waiting for its length takes the length of the remembered animation's skeleton file.
    void fixUnknownAnimationLength();

    // What every frame reads stands together, ahead of the rest.
    /// Owned; destroyed through the mesh manager.
    RkAvatar* m_rkAvatar = nullptr;
    OvAvatar* m_ownerAvatar = nullptr;
    float m_animationSpeed = 1.0f;
    String m_lastAnimation;

    bool m_trendColourEnabled = false;
    Ogre::ColourValue m_trendColour = Ogre::ColourValue::White;
    float m_trendTime = 0.0f;
    Ogre::ColourValue m_skinCustomColour = Ogre::ColourValue::White;
    bool m_nonBoneDecorationsVisible = true;
    OvAvatarAppearance m_appearance;
    OvAvatarAppearance m_defaultAppearance;
    int m_miniId;
    OvScene* m_scene;
    Ogre::SceneNode* m_parentNode;
    DecorationGroupMap m_decorationGroups;
    EffectInstanceMap m_effects;
    std::set<String> m_manualBones;
    unsigned char m_renderQueueGroup = 0;
    bool m_smear = false;
    float m_alpha = 1.0f;
    float m_meshLodIndex = -1.0f;
    float m_fresnelBias = 0.0f;
    float m_fresnelScale = 0.0f;
    bool m_materialOverridesPending = false;
    bool m_decorationMaterialOverridesPending = false;
    Ogre::ColourValue m_selfIllumination = Ogre::ColourValue::Black;
    DecorationMotionMap m_currMotions;
    DecorationMotionMap m_lastMotions;
    DecorationMotionMap m_waitMotions;
    Ogre::Vector3 m_lockFaceTarget{-1.0f, -1.0f, -1.0f};
    int m_boneMatricesPending = 0;
    Ogre::ColourValue m_diffuseColour{-1.0f, -1.0f, -1.0f, 1.0f};
    Ogre::ColourValue m_ambientColour{-1.0f, -1.0f, -1.0f, 1.0f};
    String m_name;
    bool m_hideHair = false;
};

} // namespace OrvelEngine
