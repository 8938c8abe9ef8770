// The group factories: a group's node tree built from its shared resource, plain or batched.
#include "OrvelEngine/scene/OvScene.h"

#include "OrvelEngine/scene/group/OvGroup.h"
#include "OrvelEngine/scene/group/OvGroupResource.h"
#include "OrvelEngine/scene/group/OvGroupResourceManager.h"
#include "OrvelEngine/scene/group/OvMovableObjectResource.h"
#include "OrvelEngine/scene/group/OvSceneNodeResource.h"
#include "data/ValueBounds.h"
#include "scene/NodePlacement.h"

#include <OgreMatrix4.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>

namespace OrvelEngine {

namespace {

const char* const kNodeCategory = "Node";

// Gives a null pointer when there is no manager; the factories that call this test the result and
// then return null themselves.
Ogre::SharedPtr<OvGroupResource> loadResource(const String& groupFile) {
    OvGroupResourceManager* manager = OvGroupResourceManager::getSingletonPtr();
    return manager ? manager->load(groupFile, Ogre::RGN_DEFAULT) : Ogre::SharedPtr<OvGroupResource>();
}

} // namespace

// The index follows the order of registration and is not a lasting handle: once the group at 1 of
// three is deleted, the one at 2 is found at 1. The cast holds because registerObject lists only
// objects of the group type.
OvGroup* OvScene::_getGroup(unsigned int index) {
    return index < m_groups.size() ? static_cast<OvGroup*>(m_groups[index]) : nullptr;
}

OvGroup* OvScene::createGroup(const String& name, const String& parentName) {
    Ogre::SceneNode* node = resolveParent(parentName)->createChildSceneNode(name);
    // A group made by hand has a null resource, so code that reads a group's resource must allow
    // for that.
    return adopt(std::make_unique<OvGroup>(this, node, name, Ogre::SharedPtr<OvGroupResource>()));
}

OvGroup* OvScene::createGroupFromFile(const String& name, const String& groupFile, const String& parentName, bool,
                                      bool resetAnimation) {
    const Ogre::SharedPtr<OvGroupResource> resource = loadResource(groupFile);
    return resource ? createGroupFromResource(resource, name, parentName, resetAnimation) : nullptr;
}

OvGroup* OvScene::createGroupFromResource(const Ogre::SharedPtr<OvGroupResource>& resource, const String& name,
                                          const String& parentName, bool resetAnimation) {
    return resource ? adopt(buildGroup(resource, name, parentName, resetAnimation)) : nullptr;
}

OvGroup* OvScene::_createGroupFromFileWithoutManage(const String& name, const String& groupFile,
                                                    const String& parentName, bool) {
    const Ogre::SharedPtr<OvGroupResource> resource = loadResource(groupFile);
    return resource ? _createGroupFromResourceWithoutManage(resource, name, parentName) : nullptr;
}

OvGroup* OvScene::_createGroupFromResourceWithoutManage(const Ogre::SharedPtr<OvGroupResource>& resource,
                                                        const String& name, const String& parentName) {
    // The caller owns the result. The group is not passed to adopt, so deleteObj refuses it,
    // deleteAllObjs passes it by, and the setters below that walk the named groups do not reach
    // it.
    return resource ? buildGroup(resource, name, parentName, /*resetAnimation=*/true).release() : nullptr;
}

Ogre::SharedPtr<OvGroupResource> OvScene::_getGroupResource(const String& groupFile) {
    // Lowered here only: the other factories pass the file name to the manager as they got it.
    String lowered = groupFile;
    Ogre::StringUtil::toLowerCase(lowered);
    return loadResource(lowered);
}

std::unique_ptr<OvGroup> OvScene::buildGroup(const Ogre::SharedPtr<OvGroupResource>& resource, const String& name,
                                             const String& parentName, bool resetAnimation) {
    Ogre::SceneNode* parent = resolveParent(parentName);
    // The group starts without a node because building the tree needs the group, which records
    // each node under its resource name. Its own node is set once the tree stands.
    auto group = std::make_unique<OvGroup>(this, nullptr, name, resource);
    group->setSceneNode(buildGroupNode(resource->rootNode, parent, name, group.get()));
    group->setFileName(resource->name);
    finishGroup(*group, *resource, resetAnimation, /*startEffects=*/true);
    return group;
}

void OvScene::finishGroup(OvGroup& group, const OvGroupResource& resource, bool resetAnimation, bool startEffects) {
    group.SetPlaySpeed(resource.playSpeed);
    group.SetHideInGame(resource.hideInGame);
    if (resetAnimation)
        _resetGroupAnimation(group.getResource(), &group, 0.0f);
    if (startEffects)
        _resetGroupEffectEx(group.getResource(), &group);
    // Comes last so that effects started just above follow the scene's switch too: after
    // setAllEffectVisible(false), a new group begins with its effects hidden.
    group.setEffectsVisibleEx(m_allEffectsVisible);
}

Ogre::SceneNode* OvScene::createResourceNode(const OvSceneNodeResource& resource, Ogre::SceneNode* parent,
                                             const String& name, OvGroup* group) {
    // A resource may name another node of the group as its parent. That node must already have
    // been added to the group; if it is not found, the given parent is used.
    if (group && !resource.parentName.empty())
        if (Ogre::SceneNode* tagged = group->findChildNode(resource.parentName))
            parent = tagged;
    // Names in the scene manager must be unique, while one resource can be placed many times. A
    // child called "arm" therefore becomes "arm-0", then "arm-1" and so on, skipping names in use.
    Ogre::SceneNode* node =
        parent->createChildSceneNode(name.empty() ? getUniqueName(resource.name, kNodeCategory) : name);
    // The group keeps the resource's own name, not the numbered one, so effects and parent names
    // from the resource still find the node.
    if (group)
        group->addChildNode(node, resource.name);
    // The result is not used: a part that is refused leaves the new node with its initial value
    // for that part, and the build goes on.
    scene::transformNode(*node, resource.position, resource.orientation, resource.scale);
    return node;
}

Ogre::SceneNode* OvScene::buildGroupNode(const OvSceneNodeResource& resource, Ogre::SceneNode* parent,
                                         const String& name, OvGroup* group) {
    // The node is made before its children, which need it as a parent. Only the top node gets the
    // caller's name, and getGroupChildName relies on that name to recognise a group.
    Ogre::SceneNode* node = createResourceNode(resource, parent, name, group);
    for (const auto& object : resource.movableObjects)
        if (Ogre::MovableObject* made = object->createMovableObject(this))
            node->attachObject(made);
    for (const auto& child : resource.childNodes)
        buildGroupNode(*child, node, "", group);
    return node;
}

OvGroup* OvScene::createBatchedGroupFromResource(const Ogre::SharedPtr<OvGroupResource>& resource, const String& name,
                                                 const String& parentName, bool resetAnimation,
                                                 const Ogre::Vector3& position, const Ogre::Quaternion& orientation,
                                                 const Ogre::Vector3& scale, std::list<String>& names) {
    // A placement that cannot be bounded places nothing.
    if (!resource || !data::isWithin(data::Meaning::Position, position) || !data::isRotation(orientation) ||
        !data::isWithin(data::Meaning::Scale, scale))
        return nullptr;
    const OvSceneNodeResource& root = resource->rootNode;
    std::unique_ptr<OvGroup> group;
    // With children or effects the top node is certain to be needed, and the group must exist by
    // then to record the nodes. Otherwise the group waits until it is known whether a node was
    // made at all.
    if (!root.childNodes.empty() || !resource->effects.empty())
        group = std::make_unique<OvGroup>(this, nullptr, name, resource);
    const Batch batch{*resource, parentName, position, orientation, scale, names};
    Ogre::SceneNode* node = buildBatchedNode(batch, root, resolveParent(parentName), name, group.get());
    // Nothing needed a node: nothing was placed. (A group made above always gets one.)
    if (!node)
        return nullptr;
    if (!group) {
        group = std::make_unique<OvGroup>(this, nullptr, name, resource);
        // This node was built while there was no group, so createResourceNode could not record it;
        // that is made up for here.
        group->addChildNode(node, root.name);
    }
    group->setSceneNode(node);
    group->setFileName(resource->name);
    OvGroup* placed = adopt(std::move(group));
    // A batch starts its effects only with its animation.
    finishGroup(*placed, *resource, resetAnimation, /*startEffects=*/resetAnimation);
    return placed;
}

Ogre::SceneNode* OvScene::buildBatchedNode(const Batch& batch, const OvSceneNodeResource& resource,
                                           Ogre::SceneNode* parent, const String& name, OvGroup* group) {
    Ogre::Matrix4 transform;
    // The batch scales first, then turns, then moves. With position (10, 0, 0), scale 2 and no
    // turn, a resource at (1, 0, 0) lands at 10 + 2 * 1, so (12, 0, 0).
    transform.makeTransform(batch.position, batch.scale, batch.orientation);
    const Ogre::Vector3 worldPosition = transform * resource.position;
    const Ogre::Vector3 worldScale = resource.scale * batch.scale;
    // The right-hand turn acts first: the resource's own, then that of the batch.
    const Ogre::Quaternion worldOrientation = batch.orientation * resource.orientation;

    Ogre::SceneNode* node = nullptr;
    // Makes the node on first demand and returns the same one afterwards. A resource without
    // children whose objects all give back null, in a batch without effects, ends with no node.
    const auto needNode = [&] {
        if (!node)
            node = createResourceNode(resource, parent, name, group);
        return node;
    };
    // Effects look up their nodes by name, so with any effect in the resource a node is made at
    // every level, even one that holds no object.
    if (!batch.resource.effects.empty())
        needNode();
    for (const auto& object : resource.movableObjects)
        if (Ogre::MovableObject* made = object->createBatchedObject(
                this, batch.resource, batch.parentName, worldPosition, worldOrientation, worldScale, batch.names))
            needNode()->attachObject(made);
    // Asking for the node here makes the parent exist before its child, even when the parent has
    // nothing attached.
    for (const auto& child : resource.childNodes)
        buildBatchedNode(batch, *child, needNode(), "", group);
    return node;
}

String OvScene::getGroupChildName(Ogre::SceneNode* node) {
    if (!node)
        return String();
    const ObjectMap& groups = m_objects[SceneObjType::Group];
    // Climbs until a node bears the name of a group in the name map. Unmanaged groups are not in
    // that map and are passed by.
    for (Ogre::SceneNode* at = node; at; at = at->getParentSceneNode()) {
        const auto found = groups.find(at->getName());
        if (found == groups.end() || !found->second)
            continue;
        // The nearest node on the way up that the group has a name for.
        const OvGroup* group = static_cast<const OvGroup*>(found->second);
        // Starts again from the given node and stops at the group's node at the latest, which is
        // the node itself or one above it, so the climb cannot run past the top. If a handle has
        // no name in the group but its parent is known as "door", the answer is "door".
        for (Ogre::SceneNode* inner = node;; inner = inner->getParentSceneNode()) {
            String childName = group->findChildNode(inner);
            if (!childName.empty() || inner == at)
                return childName;
        }
    }
    return String();
}

void OvScene::setAllEffectVisible(bool visible) {
    // Kept for groups still to come, since finishGroup reads it; the loop covers those already
    // registered.
    m_allEffectsVisible = visible;
    for (const auto& [name, group] : m_objects[SceneObjType::Group])
        static_cast<OvGroup*>(group)->setEffectsVisibleEx(visible);
}

void OvScene::setGroupMipmapBias(float bias) {
    m_groupMipmapBias = bias;
    for (const auto& [name, group] : m_objects[SceneObjType::Group])
        static_cast<OvGroup*>(group)->setMipmapBias(bias);
}

void OvScene::setCollectionsVisible(bool visible) {
    // Nothing is remembered here, unlike in the two setters above: groups made later are not
    // affected by this call.
    for (const auto& [name, group] : m_objects[SceneObjType::Group])
        static_cast<OvGroup*>(group)->setVisible(visible);
}

} // namespace OrvelEngine
