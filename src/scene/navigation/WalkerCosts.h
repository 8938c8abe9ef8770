#pragma once
// The default walker's costs, shared by the walker and the search's fast path.

#include "OrvelEngine/scene/navigation/OvWalker.h"

#include <cstdlib>

namespace OrvelEngine::walker {

inline int stepCost(int x1, int y1, int x2, int y2) {
    return x1 == x2 || y1 == y2 ? OvWalker::kStraightCost : OvWalker::kDiagonalCost;
}

inline int roadStepCost(int x1, int y1, int x2, int y2, bool toRoad) {
    const int cost = stepCost(x1, y1, x2, y2);
    return toRoad ? cost : cost * OvWalker::kOffRoadFactor;
}

inline int heuristic(int x1, int y1, int x2, int y2) {
    return (std::abs(x1 - x2) + std::abs(y1 - y2)) * OvWalker::kStraightCost;
}

} // namespace OrvelEngine::walker
