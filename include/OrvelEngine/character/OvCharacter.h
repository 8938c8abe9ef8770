#pragma once
// A game actor standing in a scene: the avatar it owns and moves, its kind, equipment, motion, facing, scale,
// slips, fades and colour changes.

#include "OrvelEngine/character/OvCharacterType.h"

#include <OgreBlendMode.h>
#include <OgreColourValue.h>
#include <OgreMath.h>
#include <OgreMemoryAllocatorConfig.h>
#include <OgreVector.h>

#include <map>
#include <memory>
#include <vector>

class RkAvatar;

namespace OrvelEngine {

class OvAvatar;
class OvAvatarAppearance;
class OvCharacterMotionEvent;
class OvMotionEvent;
class OvScene;
class OvStripEffect;
struct OvCharacterDesc;

/// One weapon trail of a worn equipment: which look it has, which two link points it runs between and its ribbon
/// (owned; the character's table moves trails, never copies them).
struct OV_EXPORT OvSlashInstance {
    unsigned int slashId = 0;
    unsigned int channel = 0;
    unsigned int equipId = 0;
    /// Index of its trail record in the equipment descriptor.
    unsigned int tagIndex = 0;
    /// 1 for a skin's trail, 0 for a decoration's.
    unsigned int skinTrail = 0;
    String linkName1;
    String linkName2;
    /// Seconds since the last sample.
    float sampleTimer = 0.0f;
    /// Set by slash motion events.
    bool visible = false;
    std::unique_ptr<OvStripEffect> strip;
};

/// A player, other player, NPC, monster or pet. It owns one avatar (made by its scene and destroyed through it)
/// and carries the avatar's node on its move control node, which hangs under the scene's root: the control
/// node's transform is the character's world transform. After every move the avatar node is marked out of date, so
/// that its derived transform, read through Ogre, follows the move; it is worked out when first read.
///
/// Made by OvCharacterManager::createChar (through the host's factory or plainly) and released by the manager;
/// a host subclass may override any virtual operation. Destroying a character after its scene is safe: the
/// avatar is then gone and is left alone. Host thread only. Not copyable: it owns its avatar.
///
/// Angles are radians; a facing θ turns the control node by π/2 − θ about world Y, so θ = 0 faces +x and
/// θ = π/2 faces +z. Times are seconds, speeds units per second.
///
/// Aligned to a cache line, so that what every frame reads (its leading fields) spans four lines and not five.
class OV_EXPORT __attribute__((aligned(64))) OvCharacter : public Ogre::SceneObjAllocatedObject {
public:
    using EquipMap = std::map<unsigned int, unsigned int>;
    using SlashMap = std::map<unsigned int, OvSlashInstance>;
    using SlipPath = std::map<float, Ogre::Vector3>;

    /// Trail keys: channel × kSlashKeyChannelFactor + tag index.
    static constexpr unsigned int kSlashKeyChannelFactor = 10000;
    static constexpr float kDefaultMoveSpeed = 4.0f;
    /// Fade states.
    static constexpr int kFadeNone = 0;
    static constexpr int kFadingOut = 1;
    static constexpr int kFadingIn = 2;
    /// Transparent until a fade-in event starts a fade.
    static constexpr int kFadeHeldInvisible = 3;
    /// Light factor a flash starts from.
    static constexpr float kFlashStartLight = 5.0f;

    /// `avatar` may be null (the character then waits for changeAvatar); otherwise the character owns it, becomes
    /// its owner and takes its node under the move control node where the node stood. The descriptor is the
    /// manager's record for `descId`, or null.
    OvCharacter(unsigned int id, int descId, OvAvatar* avatar);
    /// Deletes the avatar through its scene while that avatar is still alive.
    virtual ~OvCharacter();
    OvCharacter(const OvCharacter&) = delete;
    OvCharacter& operator=(const OvCharacter&) = delete;

    // Overridable operations, in the order the host knows them.

