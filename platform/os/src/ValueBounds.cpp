#include "rk/os/ValueBounds.h"

#include <OgreMath.h>

#include <cmath>

namespace rk::os {
namespace {

bool within(float value, float lowest, float highest) {
    return std::isfinite(value) && value >= lowest && value <= highest;
}

} // namespace

bool isWithin(Meaning meaning, float value) {
    switch (meaning) {
    case Meaning::Position:
        return within(value, -kWorldExtent, kWorldExtent);
    case Meaning::Length:
        return within(value, 0.0f, kWorldExtent);
    case Meaning::Scale:
        return within(std::fabs(value), kMinScaleFactor, kMaxScaleFactor);
    case Meaning::FieldOfView:
        return std::isfinite(value) && value > kMinFieldOfViewDegrees && value < kMaxFieldOfViewDegrees;
    case Meaning::Angle:
        return within(value, -kMaxAngleDegrees, kMaxAngleDegrees);
    case Meaning::Duration:
        return within(value, 0.0f, kMaxDurationSeconds);
    case Meaning::PositiveDuration:
        return value > 0.0f && within(value, 0.0f, kMaxDurationSeconds);
    case Meaning::Speed:
        return value > 0.0f && within(value, 0.0f, kMaxSpeed);
    case Meaning::Rate:
        return within(value, 0.0f, kMaxRatePerSecond);
    case Meaning::Falloff:
        return within(value, 0.0f, kMaxFalloffPerUnit);
    case Meaning::Factor:
        return within(value, -kMaxScaleFactor, kMaxScaleFactor);
    case Meaning::Share:
        return within(value, 0.0f, 1.0f);
    }
    return false;
}

bool isWithinRadians(Meaning meaning, float radians) {
    return std::isfinite(radians) && isWithin(meaning, Ogre::Math::RadiansToDegrees(radians));
}

bool isWithin(Meaning meaning, const Ogre::Vector2& value) {
    return isWithin(meaning, value.x) && isWithin(meaning, value.y);
}

bool isWithin(Meaning meaning, const Ogre::Vector3& value) {
    return isWithin(meaning, value.x) && isWithin(meaning, value.y) && isWithin(meaning, value.z);
}

bool isRotation(const Ogre::Quaternion& rotation) {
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
    const float largest = std::fmax(std::fabs(direction.x), std::fmax(std::fabs(direction.y), std::fabs(direction.z)));
    return largest >= kMinDirectionLength;
}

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
    return "a number";
}

} // namespace rk::os
