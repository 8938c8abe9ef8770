// Characters onto their placeholders while their files download, and back onto their own kind.
#include "OrvelEngine/launcher/OvAvatarLoaderDepends.h"

#include "OrvelEngine/avatar/OvAvatar.h"
#include "OrvelEngine/avatar/OvAvatarManager.h"
#include "OrvelEngine/character/OvCharacter.h"
#include "OrvelEngine/character/OvCharacterManager.h"
#include "OrvelEngine/launcher/AvatarLoaderSocket.h"

namespace OrvelEngine {
namespace {

OvAvatar* avatarOf(int avatarCountId) {
    OvAvatarManager* avatars = OvAvatarManager::getSingletonPtr();
    return avatars ? avatars->getAvatarByCountID(avatarCountId) : nullptr;
}

OvCharacterManager* characters() {
    return OvCharacterManager::getSingletonPtr();
}

} // namespace

// Call it after the swap, with m_lock held: getAvatar() then gives the placeholder, whose count id
// becomes the key of a copy of the record. The entry under the old id stays until
// dropRecordsWithoutAvatar finds its avatar gone. Inserting into a std::map moves no entries, so
// the caller's iterator and reference stay valid.
void OvAvatarLoaderDepends::recordSwitch(OvCharacter* character, PendingAvatar& record) {
    // Set before the copy is made, so updateMiniAvatar skips the new entry if its loop comes to
    // it.
    record.switched = true;
    OvAvatar* placeholder = character->getAvatar();
    if (!placeholder)
        return;
    placeholder->setInMiniRes(true);
    // The record follows the character: the placeholder's count id finds it from now on.
    m_pending.emplace(placeholder->getAvatarCountID(), record);
}

// Puts the owner of each record not yet switched on its placeholder and reports it in switched. A
// record whose avatar is gone is erased; one whose avatar has no owner is kept for a later call.
void OvAvatarLoaderDepends::updateMiniAvatar(std::vector<OvCharacter*>& switched) {
    Lock lock(m_lock);
    for (auto entry = m_pending.begin(); entry != m_pending.end();) {
        PendingAvatar& record = entry->second;
        if (record.switched) {
            ++entry;
            continue;
        }
        OvAvatar* avatar = avatarOf(entry->first);
        if (!avatar) {
            entry = m_pending.erase(entry);
            continue;
        }
        OvCharacter* owner = avatar->getOwner();
        if (owner && characters()) {
            switched.push_back(owner);
            // The kind to come back to, read while the character still has its own avatar.
            record.savedDescId = owner->getDescId();
            const int miniId = avatar->getMiniID(); // the swap destroys the avatar
            characters()->_changeCharAvatar(characters()->findChar(owner->getObjID()),
                                            static_cast<unsigned int>(miniId),
                                            static_cast<unsigned int>(owner->getMotionId()), /*loop=*/true);
            recordSwitch(owner, record);
        }
        ++entry;
    }
}

void OvAvatarLoaderDepends::changeToMiniAvatar(OvCharacter* character) {
    if (!character || !character->getAvatar() || !characters())
        return;
    Lock lock(m_lock);
    const int countId = character->getAvatar()->getAvatarCountID();
    const auto entry = m_pending.find(countId);
    if (entry == m_pending.end() || entry->second.switched)
        return;
    OvAvatar* avatar = avatarOf(countId);
    if (!avatar) {
        m_pending.erase(entry);
        return;
    }
    entry->second.savedDescId = character->getDescId();
    // Starts the placeholder on motion 0, whereas updateMiniAvatar carries the current motion
    // over.
    characters()->changeCharAvatar(character->getObjID(), static_cast<unsigned int>(avatar->getMiniID()), 0,
                                   /*loop=*/true);
    recordSwitch(character, entry->second);
}

// The caller holds m_lock and erases the record afterwards, even if the placeholder or its owner
// is gone and nothing was swapped.
void OvAvatarLoaderDepends::bringBack(int avatarCountId, PendingAvatar& record,
                                      std::vector<OvCharacter*>& switchedBack) {
    OvAvatar* placeholder = avatarOf(avatarCountId);
    if (!placeholder)
        return;
    // Cleared before the swap, which replaces this avatar; the pointer is not used after it.
    placeholder->setInMiniRes(false);
    OvCharacter* owner = placeholder->getOwner();
    if (!owner || !characters())
        return;
    switchedBack.push_back(owner);
    characters()->changeCharAvatar(owner->getObjID(), record.savedDescId,
                                   static_cast<unsigned int>(owner->getMotionId()), /*loop=*/true);
    // Its own kind's avatar wears what the character wore when it was checked.
    if (OvAvatar* own = owner->getAvatar())
        own->addAppearance(record.appearance, /*apply=*/true);
}

// Brings one character back on demand, without waiting for its names and, unlike bringBack,
// without putting the recorded appearance on. The record is erased even when the answer is false
// for want of a placeholder or manager.
bool OvAvatarLoaderDepends::changeBackToClientAvatar(OvCharacter* character, int motionId) {
    if (!character || !character->getAvatar())
        return false;
    Lock lock(m_lock);
    const int countId = character->getAvatar()->getAvatarCountID();
    const auto entry = m_pending.find(countId);
    if (entry == m_pending.end())
        return false;
    // Copied out because erasing the entry ends the record's life.
    const unsigned int savedDescId = entry->second.savedDescId;
    m_pending.erase(entry);
    OvAvatar* placeholder = avatarOf(countId);
    if (!placeholder || !characters())
        return false;
    placeholder->setInMiniRes(false);
    characters()->_changeCharAvatar(character, savedDescId, static_cast<unsigned int>(motionId), /*loop=*/true);
    return true;
}

// Does nothing until setSceneResDone has seen RDT_All. Then the owners of the recorded avatars are
// swapped back, whether or not their names were answered, and the records are dropped before the
// link stops.
void OvAvatarLoaderDepends::updateIfOver() {
    if (!m_allDone)
        return;
    {
        Lock lock(m_lock);
        std::vector<OvCharacter*> ignored;
        for (auto& [countId, record] : m_pending) {
            OvAvatar* placeholder = avatarOf(countId);
            OvCharacter* owner = placeholder ? placeholder->getOwner() : nullptr;
            if (!owner || !characters())
                continue;
            placeholder->setInMiniRes(false);
            characters()->_changeCharAvatar(characters()->findChar(owner->getObjID()), record.savedDescId,
                                            static_cast<unsigned int>(owner->getMotionId()), /*loop=*/true);
            if (OvAvatar* own = owner->getAvatar())
                own->addAppearance(record.appearance, /*apply=*/true);
        }
        m_pending.clear();
    }
    m_link->stop();
}

} // namespace OrvelEngine