    /// Deletes this character.
    virtual void release();
    /// The slip; with a descriptor id other than 0 also fades, flash, timed visibility, colour change, rise
    /// and turning; then the walk. Fires no motion events (the manager's checkEvent does).
    virtual void updateFrame(float dt);
    /// The wrapper's current appearance becomes a copy of its default one; nothing is re-applied. Needs an avatar.
    virtual void resetAppearance();
    virtual void updateAppearance();
    virtual void updateAutoPlayer();
    /// Copies the wrapper's current appearance into `out`; the other two are left as passed. Needs an avatar.
    virtual void getFinalAppearance(OvAvatarAppearance& out, OvCharacterDesc*& desc, Ogre::ColourValue& colour);
    /// The stored appearance of the kind's avatar name; nothing without descriptor or when there is none.
    virtual void addAppearanceId(int appearanceId, bool apply);
    virtual void removeAppearanceId(int appearanceId, bool apply);
    /// Wears the equipment on `part` and records it (also when its look is missing). Nothing when the part
    /// already wears that id, or without descriptor or avatar, or (but for the wing part) without equipment
    /// descriptor.
    virtual void addEquip(unsigned int equipId, eEquipPart part, bool apply);
    /// The first default equipment of the kind's tag points, by ascending tag point Id.
    virtual void addDefaultEquip();
    virtual void removeEquip(eEquipPart part, bool apply);
    virtual void removeAllEquips(bool apply);
    /// Destroys the trails, re-adds each worn equipment (which keeps what is already worn) and re-applies.
    virtual void refreshEquip();
    /// Recreates the trails of every worn equipment.
    virtual void refreshSlash();
    /// Hands the motion events that the animation passed since the last frame to the manager's listener.
    virtual void checkMotionEvent(float dt);
    virtual void triggerMotionEvent(int event);
    virtual bool hasMotionEvent(int event);
    virtual void setVisible(bool visible);
    /// False without avatar.
    virtual bool getVisible();
    /// Deletes the avatar through its scene, destroys the trails and forgets the equipment.
    virtual void destroyAvatar();
    /// Takes `avatar` (owned from now on; null for none) as destroyAvatar left the character, looks the kind up
    /// again, keeps the equipment map and puts on the default equipment. The old avatar is the caller's.
    virtual void changeAvatar(int descId, OvAvatar* avatar);
    /// Plays a motion of the kind's avatar, looping with `loop`, blended in from the last one for the player's own
    /// character; with `sameSkip` a motion already playing is left alone. True, doing nothing, without avatar or
    /// skins; false without descriptor or motion.
    virtual bool setMotion(unsigned int motionId, bool loop, bool unused1, bool unused2, bool sameSkip);
    // A host call given a number outside its meaning (a place beyond the world, an angle beyond a hundred turns, a
    // scale of vanishing or huge magnitude, a time that is not a duration, anything not finite) does nothing.

    /// Walks towards `target` (its height is ignored) at the move speed.
    virtual void moveTo(const Ogre::Vector3& target, bool unused);
    /// One walking step; returns whether the character has arrived.
    virtual bool updateMovement(float dt);
    /// Turns towards the target facing, a full turn in 0.2 s, the shorter way; follows the ground for kinds that
    /// ask it.
    virtual void updateFaceDirection(float dt);
    virtual void faceTo(const Ogre::Vector3& target, bool immediate);
    /// Angles beyond a full turn are reduced; negative ones are brought into [0, 2π) at 0.01 rad precision.
    virtual void setFaceDirection(Ogre::Radian angle, bool immediate, bool force, bool ignoreNever);
    /// With `stop` the character counts as arrived.
    virtual void setPosition(const Ogre::Vector3& position, bool stop);
    virtual void setScale(float scale);
    virtual void startScale(float delta, bool immediate);
    virtual void updateScaleState(float dt);
    /// (Bounds height + bounds offset height) × scale; 0 without descriptor.
    virtual float getHeadOffset();
    virtual bool isInWater();
    virtual void onHit();
    virtual void onTeleportPos();
    virtual void onCastOut(float lengthFrames);
    virtual void SetIsAttacked(bool attacked);
    virtual bool GetIsAttacked();
    virtual void SetIdEffectByAttacked(unsigned long effectId);
    virtual unsigned long GetIdEffectByAttacked();
    virtual void _bindNamepadBone(eCharType type);
    /// Turns towards the slip target; with an animation name also slides there over `duration`.
    virtual void startSlip(float duration, const String& animationName);
    /// Ends a slip on the slip target.
    virtual void stopSlip();
    /// Ends a slip where the character stands.
    virtual void ForceSlip();
    virtual void _onStartSlip();
    virtual void _onStopSlip();
    virtual void _fixPathPotint(Ogre::Vector3& point);
    /// Intermediate points of a linear slip; the base adds none.
    virtual void _getFixedSlipPathPoints(Ogre::Vector3 from, Ogre::Vector3 to, std::vector<Ogre::Vector3>& points);
    virtual void _onKeyVisibleFinish();
    virtual void _updateFadeState(float dt);
    virtual void _updateFlashlightState(float dt);
    virtual bool IsOvCharType();

