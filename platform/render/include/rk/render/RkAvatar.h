#pragma once

#include <rk/os/Export.h>
#include <rk/render/RkAnimation.h>

#include <OgreColourValue.h>
#include <OgrePrerequisites.h>
#include <OgreQuaternion.h>
#include <OgreSharedPtr.h>
#include <OgreVector.h>

#include <map>
#include <memory>
#include <set>

class IRkAvatarOwner;
class RkEntity;

/// A skinned model: skins that share one skeleton instance, decorations (hung on link bones or
/// on the model's node) with animations of their own, material overrides, replaced textures,
/// and alpha and colour for this model only.
///
/// Made by its owner (or by CMeshMgr::CreateRkAvatar) and destroyed through
/// CMeshMgr::DestroyRkAvatar, which destroys every entity it made. Host thread only.
///
/// The model is drawn once it has a parent node (setParentNode); the pieces added before are
/// made then. A piece whose file is missing or damaged, or a skin whose skeleton does not fit,
/// leaves a log line and the model without that piece.
///
/// The clock of the animation runs whenever advanceAnimationTime is called, so the times that
/// motion events read move on; the skeleton is posed only when the model is visible and not
/// culled out.
class RK_EXPORT RkAvatar {
public:
    using EntityMap = std::map<int, RkEntity*>;

    /// `skeleton` may be empty: the first skin that has a skeleton then gives it.
    /// `owner` is borrowed and may be null.
    RkAvatar(Ogre::SkeletonPtr& skeleton, const Ogre::String& name, IRkAvatarOwner* owner);
    ~RkAvatar();
    RkAvatar(const RkAvatar&) = delete;
    RkAvatar& operator=(const RkAvatar&) = delete;

    /// Unique among live models, never -1.
    int GetID() const { return m_id; }
    IRkAvatarOwner* GetOwner() const { return m_owner; }
    const Ogre::String& getName() const { return m_name; }

    /// The node the model hangs on; entities are made in that node's scene manager.
    void setParentNode(Ogre::SceneNode* node);
    Ogre::SceneNode* getParentNode() const { return m_parentNode; }

    // Pieces. Each makes or updates the entity of its channel; the same file again keeps it.
    void _addSkin(int channel, const Ogre::String& file);
    /// `link` empty or unknown: the decoration hangs on the model's node, or, with `worldSpace`,
    /// follows only the node's position.
    void _addDecoration(int channel, const Ogre::String& file, const Ogre::String& link, bool worldSpace,
                        bool inheritRotate, bool inheritScale);
    void _addMaterialOverride(int channel, int subEntity, const Ogre::String& material);
    void _addDecorationMaterialOverride(int channel, int subEntity, const Ogre::String& material);
    /// Replaces the first texture of the skin's sub-entity `materialIndex`.
    void _addSkinTexture(int channel, const Ogre::String& file, int materialIndex);
    /// Replaces the first texture of every sub-entity of the decoration.
    void _addDecorationTexture(int channel, const Ogre::String& file);

    /// Channel to entity. A caller that destroys an entry's entity (CMeshMgr::DestroyEntity)
    /// erases the entry itself.
    EntityMap& getSkinEntityMap() { return m_skins; }
    EntityMap& getDecorationEntityMap() { return m_decorations; }
    void setDecoVisible(int channel, bool visible);

    // Looks.
    void setVisible(bool visible);
    bool getVisible() const { return m_visible; }
    /// 1 is opaque; below 1 the model blends.
    void setAlpha(float alpha);
    float getAlpha() const { return m_alpha; }
    /// Tints this model only: the colour scales its materials' own diffuse and ambient colours (white changes nothing).
    void setDiffuseColor(float r, float g, float b, float a);
    void SetCullOut(bool culled);
    bool IsCullOut() const { return m_cullOut; }
    void SetIsPlayer(bool player) { m_player = player; }
    bool IsPlayer() const { return m_player; }
    /// Light-factor override of this model: a factor and whether it is on.
    void SetFlashlightFactor(float factor, bool enabled);
    float GetFlashlightFactor() const { return m_flashlightFactor; }
    bool GetFlashlightEnabled() const { return m_flashlightEnabled; }

    // Skeleton and bones.
    bool hasSkeleton() const { return static_cast<bool>(m_skeleton); }
    const Ogre::SkeletonPtr& getSkeleton() const { return m_skeleton; }
    /// Asks the model to track a bone; `keepWhenLod` keeps it in the level-of-detail bone list.
    void addLinkBone(const Ogre::String& bone, bool keepWhenLod);
    bool hasLinkBone(const Ogre::String& bone) const;
    /// The bone's derived transform, in world space with `world`, else relative to the model's
    /// node. False for an unknown bone or a model without skeleton.
    bool getLinkBoneTransform(const Ogre::String& bone, Ogre::Vector3& position, Ogre::Quaternion& orientation,
                              Ogre::Vector3& scale, bool world) const;
    /// Centre (relative to the node, unscaled) and radius of the skins' bounds; false with no skin.
    bool GetBoundingSphere(Ogre::Vector3& centre, float& radius) const;

