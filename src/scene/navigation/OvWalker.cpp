/*
 * Forwards the default walker's step costs and heuristic to the shared functions in WalkRules.h.
 */
#include "OrvelEngine/scene/navigation/OvWalker.h"

#include "WalkRules.h"

namespace OrvelEngine {

OvWalker::~OvWalker() = default;

int OvWalker::GetStepCost(int x1, int y1, int x2, int y2) {
    return walker::stepCost(x1, y1, x2, y2);
}

// Only toRoad affects the price; the kind of cell being left does not.
int OvWalker::GetRoadStepCost(int x1, int y1, int x2, int y2, bool /*fromRoad*/, bool toRoad) {
    return walker::roadStepCost(x1, y1, x2, y2, toRoad);
}

int OvWalker::GetHeuristic(int x1, int y1, int x2, int y2) {
    return walker::heuristic(x1, y1, x2, y2);
}

} // namespace OrvelEngine
