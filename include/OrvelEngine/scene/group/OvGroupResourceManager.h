#pragma once
// The named group resources and the group file serializers by extension.

#include "OrvelEngine/OvPrerequisites.h"
#include "OrvelEngine/scene/group/OvGroupResource.h"
#include "OrvelEngine/scene/group/OvGroupResourceSerializer.h"

#include <OgreIteratorWrapper.h>
#include <OgreSharedPtr.h>
#include <OgreSingleton.h>

#include <unordered_map>

namespace OrvelEngine {

/// Keeps group resources by name and serializers by file extension. Names compare exactly, case-sensitively.
/// Created and destroyed by the singleton manager (reached through getSingleton()); it registers an
/// OvGroupBinarySerializer under "grp". Host thread only; not copyable.
class OV_EXPORT OvGroupResourceManager : public Ogre::Singleton<OvGroupResourceManager> {
public:
    using GroupResourcePtr = Ogre::SharedPtr<OvGroupResource>;
    using SerializerPtr = Ogre::SharedPtr<OvGroupResourceSerializer>;
    using GroupResourceMap = std::unordered_map<String, GroupResourcePtr>;
    using GroupResourceIterator = Ogre::MapIterator<GroupResourceMap>;

    OvGroupResourceManager();
    /// Drops the resources, then the serializers; resources held elsewhere live on.
    ~OvGroupResourceManager();
    OvGroupResourceManager(const OvGroupResourceManager&) = delete;
    OvGroupResourceManager& operator=(const OvGroupResourceManager&) = delete;

    static OvGroupResourceManager& getSingleton();
    static OvGroupResourceManager* getSingletonPtr();

    /// `type` is an extension without the dot; a serializer stored before under it is replaced.
    void registerSerializer(const String& type, const SerializerPtr& serializer);
    /// Null when none is registered under the extension.
    SerializerPtr findSerializer(const String& type) const;

    /// Keeps the resource under the name unless one is kept there already, which then stays.
    void add(const String& name, const GroupResourcePtr& resource);
    /// Null for an unknown name.
    GroupResourcePtr getByName(const String& name) const;
    bool hasGroupResource(const String& name) const;
    /// The resource kept under the name; for an unknown name a new, empty resource of that name with the defaults,
    /// which is not kept (each call gives another). No file is read: hosts fill resources themselves, or read
    /// them with OvGroupBinarySerializer::importGroupResource, and add them. The resource group is not read.
    GroupResourcePtr load(const String& name, const String& resourceGroup);
    /// Forgets the name; holders elsewhere keep the resource.
    void remove(const String& name);
    /// Forgets every resource; the serializers stay.
    void removeAll();
    /// Unloads the node trees of the resources that only this manager holds; they stay kept.
    void unloadUnreferencedResources();

    /// Over the kept resources, in the table's own order.
    GroupResourceIterator getGroupResourceIterator();
    std::size_t get_m_mapGroupResources_size() const { return m_mapGroupResources.size(); }

private:
    GroupResourceMap m_mapGroupResources;
    std::unordered_map<String, SerializerPtr> m_mapSerializers;
};

} // namespace OrvelEngine
