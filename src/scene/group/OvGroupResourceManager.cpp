/*
 * Maps names to shared group resources and file types to serializers. Looking up an unknown key
 * gives an empty pointer, not an error. Callers share ownership with the map, so erasing an entry
 * frees the resource only when no other holder is left.
 */
#include "OrvelEngine/scene/group/OvGroupResourceManager.h"

#include "OrvelEngine/scene/group/OvGroupBinarySerializer.h"

template <>
OrvelEngine::OvGroupResourceManager* Ogre::Singleton<OrvelEngine::OvGroupResourceManager>::msSingleton = nullptr;

namespace OrvelEngine {

namespace {
constexpr const char* kGroupFileType = "grp";
} // namespace

OvGroupResourceManager::OvGroupResourceManager() {
    registerSerializer(kGroupFileType, SerializerPtr(new OvGroupBinarySerializer()));
}

// An instance must exist before this call, since the pointer is dereferenced; getSingletonPtr is
// the one that may give null.
OvGroupResourceManager& OvGroupResourceManager::getSingleton() {
    return *msSingleton;
}

OvGroupResourceManager* OvGroupResourceManager::getSingletonPtr() {
    return msSingleton;
}

OvGroupResourceManager::~OvGroupResourceManager() {
    m_mapGroupResources.clear();
    m_mapSerializers.clear();
}

// A second registration of a type replaces the first.
void OvGroupResourceManager::registerSerializer(const String& type, const SerializerPtr& serializer) {
    m_mapSerializers[type] = serializer;
}

OvGroupResourceManager::SerializerPtr OvGroupResourceManager::findSerializer(const String& type) const {
    const auto found = m_mapSerializers.find(type);
    return found == m_mapSerializers.end() ? SerializerPtr() : found->second;
}

// The first resource under a name stays: adding the name again changes nothing until the entry is
// removed.
void OvGroupResourceManager::add(const String& name, const GroupResourcePtr& resource) {
    m_mapGroupResources.try_emplace(name, resource);
}

OvGroupResourceManager::GroupResourcePtr OvGroupResourceManager::getByName(const String& name) const {
    const auto found = m_mapGroupResources.find(name);
    return found == m_mapGroupResources.end() ? GroupResourcePtr() : found->second;
}

// A name stored with a null pointer counts as absent.
bool OvGroupResourceManager::hasGroupResource(const String& name) const {
    return static_cast<bool>(getByName(name));
}

// A kept resource is shared with the caller. A new one is not entered in the map here, so
// getByName finds it only after add.
OvGroupResourceManager::GroupResourcePtr OvGroupResourceManager::load(const String& name, const String&) {
    if (GroupResourcePtr kept = getByName(name))
        return kept;
    return GroupResourcePtr(new OvGroupResource(name));
}

void OvGroupResourceManager::remove(const String& name) {
    m_mapGroupResources.erase(name);
}

void OvGroupResourceManager::removeAll() {
    m_mapGroupResources.clear();
}

void OvGroupResourceManager::unloadUnreferencedResources() {
    // A use count of 1 means the map is the sole holder. The entry itself stays in the map; only
    // its node tree is unloaded.
    for (auto& entry : m_mapGroupResources)
        if (entry.second && entry.second.use_count() == 1)
            entry.second->rootNode.unloadResource();
}

OvGroupResourceManager::GroupResourceIterator OvGroupResourceManager::getGroupResourceIterator() {
    return GroupResourceIterator(m_mapGroupResources.begin(), m_mapGroupResources.end());
}

} // namespace OrvelEngine
