/*
 * Keeps a light's scene node unrotated and at unit scale, and owns that node until destruction.
 * Only the node's position is left for others to set.
 */
#include "OrvelEngine/scene/object/OvExtraLightObj.h"

#include "OwnedNode.h"

#include <OgreSceneNode.h>

namespace OrvelEngine {

OvExtraLightObj::OvExtraLightObj(OvScene* scene, Ogre::SceneNode* node, const String& name, const String& /*unused*/)
    : OvSceneObj(scene, node, name) {}

OvExtraLightObj::~OvExtraLightObj() {
    destroyOwnedNode(*this);
}

void OvExtraLightObj::advanceAnimationTime(float /*timeStep*/, bool /*visible*/) {
    if (Ogre::SceneNode* node = getSceneNode()) {
        // Any rotation or scale given to the node lasts only until the next call.
        node->setOrientation(Ogre::Quaternion::IDENTITY);
        node->setScale(Ogre::Vector3::UNIT_SCALE);
    }
}

void OvExtraLightObj::updateWorldBoundingBox() {
    // Passing parentHasChanged as true makes the node derive its transform again even if it is not
    // marked as changed.
    if (Ogre::SceneNode* node = getSceneNode())
        node->_update(/*updateChildren=*/false, /*parentHasChanged=*/true);
}

void OvExtraLightObj::_onFlagUpdated(unsigned long /*changedBits*/) {
    showBoundingBoxByFlag();
}

} // namespace OrvelEngine
