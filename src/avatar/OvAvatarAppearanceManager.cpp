/*
 * Keeps the appearance tables in memory and answers lookups by avatar name and id. Appearances, id
 * groups and resource lists sit in separate maps under the same name. Loading stores names
 * lowered, while the lookups compare them as given, so callers pass the lowered name.
 */
#include "OrvelEngine/avatar/OvAvatarAppearanceManager.h"

template <>
OrvelEngine::OvAvatarAppearanceManager* Ogre::Singleton<OrvelEngine::OvAvatarAppearanceManager>::msSingleton = nullptr;

namespace OrvelEngine {

OvAvatarAppearanceManager::OvAvatarAppearanceManager() = default;
OvAvatarAppearanceManager::~OvAvatarAppearanceManager() = default;

// Needs a living instance; getSingletonPtr can be tested for null first.
OvAvatarAppearanceManager& OvAvatarAppearanceManager::getSingleton() {
    return *msSingleton;
}

OvAvatarAppearanceManager* OvAvatarAppearanceManager::getSingletonPtr() {
    return msSingleton;
}

bool OvAvatarAppearanceManager::queryAppearance(const String& avatarName, unsigned int id,
                                                OvAvatarAppearance& appearance) {
    const AppearanceMap* appearances = getAppearanceMap(avatarName);
    if (!appearances)
        return false;
    const auto found = appearances->find(id);
    if (found == appearances->end())
        return false;
    // Added to the caller's object, not assigned over it, so pass a fresh one to get this entry
    // alone. On false the object is untouched.
    appearance.addAppearance(found->second);
    return true;
}

void OvAvatarAppearanceManager::addAppearance(const String& avatarName, unsigned int id,
                                              const OvAvatarAppearance& appearance) {
    m_mapAppearanceGroups[avatarName][id] = appearance;
}

void OvAvatarAppearanceManager::addAppearanceIDGroup(const String& avatarName, const OvAvatarAppIDGroup& group) {
    const auto found = m_mapAppIDGroups.find(avatarName);
    // A group for an unknown avatar is dropped, whereas addAppearance creates the avatar's entry.
    if (found != m_mapAppIDGroups.end())
        found->second.push_back(group);
}

void OvAvatarAppearanceManager::clearAppearanceGroups() {
    m_mapAppearanceGroups.clear();
    m_mapAppIDGroups.clear();
}

const OvAvatarAppearanceManager::AppearanceMap* OvAvatarAppearanceManager::getAppearanceMap(const String& avatarName) {
    const auto found = m_mapAppearanceGroups.find(avatarName);
    return found == m_mapAppearanceGroups.end() ? nullptr : &found->second;
}

// Asking for an unknown name inserts an empty list.
std::vector<OvAvatarResource>& OvAvatarAppearanceManager::getAvatarResVec(const String& avatarName) {
    return m_mapAvatarResources[avatarName];
}

} // namespace OrvelEngine
