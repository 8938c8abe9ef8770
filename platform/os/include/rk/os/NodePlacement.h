#pragma once
// Placing a scene node with numbers that came from a data file or a host: a part of a transform outside its meaning
// (see ValueBounds.h) is not applied, so that no place, turn or size that Ogre cannot bound reaches the scene graph.
// The engine's scene objects and the effect library's effects are placed through these. The node's thread.

#include "rk/os/Export.h"

#include <OgreQuaternion.h>
#include <OgreVector.h>

namespace Ogre {
class Node;
}

namespace rk::os {

/// Each sets its part of the node and gives true, or leaves the node as it is and gives false.
RK_EXPORT bool placeNode(Ogre::Node& node, const Ogre::Vector3& position);
/// A rotation of some length, normalised.
RK_EXPORT bool turnNode(Ogre::Node& node, const Ogre::Quaternion& orientation);
RK_EXPORT bool scaleNode(Ogre::Node& node, const Ogre::Vector3& scale);

} // namespace rk::os
