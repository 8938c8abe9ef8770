// What a character wears: equipment by part, its looks, its trails and its decoration motions.
#include "OrvelEngine/character/OvCharacter.h"

#include "OrvelEngine/avatar/OgreAvatar.h"
#include "OrvelEngine/avatar/OvAvatar.h"
#include "OrvelEngine/avatar/OvAvatarAppearanceManager.h"
#include "OrvelEngine/character/OvCharacterManager.h"

#include <rk/render/RkAvatar.h>

#include <OgreStringConverter.h>

namespace OrvelEngine {
namespace {

/// A trail runs between two link points.
constexpr std::size_t kTrailLinks = 2;

/// The extension of a file name, lower-cased, as Ogre splits it.
String extensionOf(const String& file) {
    // Ogre splits at the last dot: "Sword.MESH" gives "mesh", and a name without a dot gives an
    // empty extension. Lower-casing lets callers compare with one spelling.
    String base;
    String extension;
    Ogre::StringUtil::splitBaseFilename(file, base, extension);
    Ogre::StringUtil::toLowerCase(extension);
    return extension;
}

/// Channels of a weapon's decorations that play a fixed idle on two avatar kinds.
bool isIdleWeaponChannel(int channel) {
    // Channel 11 lies between these and is not one of them, so a range test would not do.
    constexpr int kMainHand = 9;
    constexpr int kOffHand = 10;
    constexpr int kBack = 12;
    return channel == kMainHand || channel == kOffHand || channel == kBack;
}

} // namespace

// Finds the look in two steps: the equipment description, by the avatar's original name and the
// equipment id, gives an appearance id, and that id with the description's AvatarName gives the
// look. False means that some step found nothing. True also tells the caller that the avatar is
// alive.
bool OvCharacter::queryEquipLook(unsigned int equipId, OvAvatarAppearance& look, unsigned int* appearanceId) {
    OvAvatar* avatar = liveAvatar();
    if (!m_desc || !avatar)
        return false;
    const OvEquipmentDesc* equipment =
        OvCharacterManager::getSingleton().getEquipmentDesc(avatar->getOriginalName(), equipId);
    if (!equipment)
        return false;
    // Filled in before the look is queried, so the caller may get an id even when the result is
    // false.
    if (appearanceId)
        *appearanceId = equipment->AppearanceId;
    return OvAvatarAppearanceManager::getSingleton().queryAppearance(m_desc->AvatarName, equipment->AppearanceId, look);
}

// Walks the trails of one piece of equipment and either makes or destroys them. Both directions
// compute the same keys from the look's channels, so removal must be given the same look that
// creation had.
void OvCharacter::forEachEquipTrail(unsigned int equipId, const OvAvatarAppearance& look, bool create) {
    OvAvatar* avatar = liveAvatar();
    const OvEquipmentDesc* equipment =
        avatar ? OvCharacterManager::getSingleton().getEquipmentDesc(avatar->getOriginalName(), equipId) : nullptr;
    if (!equipment)
        return;
    auto visit = [&](int channel, unsigned int skinTrail) {
        for (unsigned int i = 0; i < equipment->TagPoints.size(); ++i) {
            const OvEquipmentTrail& trail = equipment->TagPoints[i];
            // Channel and tag point index share one number. Keys stay distinct as long as a piece
            // has fewer trails than kSlashKeyChannelFactor; beyond that they would run into the
            // next channel's.
            const unsigned int key = static_cast<unsigned int>(channel) * kSlashKeyChannelFactor + i;
            if (!create)
                destroySlash(key);
            else if (trail.Names.size() >= kTrailLinks)
                resetSlash(key, trail.SlashId, trail.Names[0], trail.Names[1], i, static_cast<unsigned int>(channel),
                           equipId, skinTrail);
        }
    };
    // A look made purely of decorations gets trails on its "grp" channels, and one made purely of
    // skins on its "mesh" channels. A look that has both, or neither, gets none.
    if (look.m_mapSkins.empty()) {
        for (const auto& [channel, decoration] : look.m_mapDecorations)
            if (extensionOf(decoration.File) == "grp")
                visit(channel, /*skinTrail=*/0);
    } else if (look.m_mapDecorations.empty()) {
        for (const auto& [channel, skin] : look.m_mapSkins)
            if (extensionOf(skin.File) == "mesh")
                visit(channel, /*skinTrail=*/1);
    }
}

void OvCharacter::addEquip(unsigned int equipId, eEquipPart part, bool apply) {
    OvAvatar* avatar = liveAvatar();
    if (!m_desc || !avatar)
        return;
    // Putting on what the part already wears ends here, before looks, trails or motions are
    // touched.
    if (const auto worn = m_equips.find(part); worn != m_equips.end() && worn->second == equipId)
        return;
    const OvEquipmentDesc* equipment = nullptr;
    unsigned int appearanceId = equipId;
    // A wing's id is itself the appearance id. Other parts go through their equipment description,
    // and an id unknown there leaves the character unchanged.
    if (part != kEquipPartWing) {
        equipment = OvCharacterManager::getSingleton().getEquipmentDesc(avatar->getOriginalName(), equipId);
        if (!equipment)
            return;
        appearanceId = equipment->AppearanceId;
    }
    OvAvatarAppearance look;
    if (OvAvatarAppearanceManager::getSingleton().queryAppearance(m_desc->AvatarName, appearanceId, look)) {
        avatar->addAppearance(look, apply);
        // Wings have no equipment description here, so they get no trails.
        if (equipment)
            forEachEquipTrail(equipId, look, /*create=*/true);
    }
    // The part is recorded even when no look was found for it.
    m_equips[part] = equipId;
    // With a motion already running, the new piece has to join it. The three decoration maps are
    // emptied first, so that the dispatch fills them from the equipment now worn.
    if (m_motionId > 0 && liveAvatar()) {
        avatar->_clearLastDecorationMotionMap();
        avatar->_clearCurrDecorationMotionMap();
        avatar->_clearWaitDecorationMotionMap();
        _dispatchEquipMotion(static_cast<unsigned int>(m_motionId));
    }
}

void OvCharacter::addDefaultEquip() {
    if (!m_desc)
        return;
    // The first tag point with a nonzero default, in the map's order, is put on, and the search
    // ends there.
    for (const auto& [id, tagPoint] : m_desc->TagPoints) {
        if (tagPoint.Default != 0) {
            addEquip(tagPoint.Default, id, true);
            return;
        }
    }
}

void OvCharacter::removeEquip(eEquipPart part, bool apply) {
    const auto worn = m_equips.find(part);
    if (worn == m_equips.end())
        return;
    // The entry is erased after this call because the equipment id is still read from it.
    _removeEquip(worn->second, apply);
    m_equips.erase(part);
}

void OvCharacter::_removeEquip(unsigned int equipId, bool apply) {
    OvAvatarAppearance look;
    if (!queryEquipLook(equipId, look, nullptr))
        return;
    // A successful query has already shown that the avatar is alive, so the pointer needs no
    // second test.
    liveAvatar()->removeAppearance(look, apply);
    forEachEquipTrail(equipId, look, /*create=*/false);
}

void OvCharacter::removeAllEquips(bool apply) {
    if (!m_desc)
        return;
    // The map is left alone during the walk and cleared afterwards, which keeps the iterators
    // valid.
    for (const auto& [part, equipId] : m_equips)
        _removeEquip(equipId, apply);
    m_equips.clear();
}

void OvCharacter::refreshEquip() {
    destroyAllSlashes();
    // addEquip may be a host's and may change the map: walk a copy.
    const EquipMap worn = m_equips;
    for (const auto& [part, equipId] : worn)
        addEquip(equipId, part, false);
    updateAppearance();
}

void OvCharacter::refreshSlash() {
    for (const auto& [part, equipId] : m_equips) {
        OvAvatarAppearance look;
        unsigned int appearanceId = 0;
        if (queryEquipLook(equipId, look, &appearanceId))
            forEachEquipTrail(appearanceId, look, /*create=*/true);
    }
}

// Adds the other character's pieces on top of what is worn: parts the other leaves empty keep
// their equipment. Each id is looked up for this character's own avatar, so one that is unknown
// there is skipped, wings aside.
void OvCharacter::_copyFromMapEquip(OvCharacter* other) {
    if (!other)
        return;
    const EquipMap worn = other->m_equips;
    for (const auto& [part, equipId] : worn)
        addEquip(equipId, part, true);
}

// Starts the animation matching a body motion on each worn decoration, then hands the wrapper the
// complete channel map in one call. Decorations loop as the body does, so the model's current loop
// setting is read first.
void OvCharacter::_dispatchEquipMotion(unsigned int motionId) {
    OvAvatar* avatar = liveAvatar();
    OgreAvatar* wrapper = avatar ? avatar->getOgreAvatar() : nullptr;
    RkAvatar* model = wrapper ? wrapper->getRkAvatar() : nullptr;
    if (!model || !m_desc)
        return;
    OvCharacterManager& manager = OvCharacterManager::getSingleton();
    const bool loop = model->getAnimationLoop();
    OgreAvatar::DecorationMotionMap motions;
    for (const auto& [part, equipId] : m_equips) {
        OvAvatarAppearance look;
        if (!queryEquipLook(equipId, look, nullptr))
            continue;
        // A wing brings a motion set chosen by its own id, while the other parts share one set per
        // avatar.
        const OvEquipMotionDesc* set = part == kEquipPartWing
                                           ? manager.getWingMotionDesc(avatar->getOriginalName(), equipId)
                                           : manager.getEquipMotionDesc(avatar->getOriginalName());
        if (!set)
            continue;
        for (const auto& [channel, decoration] : look.m_mapDecorations) {
            // A motion missing from the set falls back to the default one: if 12 has no record and
            // DefaultMotionId is 3, record 3 plays. A default of 0 means there is no fallback, and
            // the decoration is skipped.
            auto record = set->Motions.find(motionId);
            if (record == set->Motions.end() && set->DefaultMotionId != 0)
                record = set->Motions.find(set->DefaultMotionId);
            if (record == set->Motions.end())
                continue;
            const OvEquipMotion& motion = record->second;
            // The map has one entry per channel, so if two pieces use the same channel, the later
            // one in the walk stays.
            motions[static_cast<unsigned int>(channel)] =
                MotionDesc{motion.AniName, motion.WaitMotionEnd, motion.LockFaceTarget, motion.FitTargetDist};
            model->transferDecorationAnimation(true, motion.AniName, motion.File, channel, decoration.Link, loop);
        }
    }
    wrapper->_setCurrDecorationMotionMap(motions, m_charType == CharTypePlayer);
}

void OvCharacter::setEquipMotionByIndex(const int&, const OvAvatarAppearance& appearance, const bool& loop) {
    RkAvatar* model = liveModel();
    if (!model || !m_desc)
        return;
    const char* animation = nullptr;
    const char* file = nullptr;
    // The idle depends on the avatar name alone. Characters with another name return before any
    // decoration is touched.
    if (m_desc->AvatarName == "ms3_w") {
        animation = "zcdj_weapon_ms3_w_06";
        file = "zcdj_weapon_ms3_w_06.skl";
    } else if (m_desc->AvatarName == "gs4_w") {
        animation = "idle_wp_gs3_w_04";
        file = "idle_wp_gs3_w_04.skl";
    } else {
        return;
    }
    for (const auto& [channel, decoration] : appearance.m_mapDecorations)
        if (isIdleWeaponChannel(channel))
            model->transferDecorationAnimation(true, animation, file, channel, decoration.Link, loop);
}

} // namespace OrvelEngine
