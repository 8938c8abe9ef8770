/*
 * Walks a node tree depth first, parents before children; a visitor returning false skips that
 * node's subtree, not its siblings.
 */
#include "OrvelEngine/shell/OvUtil.h"

#include <OgreNode.h>

namespace OrvelEngine {

void _visitNodeTree(Ogre::Node* node, OvNodeVisitor visitor, void* userData) {
    if (!visitor(node, userData))
        return;
    for (unsigned short i = 0; i < node->numChildren(); ++i)
        _visitNodeTree(node->getChild(i), visitor, userData);
}

} // namespace OrvelEngine
