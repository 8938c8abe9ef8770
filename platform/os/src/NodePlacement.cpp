/*
 * Writes a position, orientation or scale to an Ogre node if the value passes its check, and
 * otherwise returns false and leaves the node unchanged.
 */
#include "rk/os/NodePlacement.h"

#include "rk/os/ValueBounds.h"

#include <OgreNode.h>

namespace rk::os {

bool placeNode(Ogre::Node& node, const Ogre::Vector3& position) {
    if (!isWithin(Meaning::Position, position))
        return false;
    node.setPosition(position);
    return true;
}

bool turnNode(Ogre::Node& node, const Ogre::Quaternion& orientation) {
    if (!isRotation(orientation))
        return false;
    Ogre::Quaternion unit = orientation;
    // The check admits lengths other than 1: (0, 0, 0, 2) becomes (0, 0, 0, 1).
    unit.normalise();
    node.setOrientation(unit);
    return true;
}

bool scaleNode(Ogre::Node& node, const Ogre::Vector3& scale) {
    if (!isWithin(Meaning::Scale, scale))
        return false;
    node.setScale(scale);
    return true;
}

} // namespace rk::os
