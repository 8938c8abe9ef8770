#pragma once
// The walk rules of the path search, in one place: which cells of the terrain's walk grid can be walked and are
// roads, which steps between neighbours are allowed, and what the default walker charges for them. The terrain map,
// the search's general path and its fast path over the terrain grid all use these.

#include "OrvelEngine/scene/navigation/CTerrainMapFind.h"
#include "OrvelEngine/scene/navigation/OvWalker.h"

#include <cstdlib>

namespace OrvelEngine::walker {

/// A terrain cell of that flag byte can be walked when no walk-blocking bit is set.
constexpr bool cellWalkable(unsigned char flag) {
    return (flag & CTerrainMapFind::kBlockWalkBits) == 0;
}

/// A road is a walkable cell with the road bit.
constexpr bool cellIsRoad(unsigned char flag) {
    return cellWalkable(flag) && (flag & CTerrainMapFind::kRoadBit) != 0;
}

/// Whether the step from (px, py) into its neighbour (x, y) is allowed: the cell must be walkable, and a diagonal
/// step must not cut a corner, so both cells beside it must be walkable too. `canWalk(x, y)` answers for one cell;
/// the cells beside are asked only when the cell itself can be walked and the step is diagonal.
template <class CanWalk>
[[gnu::always_inline]] inline bool canStep(int x, int y, int px, int py, CanWalk&& canWalk) {
    if (!canWalk(x, y))
        return false;
    // Both sides are asked: over a neighbourhood held as bits that is one test instead of two.
    return x == px || y == py || (canWalk(x, py) & canWalk(px, y));
}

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
