/*
 * Gives each avatar it is handed a growing count id and keeps two records under that id: a map to
 * the avatar and a table of alive flags. Adding fills both and erasing clears both, so they have
 * to change together. Lookup by id goes through the map. The two animation managers here have just
 * their singleton storage and access, which, like the avatar manager's, gives a usable reference
 * once the instance exists.
 */
#include "OrvelEngine/avatar/OvAvatarManager.h"

template <>
OrvelEngine::OvAvatarManager* Ogre::Singleton<OrvelEngine::OvAvatarManager>::msSingleton = nullptr;
template <>
OrvelEngine::OvAvatarAnimationManager* Ogre::Singleton<OrvelEngine::OvAvatarAnimationManager>::msSingleton = nullptr;
template <>
OrvelEngine::OvAnimationManager* Ogre::Singleton<OrvelEngine::OvAnimationManager>::msSingleton = nullptr;

namespace OrvelEngine {

int OvAvatarManager::m_nAvaterCountNum = 0;

OvAvatarManager::OvAvatarManager() = default;
OvAvatarManager::~OvAvatarManager() = default;

OvAvatarManager& OvAvatarManager::getSingleton() {
    return *msSingleton;
}

OvAvatarManager* OvAvatarManager::getSingletonPtr() {
    return msSingleton;
}

void OvAvatarManager::addAvatar(OvAvatar* avatar) {
    // The counter is raised before use, so the first id is 1 and 0 stays free. Erasing does not
    // lower it.
    const int id = ++m_nAvaterCountNum;
    m_AliveAvatarList[id] = avatar;
    // The id is used as an index, so the table needs id + 1 slots: id 5 with five slots grows it
    // to six.
    if (m_aliveIds.size() <= static_cast<size_t>(id))
        m_aliveIds.resize(static_cast<size_t>(id) + 1, false);
    m_aliveIds[static_cast<size_t>(id)] = true;
}

// An unknown id changes nothing, and the avatar itself is not deleted.
void OvAvatarManager::eraseAvatar(int id) {
    m_AliveAvatarList.erase(id);
    if (id > 0 && static_cast<size_t>(id) < m_aliveIds.size())
        m_aliveIds[static_cast<size_t>(id)] = false;
}

OvAvatar* OvAvatarManager::getAvatarByCountID(int id) {
    const auto found = m_AliveAvatarList.find(id);
    return found == m_AliveAvatarList.end() ? nullptr : found->second;
}

OvAvatarAnimationManager::OvAvatarAnimationManager() = default;
OvAvatarAnimationManager::~OvAvatarAnimationManager() = default;

OvAvatarAnimationManager& OvAvatarAnimationManager::getSingleton() {
    return *msSingleton;
}

OvAvatarAnimationManager* OvAvatarAnimationManager::getSingletonPtr() {
    return msSingleton;
}

OvAnimationManager::OvAnimationManager() = default;
OvAnimationManager::~OvAnimationManager() = default;

OvAnimationManager& OvAnimationManager::getSingleton() {
    return *msSingleton;
}

OvAnimationManager* OvAnimationManager::getSingletonPtr() {
    return msSingleton;
}

} // namespace OrvelEngine
