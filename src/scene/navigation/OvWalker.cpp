#include "OrvelEngine/scene/navigation/OvWalker.h"

#include <cstdlib>

namespace OrvelEngine {

OvWalker::~OvWalker() = default;

int OvWalker::GetStepCost(int x1, int y1, int x2, int y2) {
    return x1 == x2 || y1 == y2 ? kStraightCost : kDiagonalCost;
}

int OvWalker::GetRoadStepCost(int x1, int y1, int x2, int y2, bool /*fromRoad*/, bool toRoad) {
    const int cost = x1 == x2 || y1 == y2 ? kStraightCost : kDiagonalCost;
    return toRoad ? cost : cost * kOffRoadFactor;
}

int OvWalker::GetHeuristic(int x1, int y1, int x2, int y2) {
    return (std::abs(x1 - x2) + std::abs(y1 - y2)) * kStraightCost;
}

} // namespace OrvelEngine
