#include "OrvelEngine/scene/OvScene.h"
#include "OrvelEngine/scene/environment/OvCombinationMgr.h"

#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

namespace OrvelEngine {

OvCombination::OvCombination(OvScene* scene, const String& name, const std::vector<unsigned int>& members,
                             Ogre::ColourValue colour)
    : m_members(members), m_colour(colour), m_name(name), m_scene(scene) {
    if (m_scene && m_scene->getRootNode())
        m_node = m_scene->getRootNode()->createChildSceneNode();
}

OvCombination::~OvCombination() {
    if (!m_node)
        return;
    m_node->removeAllChildren();
    m_node->detachAllObjects();
    m_node->getCreator()->destroySceneNode(m_node);
}

CbDetailSnapshot OvCombination::getDetailSnapshot() const {
    CbDetailSnapshot snapshot;
    snapshot.name = m_name;
    snapshot.colour = m_colour;
    snapshot.frozen = m_frozen;
    if (!m_scene)
        return snapshot;
    for (const unsigned int uid : m_members) {
        OvSceneObj* object = m_scene->findObj(uid);
        if (!object)
            continue;
        CbDetailSnapshot::Member member;
        member.type = object->getObjType();
        if (Ogre::SceneNode* node = object->getSceneNode()) {
            member.position = node->getPosition();
            member.orientation = node->getOrientation();
            member.scale = node->getScale();
        }
        snapshot.members.push_back(member);
    }
    return snapshot;
}

void OvCombination::update(float /*seconds*/) {}

void OvCombination::updateBoundingBox() {}

} // namespace OrvelEngine
