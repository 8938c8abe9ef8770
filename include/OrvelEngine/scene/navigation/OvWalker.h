#pragma once

#include "OrvelEngine/OvPrerequisites.h"

namespace OrvelEngine {

/// The cost policy of the path search, in integer cost units where one straight step on a road costs 10.
/// Derive from it to change the costs; the search borrows a host's walker (`OvAstar::InitWalker`).
class OV_EXPORT OvWalker {
public:
    /// Cost of a straight step into a road cell, and of any straight step in `GetStepCost`.
    static constexpr int kStraightCost = 10;
    /// Cost of a diagonal step into a road cell, and of any diagonal step in `GetStepCost`.
    static constexpr int kDiagonalCost = 14;
    /// Off the road every step costs this many times as much.
    static constexpr int kOffRoadFactor = 3;

    virtual ~OvWalker();

    /// 10 for a straight step (same column or same row), else 14.
    virtual int GetStepCost(int x1, int y1, int x2, int y2);
    /// The cost the search uses for a step from (x1, y1) into (x2, y2): 10 straight and 14 diagonal into a road
    /// cell, 30 and 42 into any other cell. `fromRoad` is there for policies of the host's own.
    virtual int GetRoadStepCost(int x1, int y1, int x2, int y2, bool fromRoad, bool toRoad);
    /// Estimated cost from (x1, y1) to (x2, y2): the Manhattan distance times 10.
    virtual int GetHeuristic(int x1, int y1, int x2, int y2);
};

} // namespace OrvelEngine
