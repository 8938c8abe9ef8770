#pragma once
// Placing a scene node with numbers that came from a data file or a host. Every scene object, group, decal and
// effect placement goes through here or through the effect library, which places its nodes with the same calls
// (rk/os/NodePlacement.h): a part of a transform outside its meaning (see ValueBounds.h) is not applied, so that no
// place, turn or size that Ogre cannot bound reaches the scene graph. Host thread only.

#include "OrvelEngine/OvPrerequisites.h"

#include <rk/os/NodePlacement.h>

#include <OgreAxisAlignedBox.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

namespace OrvelEngine::scene {

using rk::os::placeNode;
using rk::os::scaleNode;
using rk::os::turnNode;

/// Position, then orientation, then scale; each part within its meaning is set. True when all three were.
bool transformNode(Ogre::Node& node, const Ogre::Vector3& position, const Ogre::Quaternion& orientation,
                   const Ogre::Vector3& scale);

/// The turn of Euler angles in radians applied yaw about y, then pitch about x, then roll about z; the identity when
/// an angle is outside its meaning, with `valid` false.
Ogre::Quaternion eulerTurn(float yaw, float pitch, float roll, bool& valid);

/// The finite box that two corners span, whichever way round they are given; false, with the box unchanged, when a
/// corner is not a position.
bool boxBetween(const Ogre::Vector3& corner, const Ogre::Vector3& otherCorner, Ogre::AxisAlignedBox& box);

} // namespace OrvelEngine::scene
