#pragma once
// The bounds by meaning (see rk/os/ValueBounds.h, where each is named once) as the engine's data layer uses them,
// and the one log line of a value outside its bound.

#include "OrvelEngine/OvPrerequisites.h"

#include <rk/os/ValueBounds.h>

namespace OrvelEngine::data {

using rk::os::describe;
using rk::os::isDirection;
using rk::os::isIndex;
using rk::os::isRotation;
using rk::os::isWithin;
using rk::os::isWithinRadians;
using rk::os::kMaxAngleDegrees;
using rk::os::kMaxCellsAcross;
using rk::os::kMaxDurationSeconds;
using rk::os::kMaxFalloffPerUnit;
using rk::os::kMaxFieldOfViewDegrees;
using rk::os::kMaxRatePerSecond;
using rk::os::kMaxScaleFactor;
using rk::os::kMaxSpeed;
using rk::os::kMinDirectionLength;
using rk::os::kMinFieldOfViewDegrees;
using rk::os::kMinScaleFactor;
using rk::os::kWorldExtent;
using rk::os::Meaning;

/// Writes one line to Ogre's log that a value of `attribute` in `element` of `file` is outside its meaning
/// and was not taken. `line` 0 leaves the line out. Host thread only.
void logOutOfBounds(const String& file, int line, const String& element, const char* attribute, const String& text,
                    const char* meaningText);

} // namespace OrvelEngine::data
