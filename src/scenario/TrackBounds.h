#pragma once
// What the cut-scene's tracks take from a file or a host and hand on to Ogre: the shared bounds by meaning, with the
// values that a scenario gives for "none". A value outside is not taken (a state, a start placement) or not handed on
// (the member keeps what it last had).

#include "OrvelEngine/scenario/ScenarioTime.h"

#include "data/ValueBounds.h"

#include <cmath>

namespace OrvelEngine::trackbounds {

using data::Meaning;

inline bool isPosition(const Ogre::Vector3& position) {
    return data::isWithin(Meaning::Position, position);
}

/// An angle in degrees: a yaw, a roll.
inline bool isAngle(float degrees) {
    return data::isWithin(Meaning::Angle, degrees);
}

/// A camera direction, or none (zero): a camera given none keeps its own.
inline bool isDirectionOrNone(const Ogre::Vector3& direction) {
    return direction == Ogre::Vector3::ZERO || data::isDirection(direction);
}

/// A field of view in degrees that a camera can take.
inline bool isFieldOfView(float degrees) {
    return data::isWithin(Meaning::FieldOfView, degrees);
}

/// A field of view, or none (0): a camera given none keeps its own.
inline bool isFieldOfViewOrNone(float degrees) {
    return degrees == 0.0f || isFieldOfView(degrees);
}

/// A uniform scale, or 0: what a scale that does not read gives, which shrinks the member to nothing.
inline bool isScaleOrZero(float scale) {
    return scale == 0.0f || data::isWithin(Meaning::Scale, scale);
}

/// A number of frames that a text on screen may stay.
inline bool isFrameSpan(unsigned int frames) {
    return data::isWithin(Meaning::Duration, static_cast<float>(frames) * kScenarioFrameTime);
}

/// A number that a host hands the screen as it stands (a fade, a place on the screen).
inline bool isFinite(float value) {
    return std::isfinite(value);
}

} // namespace OrvelEngine::trackbounds