    // Animation. An animation missing from the skeleton is taken from the skeleton file of
    // its name (name + ".skl"), or from the source skeleton given to GetAnimation().
    RkAnimation* GetAnimation() { return &m_animation; }
    /// Plays `name` from `startTime` seconds; with `blend`, the previous one fades out over
    /// kCrossFadeSeconds. An unknown animation is logged and changes nothing.
    void transferAnimation(const Ogre::String& name, bool blend, bool loop, float startTime);
    /// Plays the animation `name` of skeleton file `file` on the decoration of `channel`.
    void transferDecorationAnimation(bool blend, const Ogre::String& name, const Ogre::String& file, int channel,
                                     const Ogre::String& link, bool loop);
    /// Moves the clocks by `dt` seconds; poses when `visible` and not culled out.
    void advanceAnimationTime(float dt, bool visible);
    /// Poses at the current times without moving the clocks, when `visible` and not culled out.
    void _updateAnimationState(bool visible);
    bool isAnimationEnded() const;
    float getAnimationLength() const;
    /// Seconds since the animation started, before and after the last step; not wrapped.
    float getAnimationPreTime() const;
    float getAnimationCurrTime() const;
    const Ogre::String& getAnimationName() const;
    bool getAnimationLoop() const;
    Ogre::AnimationStateSet* getSkinAnimationStateSet() const;
    Ogre::AnimationState* getCurrentAnimationState() const;

    // Level of detail and the flags by which the character manager thins out a crowd.
    /// LOD is allowed when every skin's model has more than one level.
    void _updateSkinLodSupport();
    /// The bones kept when the model draws at a lower level: the link bones asked to be kept.
    void _updateLodBoneList();
    const std::set<Ogre::String>& getLodBoneList() const { return m_lodBones; }
    /// Draws the skins at their lower level and sets the use-LOD flag.
    void OpenUseLod();
    void SetUseLod(bool use);
    bool IsUseLod() const { return m_useLod; }
    bool IsLodAllowed() const { return m_lodAllowed; }
    void SetAlwaysKeep(bool keep) { m_alwaysKeep = keep; }
    bool IsAlwaysKeep() const { return m_alwaysKeep; }
    void SetCastShadow(bool cast);
    bool IsCastShadow() const { return m_castShadow; }
    /// A pet whose flag is off is not drawn.
    void SetPetShown(bool shown);
    bool IsPetShown() const { return m_petShown; }

    static constexpr float kCrossFadeSeconds = 0.2f;

private:
    struct Decoration {
        Ogre::String file;
        Ogre::String link;
        bool worldSpace = false;
        bool inheritRotate = true;
        bool inheritScale = false;
    };

    struct DecorationClock {
        Ogre::String name;
        float time = 0;
        bool loop = true;
    };

    void makeAnchor();
    void realiseSkin(int channel, const Ogre::String& file);
    void realiseDecoration(int channel, const Decoration& decoration);
    void attachDecoration(RkEntity& entity, const Decoration& decoration);
    void detachEntity(RkEntity& entity);
    void applyLooks();
    /// Gives the skin the detail levels of the use-LOD flag as it stands.
    void applyLodLevel(RkEntity& entity) const;
    void updateDrawn();
    void followWorldSpaceDecorations();
    void pose();

    const int m_id;
    Ogre::String m_name;
    IRkAvatarOwner* m_owner;
    Ogre::ColourValue m_diffuse = Ogre::ColourValue::White;
    Ogre::SceneNode* m_parentNode = nullptr;
    Ogre::MeshPtr m_anchorMesh; ///< holds the skeleton instance that the skins share

    std::map<int, Ogre::String> m_skinFiles;
    std::map<int, Decoration> m_decorationSpecs;
    std::set<Ogre::String> m_linkBones;
    std::set<Ogre::String> m_keptLinkBones;
    std::set<Ogre::String> m_lodBones;

    // The entities that a change of the drawn flags walks and the clocks and skeleton that every frame reads, next
    // to those flags.
    Ogre::Entity* m_anchor = nullptr;
    EntityMap m_skins;
    EntityMap m_decorations;
    std::map<int, DecorationClock> m_decorationClocks;
    Ogre::SkeletonPtr m_skeleton;
    bool m_hasDiffuse = false;
    float m_alpha = 1.0f;
    bool m_visible = true;
    bool m_cullOut = false;
    bool m_player = false;
    float m_flashlightFactor = 1.0f;
    bool m_flashlightEnabled = false;
    bool m_lodAllowed = false;
    bool m_useLod = false;
    bool m_alwaysKeep = false;
    bool m_castShadow = true;
    bool m_petShown = true;
    /// Carries world-space decorations; every frame asks whether there is one, next to the flags.
    Ogre::SceneNode* m_worldNode = nullptr;
    // Read every frame with the flags above: kept in the model itself, next to them.
    RkAnimation m_animation{*this};

    friend class RkAnimation;
};
