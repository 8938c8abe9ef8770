// The character's table of weapon trails: one per trail record of each worn equipment.
#include "OrvelEngine/character/OvCharacter.h"

#include "OrvelEngine/character/OvCharacterManager.h"

namespace OrvelEngine {

void OvCharacter::resetSlash(unsigned int key, unsigned int slashId, const String& link1, const String& link2,
                             unsigned int tagIndex, unsigned int channel, unsigned int equipId,
                             unsigned int skinTrail) {
    OvCharacterManager* manager = OvCharacterManager::getSingletonPtr();
    if (slashId == 0 || !manager || !manager->getSlashDesc(slashId))
        return;
    OvSlashInstance& trail = m_slashes[key];
    trail.slashId = slashId;
    trail.channel = channel;
    trail.equipId = equipId;
    trail.tagIndex = tagIndex;
    trail.skinTrail = skinTrail;
    trail.linkName1 = link1;
    trail.linkName2 = link2;
    trail.sampleTimer = 0.0f;
}

void OvCharacter::destroySlash(unsigned int key) {
    m_slashes.erase(key);
}

void OvCharacter::destroyAllSlashes() {
    m_slashes.clear();
}

void OvCharacter::overrideSlash(unsigned int slashId) {
    for (auto& [key, trail] : m_slashes) {
        const OvSlashInstance copy = trail;
        resetSlash(key, slashId, copy.linkName1, copy.linkName2, copy.tagIndex, copy.channel, copy.equipId,
                   copy.skinTrail);
    }
}

void OvCharacter::setSlashVisible(int channel, bool visible) {
    for (auto& [key, trail] : m_slashes)
        if (channel == -1 || trail.channel == static_cast<unsigned int>(channel))
            trail.visible = visible;
}

void OvCharacter::hideSlash() {
    for (auto& [key, trail] : m_slashes)
        trail.visible = false;
}

bool OvCharacter::checkSlashVisible() {
    // Trails show only for avatars that another engine draws.
    return false;
}

} // namespace OrvelEngine