    // Identity and kind.

    unsigned int getObjID() const { return m_objId; }
    unsigned int getDescId() const { return m_descId; }
    /// A spare copy of the descriptor id for the host; the engine never reads it.
    unsigned int getDescIdBuffer() const { return m_descIdBuffer; }
    void setDescIdBuffer(unsigned int descId) { m_descIdBuffer = descId; }
    /// Null when the manager has no record for the descriptor id.
    const OvCharacterDesc* getDesc() const { return m_desc; }
    /// Looks the descriptor up again (null when the manager has none).
    void reloadDesc();
    /// Null between destroyAvatar and changeAvatar, and once the scene has deleted the avatar.
    OvAvatar* getAvatar() const { return liveAvatar(); }
    eCharType getCharType() const { return m_charType; }
    /// Also marks the renderer's model as a player's for types 0 and 1.
    void setCharType(eCharType type);
    /// The avatar's object name followed by "_Animation"; kept for the host.
    const String& getAnimationName() const { return m_animationName; }

    // Placement (movement source).

    /// The world position: the control node's derived position.
    const Ogre::Vector3& getPosition() const;
    /// Null only for a character made without avatar.
    Ogre::SceneNode* getMoveControlNode() { return m_moveNode.get(); }
    float getMoveSpeed() const { return m_moveSpeed; }
    /// World units a second; 0 stands still.
    void setMoveSpeed(float speed);
    bool isArrived() const { return m_arrived; }
    void setArrived(bool arrived) { m_arrived = arrived; }
    const Ogre::Vector3& getTargetPosition() const { return m_targetPosition; }
    Ogre::Radian getFaceDirection() const { return m_faceDirection; }
    Ogre::Radian getCurFaceDirection() const { return m_curFaceDirection; }
    float getScale() const { return m_scale; }
    float getScaleEnd() const { return m_scaleEnd; }
    void setMoveOnWater(bool onWater) { m_moveOnWater = onWater; }
    bool getMoveOnWater() const { return m_moveOnWater; }
    /// In the air the walk keeps the height instead of following the ground.
    void setAirState(bool inAir) { m_airState = inAir; }
    bool getAirState() const { return m_airState; }

    // Slips (slip source).

    /// Nothing when the two points are no more than 0.01 apart.
    void startLinearSlip(float duration, const Ogre::Vector3& from, const Ogre::Vector3& to);
    /// A thrown arc from `from` to `to` at a horizontal `speed` slowing from 1.8 to 0.2 times it, with `gravity`;
    /// played against the avatar's animation time. Nothing for a vertical throw, or a speed that is not above 0, so
    /// small that the throw would never end or faster than the whole world in ten seconds.
    void startParabolaSlip(float speed, const Ogre::Vector3& from, const Ogre::Vector3& to, float gravity);
    /// Slides from here to the slip target over `duration`; needs at least two points, which are not kept.
    void startSlip(float duration, const std::vector<Ogre::Vector3>& points);
    void updateSlipAnimateState(float dt);
    /// The slip path's position at animation time `t`; zero outside the path.
    Ogre::Vector3 _getSlipPosByCurrTime(float t) const;
    void setSlipTargetPos(Ogre::Vector3 position);
    Ogre::Vector3 getSlipTargetPos() const { return m_slipTarget; }
    const SlipPath& getSlipPath() const { return m_slipPath; }
    float getSlipLeftTime() const { return m_slipTimeLeft; }
    /// Stored for the host.
    void enableParabolaSlip(bool enabled) { m_parabolaSlipEnabled = enabled; }
    bool isParabolaSlipEnabled() const { return m_parabolaSlipEnabled; }

