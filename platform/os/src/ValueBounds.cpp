/*
 * Checks that angles, rotations and directions are finite and within usable limits, and words the
 * permitted range of each meaning for messages.
 */
#include "rk/os/ValueBounds.h"

#include <OgreMath.h>

#include <cmath>

namespace rk::os {

bool isWithinRadians(Meaning meaning, float radians) {
    // The limits are compared in degrees, so pi radians is tested as 180.
    return std::isfinite(radians) && isWithin(meaning, Ogre::Math::RadiansToDegrees(radians));
}

bool isRotation(const Ogre::Quaternion& rotation) {
    // This must come before the fmax calls: fmax ignores a NaN when its other argument is a
    // number, so a rotation with one NaN would otherwise pass.
    if (!std::isfinite(rotation.w) || !std::isfinite(rotation.x) || !std::isfinite(rotation.y) ||
        !std::isfinite(rotation.z))
        return false;
    // The largest component bounds the length from below and keeps the square from overflowing.
    const float largest = std::fmax(std::fmax(std::fabs(rotation.w), std::fabs(rotation.x)),
                                    std::fmax(std::fabs(rotation.y), std::fabs(rotation.z)));
    return largest >= kMinDirectionLength && largest <= kWorldExtent;
}

bool isDirection(const Ogre::Vector3& direction) {
    if (!isWithin(Meaning::Position, direction))
        return false;
    // For (0, -3, 2) this is 3; without fabs the negative component would be lost.
    const float largest = std::fmax(std::fabs(direction.x), std::fmax(std::fabs(direction.y), std::fabs(direction.z)));
    return largest >= kMinDirectionLength;
}

// The ranges are written out by hand, so a changed limit needs its text changed too. The strings
// are literals and must not be freed.
const char* describe(Meaning meaning) {
    switch (meaning) {
    case Meaning::Position:
        return "a position within -1e6 to 1e6";
    case Meaning::Length:
        return "a length from 0 to 1e6";
    case Meaning::Scale:
        return "a scale of magnitude 1e-4 to 1e4";
    case Meaning::FieldOfView:
        return "a field of view between 0 and 180 degrees";
    case Meaning::Angle:
        return "an angle within 36000 degrees";
    case Meaning::Duration:
        return "a duration from 0 to 86400 seconds";
    case Meaning::PositiveDuration:
        return "a duration above 0 and up to 86400 seconds";
    case Meaning::Speed:
        return "a speed above 0 and up to 1e5 a second";
    case Meaning::Rate:
        return "a rate from 0 to 1000 a second";
    case Meaning::Falloff:
        return "a fall-off from 0 to 1000 a unit";
    case Meaning::Factor:
        return "a factor within -1e4 to 1e4";
    case Meaning::Share:
        return "a share from 0 to 1";
    }
    // Reached for a value outside the listed meanings. Leaving out a default case lets compilers
    // warn when a new meaning has no text.
    return "a number";
}

} // namespace rk::os
