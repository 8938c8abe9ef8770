/*
 * Asks the node itself for its creator, so callers need not keep a scene manager.
 */
#include "OwnedNode.h"

#include "OrvelEngine/scene/OvSceneObj.h"

#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

namespace OrvelEngine {

void destroyOwnedNode(OvSceneObj& object) {
    if (Ogre::SceneNode* node = object.getSceneNode())
        node->getCreator()->destroySceneNode(node);
}

} // namespace OrvelEngine
