#pragma once
// The interface of the effect library: particle effects made from template files, pooled, moved and ended by one
// manager. The engine loads the library by name and enters it through CreateEffectManager; nothing here is linked.

#include <OgrePrerequisites.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <cstddef>

/// The renderer's material and effect texture, as the library hands them on.
struct SMaterial;
class CTexture;

namespace OrvelEffect {

using String = Ogre::String;

/// What an effect is for. The kind decides which counters count it, which switches show it and which limits apply.
enum EEffectType {
    ET_SCENE = 0,
    /// A skill effect between characters.
    ET_CHARACTER = 1,
    /// An effect an avatar wears, in the main scene.
    ET_EQUIP = 2,
    ET_UI = 3,
    /// An effect an avatar wears outside the main scene (a preview).
    ET_EQUIP_ELSEWHERE = 4,
    /// For GetById: any kind.
    ET_ANY = 5
};

/// The transform of one effect: a scene node of the library's own, hung under the effect's bind node (or the
/// character node, or the scene's root). Positions are relative to that parent.
class IEffectNode {
public:
    virtual ~IEffectNode() = default;
    /// The effect's own visibility; the manager's switches may still hide it.
    virtual void SetVisible(bool visible) = 0;
    /// The node's name, unique in the scene manager; an effect taken again from the pool keeps it.
    virtual String GetName() const = 0;
    /// The node's place, turn and size. A value outside its meaning (rk/os/ValueBounds.h: a position, a rotation
    /// of some length, angles, a scale) changes nothing.
    virtual void SetPosition(const Ogre::Vector3& position) = 0;
    virtual Ogre::Vector3 GetPosition() const = 0;
    virtual void SetOrientation(const Ogre::Quaternion& orientation) = 0;
    /// Degrees: pitch about x, yaw about y, roll about z, applied yaw first. `relative` adds the turn to the
    /// current orientation; otherwise it replaces it.
    virtual void SetRotation(const Ogre::Vector3& degrees, bool relative) = 0;
    virtual void SetScale(const Ogre::Vector3& scale) = 0;
    virtual Ogre::Vector3 GetScale() const = 0;
    /// On: particles already emitted stay where they were emitted, so a moving effect leaves a trail. Off (the
    /// default): they move with the node.
    virtual void SetTrackMode(bool track) = 0;
    /// The node's position in the world, up to date with its parents.
    virtual Ogre::Vector3 GetWorldPosition() const = 0;
};

/// What an element of an effect is.
enum EEffectElementType { EET_PARTICLE_SYSTEM = 0 };

/// One technique of a particle system: how many of its particles are drawn. Over Ogre's particle quota; each
/// particle system of this library is one technique.
class IParticleTechnique {
public:
    virtual ~IParticleTechnique() = default;
    /// Sets the quota; the quota it had before becomes the old quota.
    virtual void setVisualParticleQuota2(unsigned int quota) = 0;
    virtual unsigned int getVisualParticleQuota() const = 0;
    /// The quota before the last setVisualParticleQuota2; until the first one, the particle template's own. An
    /// effect taken again from the pool keeps the quotas its last holder left.
    virtual unsigned int getVisualParticleQuota_Old() const = 0;
};

/// The particle system an element draws.
class IParticleSystemInstance {
public:
    virtual ~IParticleSystemInstance() = default;
    virtual std::size_t GetTechniqueCount() const = 0;
    /// Null past the count.
    virtual IParticleTechnique* GetTechnique(std::size_t index) = 0;
};

/// One of the parts an effect is made of: a "system" line of its template.
class IEffectElement {
public:
    virtual ~IEffectElement() = default;
    virtual EEffectElementType GetType() const = 0;
    /// The particle system drawn for a particle element; null for none.
    virtual IParticleSystemInstance* GetRenderInstance() = 0;
};

/// Where an effect that follows a link bone finds it: implemented by the owner of a skinned model.
class IEffectBoneSource {
public:
    virtual ~IEffectBoneSource() = default;
    /// The bone's world transform; false when the model has no such bone (the effect then stays where it is).
    virtual bool GetBoneWorldTransform(const String& bone, Ogre::Vector3& position, Ogre::Quaternion& orientation,
                                       Ogre::Vector3& scale) = 0;
};

/// One effect. Owned by the manager: a holder keeps its id and asks GetById again, since a removed effect goes
/// back to the pool and comes out later as another holder's effect with a new id.
class IEffect {
public:
    virtual ~IEffect() = default;
    /// False once the effect has ended: its life time ran out or it was deactivated, and its particles are gone
    /// (or its linger time is over).
    virtual bool IsAlive() const = 0;
    /// False ends the effect: emitters stop and the particles die out over the linger time. True on an ending
    /// effect emits again.
    virtual void SetActive(bool active) = 0;
    /// Hangs the effect's node under `node`; null hangs it under the character node (skill effects) or the root.
    virtual void SetBindNode(Ogre::SceneNode* node) = 0;
    /// Never null.
    virtual IEffectNode* GetEffectNode() = 0;
    /// True: the library frees the effect by itself once it has ended. False (the default): the effect stays,
    /// not alive, until it is removed.
    virtual void SetSceneEffect(bool freeWhenEnded) = 0;
    /// True pauses the effect: its particles freeze and its life time stands still. False lets it run.
    virtual void Stop(bool stopped) = 0;
    /// Whether the template marks the effect as a hit on its target.
    virtual bool IsAttackEffect() const = 0;
    /// Object id of the character the effect is bound to; 0xFFFFFFFF (the default) for none.
    virtual unsigned int GetBindCharacterId() const = 0;
    virtual void SetBindCharacterId(unsigned int objectId) = 0;
    /// Unique over the life of the manager; never reused, also not when the effect comes out of the pool again.
    virtual unsigned long GetId() const = 0;
    virtual EEffectType GetType() const = 0;
    /// The name the effect was created with.
    virtual const String& GetTemplateName() const = 0;
    /// Keeps the effect's node on a bone of `source` (borrowed: clear it before the source goes) each Update,
    /// taking the bone's turn and scale when asked. A null source or an empty bone name stops following.
    virtual void SetLinkBone(IEffectBoneSource* source, const String& bone, bool inheritRotation,
                             bool inheritScale) = 0;
    /// A forced effect is exempt from the limits and the level of detail.
    virtual void SetForced(bool forced) = 0;
    /// Turns the effect's node each Update so that its z axis points at a bone of `source` (borrowed: clear it
    /// before the source goes), after any link bone has placed it. A null source or an empty name stops turning;
    /// so does a new start from the pool.
    virtual void SetHeadToBone(IEffectBoneSource* source, const String& bone) = 0;
    /// The elements, in the order of the template's lines; valid as long as the effect.
    virtual std::size_t GetElementCount() const = 0;
    /// Null past the count.
    virtual IEffectElement* GetElement(std::size_t index) = 0;
};

/// Heights of the ground under an effect, for templates that keep their effect on the ground or the water.
class ITerrainHeightGetter {
public:
    virtual ~ITerrainHeightGetter() = default;
    virtual float GetTerrainHeight(float x, float z) const = 0;
    virtual float GetTerrainAndWaterHeight(float x, float z) const = 0;
    /// Width of one walk-grid cell in world units.
    virtual float GetGridSize() const = 0;
};

/// The materials that effect scripts define, for geometry drawn with them (decals, route marks).
///
/// Scripts are files "*.efxm" in Ogre's resource groups (any group); lines of words, "#" starts a comment:
///   material <name> [<texture name>]   a material drawn with that effect texture, or with none
/// A name defined twice keeps its first line.
class IEffectScriptLoader {
public:
    virtual ~IEffectScriptLoader() = default;
    /// The material of that name: its name and the index of its effect texture, or -1 while that texture has not
    /// been added to the manager (IEffectManager::addEffectTexture) or the material names none. A name no script
    /// defines gives itself with -1. Scripts added to the resource groups since the last call are read first.
    virtual SMaterial GetMaterial(const String& name) = 0;
};

/// Creates, advances, pools and removes the effects of one scene manager at a time. Made by CreateEffectManager,
/// deleted by its owner (which frees every effect). Host thread only.
///
/// Templates are files "<template name>.efx2" in Ogre's resource groups (any group); each names the Ogre particle
/// system templates the effect is made of and its life time. A template is read once and kept.
class IEffectManager {
public:
    /// Frees every effect, live and pooled.
    virtual ~IEffectManager() = default;
    /// Advances every live effect by `dt` seconds: life times, bone following and turning, ground snapping, ending,
    /// freeing ended effects marked so, the level of detail.
    virtual void Update(float dt) = 0;
    /// A new effect, taken from the pool when one of that template is free. Null without a scene manager, when
    /// the manager is disabled, when the template cannot be made, or when a limit refuses it. Flags: `unlimited`
    /// exempts the effect from the limits; `sourceIsPlayer`, `targetIsPlayer` and `playerOwned` mark it as the
    /// player's, which exempts it from the limits and the level of detail; `important` keeps it out of the level
    /// of detail; `unused` is not read.
    virtual IEffect* CreateEffect(const String& templateName, EEffectType type, bool unlimited, bool sourceIsPlayer,
                                  bool targetIsPlayer, bool important, bool unused, bool playerOwned) = 0;
    /// Ends and pools the effect at once. Nothing for null or for an effect that is not live here.
    virtual void RemoveEffect(IEffect* effect) = 0;
    /// Pools every live effect.
    virtual void RemoveAll() = 0;
    /// The scene manager new effects are made in. A change, to null too, first frees every effect made in the
    /// old one. When the scene manager is destroyed, the manager frees its effects and forgets it by itself.
    virtual void SetSceneManager(Ogre::SceneManager* sceneManager) = 0;
    /// Frees every effect, live and pooled, and forgets the templates and scripts read.
    virtual void Clear() = 0;
    /// Disabled, CreateEffect gives null; live effects run on.
    virtual void Enable(bool enable) = 0;
    /// Borrowed; null for none (then heights are 0).
    virtual void SetTerrainHeightGetter(ITerrainHeightGetter* getter) = 0;
    /// Frees every effect, live and pooled: they belong to the scene that goes.
    virtual void OnSceneChange() = 0;
    /// Frees every live effect at once, without pooling it.
    virtual void ForceClearActiveEffects() = 0;
    /// Shows or hides every effect.
    virtual void SetVisible(bool visible) = 0;
    /// Frees the pooled effects.
    virtual void ClearPool() = 0;
    /// Off while a pass must not draw effects (a reflection).
    virtual void SetRenderEnable(bool enable) = 0;
    /// On: effects advance at most 30 times a second; shorter steps add up until they reach 1/30 s.
    virtual void SetLFrameLimit(bool limit) = 0;
    /// Shows or hides the scene effects (ET_SCENE).
    virtual void SetSceneEnable(bool enable) = 0;
    /// The node skill effects without a bind node hang under; null for the root.
    virtual void SetCharacterNode(Ogre::SceneNode* node) = 0;
    /// The live effect of that id whose kind is `type` (ET_ANY: any kind); null when none.
    virtual IEffect* GetById(unsigned long id, int type) const = 0;
    /// Live effects by kind: ET_SCENE; ET_CHARACTER; ET_EQUIP and ET_EQUIP_ELSEWHERE.
    virtual int GetActiveSceneEffectCount() const = 0;
    virtual int GetActiveCharacterEffectCount() const = 0;
    virtual int GetActiveEquipEffectCount() const = 0;
    /// Effects waiting in the pool.
    virtual int GetFreeEffectListTotalCount() const = 0;
    /// The switch that asks the library's users to log what they do with effects.
    virtual void SetPrintEffectInfo(bool print) = 0;
    virtual bool IsPrintEffectInfo() const = 0;
    /// Where the level of detail measures from.
    virtual void SetMainPlayerPos(const Ogre::Vector3& position) = 0;
    /// Of the skill effects that are not the player's, only this many nearest the player are drawn; 0 or less:
    /// all.
    virtual void SetCharLodNum(int count) = 0;
    /// At most this many skill effects that are not the player's live at once; less than 0: no limit.
    virtual void SetSkillEffectMaxNum(int count) = 0;
    /// Creations allowed in one Update interval: skill effects, equipment effects, all effects; less than 0: no
    /// limit.
    virtual void ForConsoleTest_SetSkillCreateNum(int count) = 0;
    virtual void ForConsoleTest_SetEquipCreateNum(int count) = 0;
    virtual void ForConsoleTest_SetTotalCreateNum(int count) = 0;
    /// The materials of the effect scripts. Never null; owned by the manager.
    virtual IEffectScriptLoader* GetScriptLoader() = 0;
    /// Keeps `texture` (the renderer's; borrowed, it lives as long as the renderer) as the effect texture of that
    /// name, found in any letter case; a later one of the same name replaces it. Null forgets the name.
    virtual void addEffectTexture(const String& name, CTexture* texture) = 0;
    /// The effect texture of that name; null when none was added.
    virtual CTexture* GetEffectTexture(const String& name) const = 0;
    /// On: the library's users make every avatar's effects as they make the player's (exempt from the limits and
    /// the level of detail). Off by default; the manager only keeps it.
    virtual void SetAvatarEffectsAsPlayers(bool on) = 0;
    virtual bool IsAvatarEffectsAsPlayers() const = 0;
};

/// The type of the library's one export, "CreateEffectManager": a new manager, owned by the caller.
using CreateEffectManagerFunction = IEffectManager* (*)();

} // namespace OrvelEffect
