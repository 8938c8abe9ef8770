/*
 * Keeps a scene node unrotated and copies the node's world bounds into m_pickAABB. Both the
 * animation step and the bounds update end in takeNodeBounds.
 */
#include "OrvelEngine/scene/object/OvLogicObj.h"

#include "OwnedNode.h"

#include <OgreSceneNode.h>

namespace OrvelEngine {

OvLogicObj::OvLogicObj(OvScene* scene, Ogre::SceneNode* node, const String& name, const String& /*unused*/)
    : OvSceneObj(scene, node, name) {}

OvLogicObj::~OvLogicObj() {
    destroyOwnedNode(*this);
}

void OvLogicObj::advanceAnimationTime(float /*timeStep*/, bool /*visible*/) {
    if (Ogre::SceneNode* node = getSceneNode())
        node->setOrientation(Ogre::Quaternion::IDENTITY);
    // This comes after the orientation reset so that the box is taken from the unrotated node.
    takeNodeBounds();
}

void OvLogicObj::updateWorldBoundingBox() {
    takeNodeBounds();
}

void OvLogicObj::_onFlagUpdated(unsigned long /*changedBits*/) {
    showBoundingBoxByFlag();
}

void OvLogicObj::takeNodeBounds() {
    Ogre::SceneNode* node = getSceneNode();
    if (!node)
        return;
    // The node must be updated first, or the box read next could belong to its former transform.
    node->_update(/*updateChildren=*/false, /*parentHasChanged=*/true);
    m_pickAABB = node->_getWorldAABB();
}

} // namespace OrvelEngine