    // Equipment (equipment source).

    const EquipMap& _getMapEquip() const { return m_equips; }
    /// Replaces the map; nothing is applied to the avatar.
    void _setMapEquip(const EquipMap& equips) { m_equips = equips; }
    /// Wears every equipment of `other`, by ascending part; nothing for null.
    void _copyFromMapEquip(OvCharacter* other);
    /// Plays each worn equipment's decoration animation for the motion.
    void _dispatchEquipMotion(unsigned int motionId);
    /// Fixed weapon idles of two avatar kinds; the index is not used.
    void setEquipMotionByIndex(const int& index, const OvAvatarAppearance& appearance, const bool& loop);

    // Motions and looks (motions and looks sources).

    /// -1 before the first motion.
    int getMotionId() const { return m_motionId; }
    bool isMotionBlending() const { return false; }
    /// `speed` in alpha per second (negative), towards `finalAlpha` after `duration`.
    void setFadeOut(float speed, float finalAlpha, float duration, bool resetOnMotion);
    void setFadeIn(float speed, float initialAlpha, float duration, bool resetOnMotion);
    /// No fade; the avatar takes the kind's full alpha.
    void resetFadeState();
    /// One of the kFade states.
    int getFadeState() const { return m_fadeState; }
    float getFadeLeftTime() const { return m_fadeTimeLeft; }
    float getFadeAlpha() const { return m_fadeAlpha; }
    /// Stored for the host.
    void setFadeFinalReshow(bool reshow) { m_fadeFinalReshow = reshow; }
    bool getFadeFinalReshow() const { return m_fadeFinalReshow; }
    /// A flash of light decaying by `decay` a second from kFlashStartLight for `duration`.
    void setFlashlight(float decay, float duration);
    float getFlashLight() const { return m_flashLight; }
    /// With `visible` shows the character now and calls _onKeyVisibleFinish after `time`; without, hides it
    /// after `time`. Times below 0.01 do nothing.
    void setKeyVisible(float time, bool visible);
    void enableTrendColor(bool enabled, const Ogre::ColourValue& colour, float time);
    void getTrendColor(bool& enabled, Ogre::ColourValue& colour, float& time);
    void setSkinCustomColor(const Ogre::ColourValue& colour);
    void enableSmear(bool enabled);
    /// Frames per second, truncated to a whole number.
    void setAnimationFps(float fps);
    float getAnimationFps() const;
    void setAnimationFrozen(bool frozen);
    bool isAnimationFrozen() const;
    /// True while a colour change runs.
    bool isChangingColor() const { return m_colorChangeTimeLeft > kColorChangeEnd; }

    // Weapon trails (trails source).

    /// Creates or re-targets the trail `key`; nothing for slash id 0 or one the manager has no look for.
    void resetSlash(unsigned int key, unsigned int slashId, const String& link1, const String& link2,
                    unsigned int tagIndex, unsigned int channel, unsigned int equipId, unsigned int skinTrail);
    void destroySlash(unsigned int key);
    void destroyAllSlashes();
    const SlashMap& getSlashes() const { return m_slashes; }
    /// Every trail takes the look `slashId`.
    void overrideSlash(unsigned int slashId);
    /// The visible flag of the trails on `channel`, or of all with -1.
    void setSlashVisible(int channel, bool visible);
    void hideSlash();
    bool checkSlashVisible();
    void enableSlashDistort(bool enabled) { m_slashDistort = enabled; }
    bool isSlashDistortEnabled() const { return m_slashDistort; }
    /// Stored for the host.
    void setAlwaysUpdateSlash(bool always) { m_alwaysUpdateSlash = always; }
    /// Samples the trails' link points 30 times a second while they show. Trails show only for an avatar with the
    /// external-render flag whose current motion has slash events: the host then answers the link points through
    /// the manager's render-engine notifier and dresses each ribbon (OvStripEffect::getManualObjSlash). Within 30
    /// units of the default camera only, and only while the camera sees the character.
    void updateSlashes(float dt);

