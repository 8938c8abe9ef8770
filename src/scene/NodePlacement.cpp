/*
 * Sets a node's position, orientation and scale in turn, and makes a quaternion from angles or a
 * box from two corners only after their values pass a bounds check.
 */
#include "scene/NodePlacement.h"

#include "data/ValueBounds.h"

#include <OgreMatrix3.h>
#include <OgreNode.h>

namespace OrvelEngine::scene {

bool transformNode(Ogre::Node& node, const Ogre::Vector3& position, const Ogre::Quaternion& orientation,
                   const Ogre::Vector3& scale) {
    // Each result is stored before they are combined: joining the calls with && would skip the
    // turn and the scale once the position is refused.
    const bool placed = placeNode(node, position);
    const bool turned = turnNode(node, orientation);
    const bool scaled = scaleNode(node, scale);
    return placed && turned && scaled;
}

Ogre::Quaternion eulerTurn(float yaw, float pitch, float roll, bool& valid) {
    valid = data::isWithinRadians(data::Meaning::Angle, yaw) && data::isWithinRadians(data::Meaning::Angle, pitch) &&
            data::isWithinRadians(data::Meaning::Angle, roll);
    if (!valid)
        return Ogre::Quaternion::IDENTITY;
    Ogre::Matrix3 turn;
    turn.FromEulerAnglesYXZ(Ogre::Radian(yaw), Ogre::Radian(pitch), Ogre::Radian(roll));
    return Ogre::Quaternion(turn);
}

bool boxBetween(const Ogre::Vector3& corner, const Ogre::Vector3& otherCorner, Ogre::AxisAlignedBox& box) {
    if (!data::isWithin(data::Meaning::Position, corner) || !data::isWithin(data::Meaning::Position, otherCorner))
        return false;
    Ogre::Vector3 low = corner;
    // Corners (1, 5, 0) and (3, 2, 4) give low (1, 2, 0) and high (3, 5, 4).
    low.makeFloor(otherCorner);
    Ogre::Vector3 high = corner;
    high.makeCeil(otherCorner);
    box.setExtents(low, high);
    return true;
}

} // namespace OrvelEngine::scene
