/*
 * Answers lookups in the manager's description tables and holds the pointer to its one instance.
 * The getters go through findIn, which gives null for an unknown key and otherwise a pointer into
 * the table itself. The file loaders clear these tables, so such a pointer must not be kept across
 * a reload.
 */
#include "OrvelEngine/character/OvCharacterManager.h"

template <>
OrvelEngine::OvCharacterManager* Ogre::Singleton<OrvelEngine::OvCharacterManager>::msSingleton = nullptr;

namespace OrvelEngine {
namespace {

/// The entry of `key`, or null.
template <class Map, class Key>
auto* findIn(Map& map, const Key& key) {
    const auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

} // namespace

OvCharacterManager::OvCharacterManager() = default;
OvCharacterManager::~OvCharacterManager() = default;

// Dereferences without a check, so the manager must exist; getSingletonPtr can be tested for null.
OvCharacterManager& OvCharacterManager::getSingleton() {
    return *msSingleton;
}

OvCharacterManager* OvCharacterManager::getSingletonPtr() {
    return msSingleton;
}

OvCharacterDesc* OvCharacterManager::getCharacterDesc(unsigned int descId) {
    return findIn(m_mapCharacterDescs, descId);
}

// The key is text: "wolf" and 12 look up "wolf-12".
OvEquipmentDesc* OvCharacterManager::getEquipmentDesc(const String& avatarName, unsigned int equipId) {
    return findIn(m_mapEquipmentDescs, avatarName + "-" + std::to_string(equipId));
}

OvEquipMotionDesc* OvCharacterManager::getEquipMotionDesc(const String& avatarName) {
    return findIn(m_mapEquipMotionDescs, avatarName);
}

// An avatar without wings and an unknown wing id both give null.
OvEquipMotionDesc* OvCharacterManager::getWingMotionDesc(const String& avatarName, unsigned int id) {
    auto* wings = findIn(m_mapWingMotionDescs, avatarName);
    return wings ? findIn(*wings, id) : nullptr;
}

OvEquipmentSpec* OvCharacterManager::getEquipmentSpec(unsigned int avatarId) {
    return findIn(m_mapEquipmentSpecs, avatarId);
}

OvSlashDesc* OvCharacterManager::getSlashDesc(unsigned int slashId) {
    return findIn(m_mapSlashDescs, slashId);
}

} // namespace OrvelEngine