    /// Squared distance to the player's position, written by the manager's render sort.
    float getRenderDistanceKey() const { return m_renderDistanceKey; }
    void setRenderDistanceKey(float key) { m_renderDistanceKey = key; }

    // Operations that change nothing here.
    void setSmearOption(Ogre::ColourValue colour, float fadeOutTime, float initAlpha, Ogre::SceneBlendType blend,
                        const Ogre::Vector3& scaleFactor);

protected:
    /// The two link nodes of a trail in its decoration group; entries whose name is empty are left as passed.
    void _findSlashLinkNode(OvSlashInstance& trail, unsigned int channel, Ogre::SceneNode** nodes);
    /// World positions of a trail's two link points; (0, 0, 0) for a point that does not resolve.
    void _findSlashLinkNodeWorldPos(OvSlashInstance& trail, unsigned int channel, Ogre::Vector3& p1, Ogre::Vector3& p2);
    /// A vertical jump: up at `initialSpeed` against `gravityUp`, down with `gravityDown`, from the ground here.
    void StartRise(float initialSpeed, float gravityUp, float gravityDown);
    void _updateRiseState(float dt);
    /// Pitch and roll that lay the kind's bounds on the terrain; left as passed without avatar or descriptor.
    void _calcQuaternionByTerrain(Ogre::Radian& pitch, Ogre::Radian& roll);
    void _updateKeyVisible(float dt);
    /// The avatar's diffuse modifier runs from `from` to `to` over `duration`; 0 or less applies `to` at once.
    void StartChangeColor(float duration, const Ogre::ColourValue& from, const Ogre::ColourValue& to);
    void _updateDiffuseColor(float dt);
    void _removeEquip(unsigned int equipId, bool apply);

private:
    friend class OvCharacterManager;

    /// Below this many seconds left a colour change has ended.
    static constexpr float kColorChangeEnd = 0.00001f;

    /// The avatar while it is alive: null after its scene deleted it.
    OvAvatar* liveAvatar() const;
    /// The live avatar's model, without going through the avatar and its wrapper, which hold it for their life.
    RkAvatar* liveModel() const;
    /// Whether the avatar registry lists the avatar as alive.
    bool registeredAlive() const;
    /// Whether the avatar's node hangs on the control node.
    bool carriesAvatarNode() const;
    /// Takes the avatar's node under the control node where it stood, and the trail anchor where it hung.
    void adoptAvatar(OvAvatar* avatar);
    /// Deletes the avatar through its scene when it is still alive, and forgets it.
    void deleteAvatar();
    /// Places the control node; the derived transforms below it follow when next read.
    void placeNode(const Ogre::Vector3& position);
    void orientNode(const Ogre::Quaternion& orientation);
    /// Marks the avatar node's derived transform out of date after a change of the control node's.
    void refreshCarried();
    /// Brings the control node's derived transform up to date where it is not.
    void bringCarriedUpToDate();
    void orientByFacing();
    /// The live avatar's scene, or null.
    OvScene* sceneOfAvatar() const;
    /// Whether the avatar's scene plays a cut-scene.
    bool inCutScene() const;
    /// 0 without a scene.
    float terrainHeight(float x, float z) const;
    float waterHeight(float x, float z) const;
    /// Creates (or, without `create`, destroys) the trails of one equipment's look: one for each trail record,
    /// on each decoration of a look without skins or each skin of a look without decorations.
    void forEachEquipTrail(unsigned int equipId, const OvAvatarAppearance& look, bool create);
    /// The equipment descriptor's look under the kind's avatar name; false when either is missing.
    bool queryEquipLook(unsigned int equipId, OvAvatarAppearance& look, unsigned int* appearanceId);
    /// The motion events of the kind for the current motion, or null.
    OvMotionEvent* currentMotionEvents() const;

