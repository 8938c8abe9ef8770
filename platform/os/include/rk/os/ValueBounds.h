#pragma once
// What a number that comes from a data file or from a host may be, by what it means. Every bound is named once
// here; the engine's readers of data files, the operations that take numbers from a host and the platform libraries
// that a host can reach directly all check against these before a value reaches Ogre or drives a loop. Any thread.

#include "rk/os/Export.h"

#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <cmath>
#include <cstddef>

namespace rk::os {

/// Largest coordinate, offset or extent of anything placed in a world, in world units. A map is a few
/// thousand units across; this leaves room for any world while its squares and sums stay far inside a float.
constexpr float kWorldExtent = 1.0e6f;
/// Smallest and largest magnitude of a scale factor. A mirror (a negative factor) is a scale too.
constexpr float kMinScaleFactor = 1.0e-4f;
constexpr float kMaxScaleFactor = 1.0e4f;
/// Shortest length of a direction or of a rotation's quaternion before it is normalised.
constexpr float kMinDirectionLength = 1.0e-6f;
/// Widest and narrowest field of view, in degrees, both excluded.
constexpr float kMinFieldOfViewDegrees = 0.0f;
constexpr float kMaxFieldOfViewDegrees = 180.0f;
/// Largest angle in degrees that a turn, a spin or an angular offset may be: a hundred whole turns.
constexpr float kMaxAngleDegrees = 36000.0f;
/// Longest duration in seconds that a time, a delay or a fade may have: one day.
constexpr float kMaxDurationSeconds = 86400.0f;
/// Fastest speed in world units a second: the whole world in ten seconds.
constexpr float kMaxSpeed = kWorldExtent / 10.0f;
/// Highest rate a second (a frequency, a count a second): far more than any frame rate shows.
constexpr float kMaxRatePerSecond = 1.0e3f;
/// Steepest fall-off for each world unit of distance (a fog's density, a shake's attenuation): gone within a
/// thousandth of a unit.
constexpr float kMaxFalloffPerUnit = 1.0e3f;

/// Most cells a mesh laid cell by cell over the ground (a decal) has across, whatever its size and the terrain's
/// grid: far more than any decal needs, and few enough that a build stays within a frame.
constexpr int kMaxCellsAcross = 1024;

/// What a number means, and so the range it must lie in. Every range also excludes NaN and the infinities.
enum class Meaning {
    Position,         ///< a coordinate: within ±kWorldExtent
    Length,           ///< a length, size, distance or radius: 0 to kWorldExtent
    Scale,            ///< a scale factor: magnitude kMinScaleFactor to kMaxScaleFactor
    FieldOfView,      ///< degrees, strictly between kMinFieldOfViewDegrees and kMaxFieldOfViewDegrees
    Angle,            ///< degrees: within ±kMaxAngleDegrees
    Duration,         ///< seconds: 0 to kMaxDurationSeconds
    PositiveDuration, ///< seconds: above 0, up to kMaxDurationSeconds
    Speed,            ///< world units a second: above 0, up to kMaxSpeed
    Rate,             ///< a frequency or an amount a second: 0 to kMaxRatePerSecond
    Falloff,          ///< a fall-off for each world unit: 0 to kMaxFalloffPerUnit
    Factor,           ///< a multiplier that may also be 0 or negative (a play speed, a bias): within ±kMaxScaleFactor
    Share,            ///< a share of a whole, as of a way eased each update: 0 to 1
};

namespace detail {
inline bool within(float value, float lowest, float highest) {
    return std::isfinite(value) && value >= lowest && value <= highest;
}
} // namespace detail

/// Whether the value lies in the range of its meaning. Inline, so that a check of a known meaning, made for every
/// character in every frame, comes down to two comparisons.
inline bool isWithin(Meaning meaning, float value) {
    using detail::within;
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

/// Whether every component lies in the range of the meaning.
inline bool isWithin(Meaning meaning, const Ogre::Vector2& value) {
    return isWithin(meaning, value.x) && isWithin(meaning, value.y);
}

inline bool isWithin(Meaning meaning, const Ogre::Vector3& value) {
    return isWithin(meaning, value.x) && isWithin(meaning, value.y) && isWithin(meaning, value.z);
}
/// A rotation: every component finite and a length of at least kMinDirectionLength, so that it normalises.
RK_EXPORT bool isRotation(const Ogre::Quaternion& rotation);
/// A direction: every component within ±kWorldExtent and a length of at least kMinDirectionLength.
RK_EXPORT bool isDirection(const Ogre::Vector3& direction);
/// An angle given in radians, against the range of its meaning in degrees (Angle or FieldOfView).
RK_EXPORT bool isWithinRadians(Meaning meaning, float radians);
/// Whether `index` names one of `count` entries.
inline bool isIndex(long long index, std::size_t count) {
    return index >= 0 && static_cast<unsigned long long>(index) < count;
}

/// The range of a meaning in words, for messages: "a position within -1e6 to 1e6".
RK_EXPORT const char* describe(Meaning meaning);

} // namespace rk::os
