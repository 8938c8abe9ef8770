// The scenario's cast: actors, effects and stage props created for the cut-scene and destroyed with it.
#include "OrvelEngine/scenario/OvScenario.h"

#include "OrvelEngine/avatar/OvAvatar.h"
#include "OrvelEngine/avatar/OvAvatarAppearanceManager.h"
#include "OrvelEngine/character/OvCharacter.h"
#include "OrvelEngine/character/OvCharacterDesc.h"
#include "OrvelEngine/character/OvCharacterManager.h"
#include "OrvelEngine/effect/OvEffectExSystem.h"
#include "OrvelEngine/scenario/OvScenarioController.h"
#include "OrvelEngine/scene/OvScene.h"
#include "OrvelEngine/scene/group/OvGroup.h"
#include "OrvelEngine/scene/group/OvGroupResource.h"
#include "OrvelEngine/scene/object/OvSceneEffectExObj.h"
#include "OrvelEngine/shell/OvUtil.h"

#include <rk/os/MessageBox.h>
#include <rk/os/Text.h>

#include <rk/effects/OrvelEffect.h>

#include <OgreException.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreString.h>

#include <utility>

namespace OrvelEngine {
namespace {

/// Where cast members wait, hidden, until their tracks place them.
const Ogre::Vector3 kParkedPosition(-100.0f, -100.0f, -100.0f);
constexpr const char* kStagePropGroupName = "ScenarioStageProp";
/// A special-actor name that stands for none.
constexpr const char* kNoSpecialActor = "0";
constexpr unsigned int kWeaponPart = 0;

/// Numbers the stage-prop groups of the process; every add uses one up, also one that fails.
unsigned int s_stagePropCounter = 0;

/// "<before><value><after>" with the fixed parts given in UTF-8, shown as an error.
void reportCastError(const char* before, const String& value, const char* after) {
    rk::os::showMessage(rk::os::MessageKind::Error, rk::os::toGbk(before) + value + rk::os::toGbk(after));
}

/// Deletes an avatar through its scene unless it was handed on.
class AvatarGuard {
public:
    // Both the scene and the avatar are borrowed; the scene must outlive the guard, which calls it
    // on destruction.
    AvatarGuard(OvScene& scene, OvAvatar* avatar) : m_scene(scene), m_avatar(avatar) {}
    ~AvatarGuard() {
        if (m_avatar)
            m_scene.deleteObj(m_avatar);
    }
    // Two guards on one avatar would delete it twice.
    AvatarGuard(const AvatarGuard&) = delete;
    AvatarGuard& operator=(const AvatarGuard&) = delete;
    // Empties the guard, so its destructor then leaves the avatar to the new owner.
    OvAvatar* release() { return std::exchange(m_avatar, nullptr); }

private:
    OvScene& m_scene;
    OvAvatar* m_avatar;
};

// Gives an empty name for a description without a skeleton or with a negative AppearanceID.
String skeletonOf(const OvCharacterDesc& desc) {
    return desc.HasSkeleton && desc.AppearanceID >= 0 ? desc.AvatarName + kSklExtension : String();
}

// Also false when the appearance manager does not exist, so callers treat both cases as a missing
// look.
bool queryAppearance(const String& avatarName, unsigned int id, OvAvatarAppearance& appearance) {
    OvAvatarAppearanceManager* appearances = OvAvatarAppearanceManager::getSingletonPtr();
    return appearances && appearances->queryAppearance(avatarName, id, appearance);
}

} // namespace

// Defaulted here, where OvCharacter is a complete type, as deleting an owned character requires.
ActorDescInst::ActorDescInst() = default;
ActorDescInst::~ActorDescInst() = default;
ActorDescInst::ActorDescInst(ActorDescInst&&) noexcept = default;
ActorDescInst& ActorDescInst::operator=(ActorDescInst&&) noexcept = default;

// An id already in use is refused and its actor left untouched. The character is built before the
// map entry is made, so a failure leaves no half-filled entry behind.
bool OvScenario::addActor(const ActorDesc& desc) {
    if (m_actors.count(desc.Id))
        return false;
    std::unique_ptr<OvCharacter> character = makeActorCharacter(desc);
    if (!character)
        return false;
    // The controller gets a plain pointer to the character. Moving the unique_ptr into the entry
    // below does not move the object, so that pointer stays good.
    auto controller = std::make_unique<ActorController>(character.get(), this);
    controller->setStandMotionId(desc.StandActId);
    ActorDescInst& actor = m_actors[desc.Id];
    actor.desc = desc;
    actor.character = std::move(character);
    actor.controller = std::move(controller);
    return true;
}

// Builds a hidden character from one of three sources, in this order: a registered special actor,
// the player, or the character description named by AvatarId. Each branch fills the same set of
// locals (name, skeleton, appearance, description id), from which the shared part below makes the
// avatar. Returns null if the scene, the manager or the chosen source is missing.
std::unique_ptr<OvCharacter> OvScenario::makeActorCharacter(const ActorDesc& desc) {
    OvScene* scene = m_owner ? m_owner->getScene() : nullptr;
    OvCharacterManager* characters = OvCharacterManager::getSingletonPtr();
    if (!scene || !characters)
        return nullptr;
    const Ogre::ColourValue emissive = m_owner->getGlobalEmissiveColor();
    OvCharacter* player = m_owner->getMyPlayer();
    const String id = std::to_string(desc.Id);

    OvAvatarAppearance appearance;
    String avatarName;
    String skeleton;
    unsigned int descId = 0;
    const SpecialActorDesc* special = nullptr;
    OvCharacterDesc* playerDesc = nullptr;
    Ogre::ColourValue skinColour = Ogre::ColourValue::White;
    const bool fromSpecial = !desc.CopyFromSpecialActor.empty() && desc.CopyFromSpecialActor != kNoSpecialActor;
    // Asking for a copy of the player when there is none does not fail; the actor falls through to
    // its AvatarId description.
    const bool fromPlayer = !fromSpecial && desc.CopyFromPlayer && player;
    if (fromSpecial) {
        // An unregistered name fails the actor; there is no fallback to the other sources.
        const auto found = m_specialActors.find(desc.CopyFromSpecialActor);
        if (found == m_specialActors.end())
            return nullptr;
        special = &found->second;
        // The actor id closes the name, so two actors copied from one source get different
        // avatars: id 7 and id 8 end in 7 and 8.
        avatarName = "SpecialActor_" + special->avatarName + id;
        skeleton = special->skeleton >= 0 ? special->avatarName + kSklExtension : String();
        appearance = special->appearance;
        descId = special->charDescId;
    } else if (fromPlayer) {
        playerDesc = const_cast<OvCharacterDesc*>(player->getDesc());
        if (!playerDesc)
            return nullptr;
        player->getFinalAppearance(appearance, playerDesc, skinColour);
        // Tested once more after the call has been given the pointer, before anything is read
        // through it.
        if (!playerDesc)
            return nullptr;
        descId = static_cast<unsigned int>(playerDesc->Id);
        avatarName = "Actor_" + playerDesc->AvatarName + id;
        skeleton = skeletonOf(*playerDesc);
    } else {
        const OvCharacterDesc* kind = characters->getCharacterDesc(desc.AvatarId);
        if (!kind)
            return nullptr;
        // An AppId of 0 selects the appearance that belongs to the description.
        const unsigned int appearanceId = desc.AppId ? desc.AppId : static_cast<unsigned int>(kind->AppearanceID);
        if (!queryAppearance(kind->AvatarName, appearanceId, appearance))
            return nullptr;
        avatarName = "Actor_" + kind->AvatarName + id;
        skeleton = skeletonOf(*kind);
        descId = desc.AvatarId;
    }

    OvAvatar* avatar = scene->createAvatar(avatarName, skeleton, appearance, "", true, -1, true);
    if (!avatar)
        return nullptr;
    // From here on a return or an exception deletes the avatar, until release hands it to the
    // character.
    AvatarGuard guard(*scene, avatar);
    OvCharacter::EquipMap weapon;
    if (special) {
        // Weapon and extra parts depend on this description; without it the special actor is still
        // made, just without them.
        if (const OvCharacterDesc* kind = characters->getCharacterDesc(special->charDescId)) {
            if (const OvEquipmentDesc* equipment =
                    characters->getEquipmentDesc(special->avatarName, special->weaponEquipId)) {
                OvAvatarAppearance look;
                if (queryAppearance(special->avatarName, equipment->AppearanceId, look))
                    avatar->addAppearance(look, /*apply=*/false);
                // Noted even if the weapon's look was not found, so the equipment map further down
                // still carries it.
                weapon[kWeaponPart] = special->weaponEquipId;
            }
            // Parts are looked up under the description's avatar name, while the weapon uses the
            // special actor's own. A part that is not found is skipped.
            for (const unsigned int part : special->partAppearanceIds) {
                OvAvatarAppearance look;
                if (queryAppearance(kind->AvatarName, part, look))
                    avatar->addAppearance(look, /*apply=*/false);
            }
        }
        avatar->setSelfIllumination(emissive);
        avatar->setSkinCustomColor(special->skinColour);
        // The looks above were added with apply off, so this one call brings them all in together
        // with the colours.
        avatar->updateAppearance();
    } else {
        avatar->setSelfIllumination(emissive);
        // A copied player keeps the skin colour read from it. Otherwise HairColor counts only if
        // no component is negative: (-1, 0, 0) leaves the avatar's colour alone.
        if (fromPlayer)
            avatar->setSkinCustomColor(skinColour);
        else if (desc.HairColor.r >= 0.0f && desc.HairColor.g >= 0.0f && desc.HairColor.b >= 0.0f)
            avatar->setSkinCustomColor(desc.HairColor);
    }

    auto character = std::make_unique<OvCharacter>(desc.Id, static_cast<int>(descId), guard.release());
    character->setVisible(false);
    float scale = desc.Scale;
    // The player's equipment and scale take precedence, so desc.Scale has no effect on a copy.
    if (fromPlayer) {
        character->_copyFromMapEquip(player);
        scale = player->getScale();
    }
    character->setScale(scale);
    if (!weapon.empty())
        character->_setMapEquip(weapon);
    // Only actors made from a plain description get the default equipment; the other two bring
    // their own.
    if (!special && !fromPlayer)
        character->addDefaultEquip();
    return character;
}

bool OvScenario::delActor(unsigned int id) {
    const auto at = m_actors.find(id);
    if (at == m_actors.end())
        return false;
    // The controller holds a plain pointer to the character, so it goes before erase destroys that
    // character.
    at->second.controller.reset();
    m_actors.erase(at);
    return true;
}

// Null for an unknown id. The entry belongs to the scenario, so the pointer must not be kept
// beyond delActor or endAction.
ActorDescInst* OvScenario::getActor(unsigned int id) {
    const auto at = m_actors.find(id);
    return at == m_actors.end() ? nullptr : &at->second;
}

ActorController* OvScenario::getActorController(unsigned int id) {
    ActorDescInst* actor = getActor(id);
    return actor ? actor->controller.get() : nullptr;
}

void OvScenario::_destoryAllActors() {
    for (auto& [id, actor] : m_actors) {
        actor.character.reset();
        actor.controller.reset();
    }
    m_actors.clear();
}

// The first description under a name stays; registering the name again changes nothing.
void OvScenario::_registerSpecialActorDesc(const String& name, const SpecialActorDesc& desc) {
    m_specialActors.try_emplace(name, desc);
}

void OvScenario::_clearAllSpecialActorDesc() {
    m_specialActors.clear();
}

// A repeated id fails silently, whereas an effect id without a description is also reported to the
// user. The map entry comes last, so a failure leaves none behind.
bool OvScenario::addEffect(const EfxDesc& desc) {
    if (m_effects.count(desc.Id))
        return false;
    OvEffectExSystem* effects = OvEffectExSystem::getSingletonPtr();
    const OvEffectDesc* description = effects ? effects->GetDesc(desc.EfxId) : nullptr;
    if (!description) {
        // The message writes the id as a signed number.
        reportCastError("efxId=", std::to_string(static_cast<int>(desc.EfxId)), " 不存在!");
        return false;
    }
    OvScene* scene = m_owner ? m_owner->getScene() : nullptr;
    if (!scene)
        return false;
    String baseName;
    String extension;
    // Cuts at the last dot: "a.b" gives "a" and "b". Only the base name is used for the effect.
    Ogre::StringUtil::splitBaseFilename(description->File, baseName, extension);
    Ogre::SceneNode* node = scene->getRootNode()->createChildSceneNode(Ogre::Vector3::ZERO);
    OvSceneEffectExObj* object =
        scene->createEffectEx(baseName, node, nullptr, false, true, false, true, nullptr, false);
    if (!object) {
        // The node was created before the effect and nothing else refers to it yet, so it has to
        // be removed by hand here.
        scene->getSceneMgr()->destroySceneNode(node);
        return false;
    }
    // An object that has no library effect yet is still accepted; it just misses the parking and
    // hiding.
    if (OrvelEffect::IEffect* effect = object->GetEffectObj()) {
        OrvelEffect::IEffectNode* transform = effect->GetEffectNode();
        transform->SetPosition(kParkedPosition);
        // The cut-scene holds the effect until it ends: the library must not free it when it has played out.
        effect->SetSceneEffect(false);
        transform->SetVisible(false);
    }
    EfxDescInst& entry = m_effects[desc.Id];
    entry.desc = desc;
    entry.effect = object;
    entry.node = node;
    entry.controller = std::make_unique<EfxController>(object);
    return true;
}

bool OvScenario::delEffect(unsigned int id) {
    const auto at = m_effects.find(id);
    if (at == m_effects.end())
        return false;
    destroyEffect(at->second);
    m_effects.erase(at);
    return true;
}

EfxDescInst* OvScenario::getEffect(unsigned int id) {
    const auto at = m_effects.find(id);
    return at == m_effects.end() ? nullptr : &at->second;
}

EfxController* OvScenario::getEfxController(unsigned int id) {
    EfxDescInst* effect = getEffect(id);
    return effect ? effect->controller.get() : nullptr;
}

// Frees the scene objects and clears the entry but leaves it in the map, so that delEffect can
// erase it and _destroyAllEfx can loop over the map without changing it.
void OvScenario::destroyEffect(EfxDescInst& effect) {
    if (OvScene* scene = m_owner ? m_owner->getScene() : nullptr) {
        // The effect goes before the node it was created on. Without a scene neither is freed and
        // the entry only drops its pointers.
        scene->deleteEffectEx(effect.effect, false);
        // The node was made for the effect alone.
        if (effect.node)
            scene->getSceneMgr()->destroySceneNode(effect.node);
    }
    effect.effect = nullptr;
    effect.node = nullptr;
    effect.controller.reset();
}

void OvScenario::_destroyAllEfx() {
    for (auto& [id, effect] : m_effects)
        destroyEffect(effect);
    m_effects.clear();
}

bool OvScenario::addStageProp(const StagePropDesc& desc) {
    // The counter is raised before it is used, so the first group is named ScenarioStageProp1.
    const String groupName = kStagePropGroupName + std::to_string(++s_stagePropCounter);
    if (m_stageProps.count(desc.Id))
        return false;
    OvScene* scene = m_owner ? m_owner->getScene() : nullptr;
    if (!scene)
        return false;
    Ogre::SharedPtr<OvGroupResource> resource;
    OvGroup* group = nullptr;
    // Either call may throw. What was assigned by then tells the cases apart: no resource means
    // the load failed, a resource without a group means the creation did. Each gets its own
    // message below.
    try {
        resource = scene->_getGroupResource(desc.ResName);
        if (resource)
            group = scene->createGroupFromResource(resource, groupName, "", /*resetAnimation=*/true);
    } catch (const Ogre::Exception& error) {
        // A model that does not load is reported as a group that could not be made.
        Ogre::LogManager::getSingleton().logMessage(error.getFullDescription());
    }
    if (!resource) {
        reportCastError("resName=", desc.ResName, " 不存在!");
        return false;
    }
    if (!group) {
        reportCastError("resName=", desc.ResName, " 创建失败!");
        return false;
    }
    // Parked and hidden before the prop is registered, so it cannot show up at the origin before
    // its track places it.
    group->getSceneNode()->setPosition(kParkedPosition);
    group->setVisible(false);
    StagePropDescInst& prop = m_stageProps[desc.Id];
    prop.desc = desc;
    prop.group = group;
    prop.controller = std::make_unique<StagePropController>(group);
    return true;
}

StagePropDescInst* OvScenario::getStageProp(unsigned int id) {
    const auto at = m_stageProps.find(id);
    return at == m_stageProps.end() ? nullptr : &at->second;
}

// Null for an unknown id, so callers can skip tracks of props that were never added.
StagePropController* OvScenario::getStagePropController(unsigned int id) {
    StagePropDescInst* prop = getStageProp(id);
    return prop ? prop->controller.get() : nullptr;
}

// Groups are deleted through the scene; if there is none, the entries are dropped without touching
// the groups.
void OvScenario::_destroyAllStageProp() {
    OvScene* scene = m_owner ? m_owner->getScene() : nullptr;
    for (auto& [id, prop] : m_stageProps) {
        if (scene)
            scene->deleteObj(prop.group);
        prop.controller.reset();
    }
    m_stageProps.clear();
}

} // namespace OrvelEngine