    // What every frame reads stands together, ahead of the rest, in the object's first four cache lines: the
    // pointers it follows, the guards of each per-frame step, the walk and the two tables whose emptiness it checks.
    float m_renderDistanceKey = 0.0f;
    eCharType m_charType = CharTypeDefault;
    unsigned int m_descId;
    int m_motionId = -1;
    const OvCharacterDesc* m_desc = nullptr;
    OvAvatar* m_avatar = nullptr;
    /// The avatar's node, used only while it hangs on the control node: then the avatar lives.
    Ogre::Node* m_avatarNode = nullptr;
    /// The live avatar's scene, kept so that a frame reads it without the avatar.
    OvScene* m_avatarScene = nullptr;
    /// Owned here and hung under the scene's root, so that stock Ogre draws and updates it.
    std::unique_ptr<Ogre::SceneNode> m_moveNode;
    /// The avatar's model, made and destroyed with the avatar: read only while the avatar lives.
    RkAvatar* m_model = nullptr;
    /// The avatar's id in the avatar registry, to tell whether its scene has deleted it.
    int m_avatarCountId = 0;
    float m_moveSpeed = kDefaultMoveSpeed;
    float m_slipTimeLeft = 0.0f;
    float m_fadeTimeLeft = 0.0f;
    int m_fadeState = 0;
    float m_flashTimeLeft = 0.0f;
    float m_keyVisibleTime = 0.0f;
    float m_colorChangeTimeLeft = 0.0f;
    float m_riseSpeed = 0.0f;
    float m_riseGravityUp = 0.0f;
    float m_riseGravityDown = 0.0f;
    Ogre::Radian m_faceDirection{Ogre::Math::HALF_PI};
    Ogre::Radian m_curFaceDirection{Ogre::Math::HALF_PI};
    Ogre::Vector3 m_targetPosition = Ogre::Vector3::ZERO;
    bool m_airState = false;
    bool m_moveOnWater = false;
    bool m_arrived = true;
    Ogre::Vector3 m_moveDirection = Ogre::Vector3::ZERO;
    SlashMap m_slashes;
    SlipPath m_slipPath;

    unsigned int m_objId;
    unsigned int m_descIdBuffer;
    float m_scale = 1.0f;
    float m_scaleEnd = 1.0f;
    EquipMap m_equips;
    bool m_isAttacked = false;
    String m_animationName;
    Ogre::Vector3 m_slipTarget = Ogre::Vector3::ZERO;
    Ogre::Vector3 m_slipStart = Ogre::Vector3::ZERO;
    float m_slipDuration = 0.0f;
    float m_slipElapsed = 0.0f;
    bool m_parabolaSlipEnabled = false;
    float m_fadeSpeed = 0.0f;
    float m_fadeAlpha = 1.0f;
    float m_fadeFinalAlpha = 0.0f;
    bool m_fadeFinalReshow = false;
    bool m_fadeResetOnMotion = false;
    float m_flashLight = kFlashStartLight;
    float m_flashDecay = 0.0f;
    bool m_keyVisible = true;
    float m_keyVisibleElapsed = 0.0f;
    /// Hung where the avatar's node hung; parent of the weapon-trail ribbons.
    std::unique_ptr<Ogre::SceneNode> m_trailAnchorNode;
    bool m_slashDistort = false;
    bool m_alwaysUpdateSlash = false;
    Ogre::ColourValue m_colorChangeBase = Ogre::ColourValue::White;
    Ogre::ColourValue m_colorChangeRate = Ogre::ColourValue::White;
    float m_riseTimeUp = 0.0f;
    float m_riseTimeDown = 0.0f;
    float m_riseBaseHeight = 0.0f;
    unsigned long m_effectIdByAttacked = 0xFFFFFFFFul;
    /// Reused for event queries, so that a frame allocates nothing.
    std::vector<OvCharacterMotionEvent*> m_eventScratch;
    /// Expires with the character: a listener may destroy it while its events fire.
    std::shared_ptr<const bool> m_lifeToken = std::make_shared<const bool>(true);
};

} // namespace OrvelEngine
