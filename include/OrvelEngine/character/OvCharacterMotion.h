#pragma once
// A motion: one named action of an avatar (stand, run, attack) and the skeletal animations it plays.

#include "OrvelEngine/OvPrerequisites.h"

#include <vector>

namespace OrvelEngine {

/// One animation of a motion, with its playing options.
struct OV_EXPORT OvMotionAnimation {
    /// Skeleton file, ".skeleton" already rewritten to ".skl".
    String File;
    /// The animation's name inside that file.
    String Name;
    int Priority = 0;
    bool Loop = true;
    /// Blends from the previous animation.
    bool Transfer = true;
    /// Rotations interpolate along the shortest path.
    bool UseShortestPath = true;
};

/// A value type. A motion is playable only with at least one animation.
struct OV_EXPORT OvCharacterMotion {
    String Name;
    /// In file order.
    std::vector<OvMotionAnimation> Animations;
};

} // namespace OrvelEngine
