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
    m_AliveAvatarList[++m_nAvaterCountNum] = avatar;
}

void OvAvatarManager::eraseAvatar(int id) {
    m_AliveAvatarList.erase(id);
}

bool OvAvatarManager::avatarIsAlive(int id) const {
    return m_AliveAvatarList.count(id) != 0;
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
