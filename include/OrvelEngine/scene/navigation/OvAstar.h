#pragma once

#include "OrvelEngine/OvPrerequisites.h"

#include <cstdint>
#include <list>
#include <memory>

namespace OrvelEngine {

class CTerrainMapFind;
class OvMapInterface;
class OvWalker;

/// A grid cell of a found path: column x, row y.
struct OV_EXPORT tagPOINT {
    long x = 0;
    long y = 0;
};

/// One cell reached by the search. Costs are in the walker's units (10 per straight road step).
struct OV_EXPORT SAstarNode {
    int x = 0;
    int y = 0;
    /// Estimated cost to the target.
    int h = 0;
    /// Cost from the start along the parent chain.
    int g = 0;
    /// The cell this one was reached from; null for the start.
    SAstarNode* parent = nullptr;

    int f() const { return g + h; }
};

/// A* search on a grid given by an `OvMapInterface`, with the costs of an `OvWalker`. Steps go to the eight
/// neighbours, and a diagonal step never cuts a blocked corner. The routes are not always the shortest: a
/// node improved while open keeps its place in the open list. Host thread only.
///
/// All nodes come from a pool of `maxNodes` made at construction; when it runs out no further cells are
/// opened and the search ends with the best node reached. Cell indices (y * width + x) must stay below
/// `kMaxCells`: a search that reaches beyond throws std::out_of_range.
class OV_EXPORT OvAstar {
public:
    /// Cells the open and closed sets can hold.
    static constexpr int kMaxCells = 1 << 20;

    explicit OvAstar(int maxNodes);
    virtual ~OvAstar();
    OvAstar(const OvAstar&) = delete;
    OvAstar& operator=(const OvAstar&) = delete;

    /// Borrows the map and reads its width and height, which stay fixed until the next call.
    void InitMapInterface(OvMapInterface* map);
    OvMapInterface* getMapInterface() const { return m_mapInterface; }
    /// Borrows a cost policy, which must outlive its use here; null goes back to the default walker, which the
    /// search owns.
    void InitWalker(OvWalker* walker);
    OvWalker* GetWalker() const { return m_walker; }

    /// Sets up a search from (sx, sy) to (tx, ty). Nothing is searched when a cell lies off the grid or both are
    /// one cell. A blocked target is answered at once with the straight line to the last walkable cell before
    /// it (or with no path); with `tryStraight`, a walkable straight line is answered at once too.
    void StartFindPath(int sx, int sy, int tx, int ty, bool tryStraight);
    /// Expands the best open node, with neighbours `stride` cells away. True when the search is over: the
    /// target was reached or nothing is left open.
    bool Step(int stride);
    /// Starts with `tryStraight` and steps at most maxSteps - 1 times (without limit when maxSteps <= 0).
    /// True when the search ended within that.
    bool FindPath(int sx, int sy, int tx, int ty, int maxSteps);

    /// Appends the cells of the result after the start, thinned, to an empty list, and answers their number:
    /// the target alone for a straight line, else the chain to the target or to the closest node reached;
    /// 0 when there is none.
    int GetFindPath(std::list<tagPOINT>& path);
    /// The target of the last search; after a blocked target, the cell that stands for it.
    void GetTargetPos(int& x, int& y) const;
    /// Whether the last answer is a straight line to the target rather than a chain of cells.
    bool GetLinePath() const { return m_linePath; }

    /// Whether every step along the grid line from (x1, y1) to (x2, y2) can be walked.
    bool CanWalkStraight(int x1, int y1, int x2, int y2);
    /// Whether a step from (px, py) into (x, y) can be walked: the cell, and for a diagonal step both corner cells.
    bool IsGridCanWalk(int x, int y, int px, int py);
    /// Whether each of the two cells is a road; always true.
    bool IsGridIsRoad(int x1, int y1, int x2, int y2, bool& firstIsRoad, bool& secondIsRoad);

    /// Moves the target to the farthest cell walkable along the grid line from the start towards it, and makes
    /// that a straight-line answer; with not even the first step walkable there is no path.
    void FindNearestPoint(int sx, int sy, int tx, int ty);
    /// Along the grid line from (sx, sy) towards (tx, ty), within 15 cells, the last walkable cell before any
    /// cell that cannot be flown over. False when there is none, or the line meets such a cell.
    bool FindFlyPoint(int sx, int sy, int tx, int ty, int& ox, int& oy);

    bool IsNodeInOpen(int x, int y) const;
    void SetNodeInOpen(int x, int y, bool open);
    bool IsNodeInClose(int x, int y) const;
    void SetNodeInClose(int x, int y, bool closed);

    /// Drops cells that lie midway between their neighbours or on one straight slope with them.
    void OptimizePath(std::list<tagPOINT>& path);
    /// Opens (x, y) from `parent`, or gives an open cell the cheaper route through `parent`.
    void ExpandSuccessor(int x, int y, SAstarNode* parent);

private:
    class CellSets;
    class OpenList;
    class Neighbourhood;

    /// Only the engine calls these, so they need no run-time lookup.
#define OV_ASTAR_INTERNAL __attribute__((visibility("hidden")))
    OV_ASTAR_INTERNAL void expandNeighbours(SAstarNode* node, int stride);
    /// The common case of expandNeighbours spelled out: stride 1, all eight neighbours on the grid, the terrain's
    /// own map and the default walker. The same order, tests and costs; false, doing nothing, outside that case.
    OV_ASTAR_INTERNAL bool expandInnerOnTerrain(SAstarNode* node);
    OV_ASTAR_INTERNAL void expand(int dx, int dy, SAstarNode* parent, Neighbourhood& around);
    /// Opens (x, y) from `parent` at cost g, or gives the open cell the cheaper route.
    OV_ASTAR_INTERNAL void open(int x, int y, std::int64_t index, SAstarNode* parent, int g);
#undef OV_ASTAR_INTERNAL
    std::int64_t cellIndex(int x, int y) const {
        return static_cast<std::int64_t>(y) * m_width + x;
    }
    int stepCost(int x1, int y1, int x2, int y2, bool fromRoad, bool toRoad);
    int heuristic(int x, int y);

    OvMapInterface* m_mapInterface = nullptr;
    /// The map when it is exactly the terrain's, whose flags the search then reads itself.
    CTerrainMapFind* m_terrainMap = nullptr;
    std::unique_ptr<OvWalker> m_defaultWalker;
    OvWalker* m_walker = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_startX = 0;
    int m_startY = 0;
    int m_targetX = 0;
    int m_targetY = 0;
    bool m_linePath = false;
    std::unique_ptr<OpenList> m_openHeap;
    SAstarNode* m_bestNode = nullptr;
    /// The open set and the closed set.
    std::unique_ptr<CellSets> m_cellSets;
    /// Node of each open cell by cell index; an entry means something only while the cell's open bit is set.
    std::unique_ptr<std::int32_t[]> m_cellNodes;
    std::unique_ptr<SAstarNode[]> m_nodes;
    int m_usedNodes = 0;
    int m_maxNodes = 0;
};

} // namespace OrvelEngine
