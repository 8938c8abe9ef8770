/*
 * Searches a cell grid for a route in the A* way. InitMapInterface comes first, then
 * StartFindPath, which may settle the question with a straight line or else puts the start node in
 * the open list. Each Step takes the best open node, closes it and opens or improves its
 * neighbours. Nodes live in a pool of fixed size and are named by their slot, so parent pointers
 * stay valid until the next search reuses the pool. The parents from m_bestNode lead back to the
 * start.
 */
#include "OrvelEngine/scene/navigation/OvAstar.h"

#include "OrvelEngine/scene/navigation/CTerrainMapFind.h"
#include "OrvelEngine/scene/navigation/OvMapInterface.h"
#include "OrvelEngine/scene/navigation/OvWalker.h"
#include "OvAstarLists.h"
#include "WalkRules.h"

#include <rk/terrain/OvTerrainGridManager.h>

#include <algorithm>
#include <typeinfo>

namespace OrvelEngine {

// m_cellNodes is left unfilled because an entry counts only while the cell's open bit is set, and
// open() writes both together. With maxNodes of 0 or less one node is still allocated, but
// m_maxNodes is 0 and no node search starts.
OvAstar::OvAstar(int maxNodes)
    : m_defaultWalker(std::make_unique<OvWalker>()), m_walker(m_defaultWalker.get()),
      m_openHeap(std::make_unique<OpenList>(maxNodes)), m_cellSets(std::make_unique<CellSets>()),
      m_cellNodes(std::make_unique_for_overwrite<std::int32_t[]>(kMaxCells)),
      m_nodes(std::make_unique<SAstarNode[]>(maxNodes > 0 ? maxNodes : 1)), m_maxNodes(maxNodes > 0 ? maxNodes : 0) {}

OvAstar::~OvAstar() = default;

// The size is copied, so a map that changes size must be set again. A null map gives a size of 0
// by 0; StartFindPath then turns down every cell before it would use the map.
void OvAstar::InitMapInterface(OvMapInterface* map) {
    m_mapInterface = map;
    // The exact type is asked for, since a derived class could answer CanWalk or IsRoad
    // differently and expandInnerOnTerrain reads the flags without calling them.
    m_terrainMap = map && typeid(*map) == typeid(CTerrainMapFind) ? static_cast<CTerrainMapFind*>(map) : nullptr;
    m_width = map ? map->GetWidth() : 0;
    m_height = map ? map->GetHeight() : 0;
}

// The walker is not owned and must outlive its use here. Null brings back the default walker,
// which also allows the faster paths that compare against it.
void OvAstar::InitWalker(OvWalker* walker) {
    m_walker = walker ? walker : m_defaultWalker.get();
}

void OvAstar::StartFindPath(int sx, int sy, int tx, int ty, bool tryStraight) {
    m_openHeap->clear();
    m_bestNode = nullptr;
    m_linePath = false;
    m_usedNodes = 0;

    const auto inGrid = [this](int x, int y) { return x >= 0 && y >= 0 && x < m_width && y < m_height; };
    // With an empty open list and no best node, the next Step reports the end at once. The target
    // of the previous search is still in place.
    if (!inGrid(sx, sy) || !inGrid(tx, ty) || (sx == tx && sy == ty))
        return;
    m_startX = sx;
    m_startY = sy;
    m_targetX = tx;
    m_targetY = ty;

    // A blocked target cannot be entered, so the target is moved to the last cell reachable on the
    // straight line and no node search follows.
    if (!m_mapInterface->CanWalk(tx, ty)) {
        FindNearestPoint(sx, sy, tx, ty);
        return;
    }
    if (tryStraight && CanWalkStraight(sx, sy, tx, ty)) {
        m_linePath = true;
        return;
    }

    // Cleared only when a node search really begins; the returns above leave the bits of the last
    // search.
    m_cellSets->clear();
    if (m_maxNodes == 0)
        return;
    SAstarNode& start = m_nodes[0];
    start = SAstarNode{sx, sy, heuristic(sx, sy), 0, nullptr};
    m_usedNodes = 1;
    m_bestNode = &start;
    m_openHeap->append(0, start.f());
    const std::int64_t index = cellIndex(sx, sy);
    m_cellSets->setOpen(index, true);
    m_cellNodes[index] = 0;
}

// Returns true when the search is over, whether the target was reached or the open list ran empty.
// Compare m_bestNode with the target to tell the two apart.
bool OvAstar::Step(int stride) {
    if (m_openHeap->empty())
        return true;
    SAstarNode* const node = &m_nodes[m_openHeap->takeBest()];
    if (node->x == m_targetX && node->y == m_targetY) {
        m_bestNode = node;
        return true;
    }
    // The cell is closed before its neighbours are opened and is not opened again, even if a
    // cheaper way to it turns up later.
    m_cellSets->close(cellIndex(node->x, node->y));
    // Remembers the closed node with the smallest estimate to the target, so an unreachable target
    // still leaves a partial route. On a tie the earlier node stays.
    if (node->h < m_bestNode->h)
        m_bestNode = node;
    expandNeighbours(node, stride);
    return false;
}

// With maxSteps of 0 or less the search runs to its end. Otherwise at most maxSteps - 1 steps are
// made: 5 allows four. After false the state is kept, and further Step calls carry on from there.
bool OvAstar::FindPath(int sx, int sy, int tx, int ty, int maxSteps) {
    StartFindPath(sx, sy, tx, ty, /*tryStraight=*/true);
    if (maxSteps <= 0) {
        while (!Step(1)) {
        }
        return true;
    }
    for (int step = 1; step < maxSteps; ++step) {
        if (Step(1))
            return true;
    }
    return false;
}

/// The eight neighbours of one node at one stride, each cell asked of the map at most once.
class OvAstar::Neighbourhood {
public:
    Neighbourhood(OvMapInterface& map, int x, int y, int stride) : m_map(map), m_x(x), m_y(y), m_stride(stride) {}

    int x(int dx) const { return m_x + dx * m_stride; }
    int y(int dy) const { return m_y + dy * m_stride; }

    /// The step into neighbour (dx, dy), which may not cut a blocked corner.
    bool canStep(int dx, int dy) {
        // The rule works on offsets around (0, 0), so they index the cache directly; the stride is
        // applied only when the map is asked.
        return walker::canStep(dx, dy, 0, 0, [this](int cx, int cy) { return canWalk(cx, cy); });
    }

    /// Whether neighbour (dx, dy), or the node itself at (0, 0), is a road.
    bool isRoad(int dx, int dy) { return m_map.IsRoad(x(dx), y(dy)); }

private:
    static constexpr signed char kUnknown = -1;

    bool canWalk(int dx, int dy) {
        signed char& known = m_walkable[dy + 1][dx + 1];
        if (known == kUnknown)
            known = m_map.CanWalk(x(dx), y(dy)) ? 1 : 0;
        return known != 0;
    }

    OvMapInterface& m_map;
    int m_x;
    int m_y;
    int m_stride;
    // The node's own cell is never stepped into.
    signed char m_walkable[3][3] = {
        {kUnknown, kUnknown, kUnknown}, {kUnknown, 0, kUnknown}, {kUnknown, kUnknown, kUnknown}};
};

namespace {

/// Neighbour offsets in the order they are opened; routes depend on it. Along the edge of the grid the order is
/// another one, and neighbours off the grid are left out.
constexpr int kInnerOrder[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};
constexpr int kEdgeOrder[8][2] = {{-1, -1}, {-1, 1}, {-1, 0}, {1, -1}, {0, -1}, {0, 1}, {1, 1}, {1, 0}};

} // namespace

// Both run for every neighbour of every node taken: they are built into their callers.
[[gnu::always_inline]] inline void OvAstar::expand(int dx, int dy, SAstarNode* parent, Neighbourhood& around) {
    const int x = around.x(dx);
    const int y = around.y(dy);
    const std::int64_t index = cellIndex(x, y);
    // The closed bit is tested first, as it spares the map calls behind canStep.
    if (m_cellSets->isClosed(index) || !around.canStep(dx, dy))
        return;
    // The default walker does not look at the road it leaves.
    const bool parentOnRoad = m_walker != m_defaultWalker.get() && around.isRoad(0, 0);
    open(x, y, index, parent, parent->g + stepCost(parent->x, parent->y, x, y, parentOnRoad, around.isRoad(dx, dy)));
}

// Does the work of expand for a single given cell, asking the map directly instead of through the
// cache of a Neighbourhood.
void OvAstar::ExpandSuccessor(int x, int y, SAstarNode* parent) {
    const std::int64_t index = cellIndex(x, y);
    if (m_cellSets->isClosed(index) || !IsGridCanWalk(x, y, parent->x, parent->y))
        return;
    open(x, y, index, parent,
         parent->g + stepCost(parent->x, parent->y, x, y, m_mapInterface->IsRoad(parent->x, parent->y),
                              m_mapInterface->IsRoad(x, y)));
}

[[gnu::always_inline]] inline void OvAstar::open(int x, int y, std::int64_t index, SAstarNode* parent, int g) {
    if (m_cellSets->isOpen(index)) {
        // A bit set from outside names no node: there is nothing to improve.
        const std::int32_t slot = m_cellNodes[index];
        if (slot < 0 || slot >= m_usedNodes || m_nodes[slot].x != x || m_nodes[slot].y != y)
            return;
        SAstarNode& node = m_nodes[slot];
        // Only a strictly cheaper way replaces the parent; an equal one keeps the first found. The
        // estimate h depends on the cell alone and stays.
        if (g < node.g) {
            node.parent = parent;
            node.g = g;
            m_openHeap->changeF(slot, node.f());
        }
        return;
    }
    // With the pool full, new cells are dropped without being marked open, while nodes already
    // open can still be improved and taken.
    if (m_usedNodes >= m_maxNodes)
        return;
    m_cellSets->setOpen(index, true);
    const int slot = m_usedNodes++;
    m_cellNodes[index] = slot;
    SAstarNode& node = m_nodes[slot];
    node = SAstarNode{x, y, heuristic(x, y), g, parent};
    m_openHeap->append(slot, node.f());
}

// Opens the same neighbours as the general way, but reads the flag bytes directly. False means
// nothing was done and the caller must use the general way; true means the node is finished, even
// if no neighbour could be opened.
bool OvAstar::expandInnerOnTerrain(SAstarNode* node) {
    if (!m_terrainMap || m_walker != m_defaultWalker.get())
        return false;
    const Ogre::OvTerrainGridManager* grid = m_terrainMap->getGridManager();
    const unsigned char* flags = grid ? grid->getFlagData() : nullptr;
    if (!flags)
        return false;
    int columns = 0;
    int rows = 0;
    grid->getSize(columns, rows);
    const int x = node->x;
    const int y = node->y;
    // All nine cells must lie inside both the search grid and the flag array. With a smaller width
    // of 64, x may run from 1 to 62. The largest cell index is checked too, in 64 bits so that the
    // product cannot overflow.
    if (x < 1 || y < 1 || x + 1 >= std::min(m_width, columns) || y + 1 >= std::min(m_height, rows) ||
        static_cast<std::int64_t>(y + 1) * m_width + x + 1 >= kMaxCells)
        return false;
    // Walkability and road of the nine cells, one bit per cell: bit 3 * (dy + 1) + (dx + 1) for the neighbour
    // (dx, dy).
    unsigned walkable = 0;
    unsigned road = 0;
    for (int row = 0; row < 3; ++row) {
        // Rows of the flag array are as long as the terrain grid is wide, which may differ from
        // m_width. For x = 5, y = 3 and 10 columns, row 0 starts at 2 * 10 + 4 = 24, the cell (4,
        // 2).
        const unsigned char* line = flags + static_cast<std::size_t>(y + row - 1) * columns + (x - 1);
        for (int column = 0; column < 3; ++column) {
            const unsigned bit = 1u << (3 * row + column);
            if (walker::cellWalkable(line[column])) {
                walkable |= bit;
                if (walker::cellIsRoad(line[column]))
                    road |= bit;
            }
        }
    }
    // Must number the cells as the loop above does: (1, -1) gives 3 * 0 + 2, so bit 2.
    const auto bit = [](int cx, int cy) __attribute__((always_inline)) {
        return 1u << (3 * (cy + 1) + cx + 1);
    };
    const auto visit = [&](int dx, int dy) __attribute__((always_inline)) {
        // Here the step rule costs only bit tests, so it goes before the closed lookup, the
        // reverse of expand.
        if (!walker::canStep(dx, dy, 0, 0, [&](int cx, int cy) { return (walkable & bit(cx, cy)) != 0; }))
            return;
        const std::int64_t index = cellIndex(x + dx, y + dy);
        if (m_cellSets->isClosed(index))
            return;
        open(x + dx, y + dy, index, node, node->g + walker::roadStepCost(0, 0, dx, dy, (road & bit(dx, dy)) != 0));
    };
    // kInnerOrder, written out.
    visit(-1, -1);
    visit(-1, 0);
    visit(-1, 1);
    visit(0, -1);
    visit(0, 1);
    visit(1, -1);
    visit(1, 0);
    visit(1, 1);
    return true;
}

void OvAstar::expandNeighbours(SAstarNode* node, int s) {
    if (s == 1 && expandInnerOnTerrain(node))
        return;
    Neighbourhood around(*m_mapInterface, node->x, node->y, s);
    // The first row is for x and the second for y, indexed by offset + 1. At x = 0 with stride 1,
    // inside[0][0] is false, so the three neighbours with dx = -1 are left out and kEdgeOrder is
    // used.
    const bool inside[3][3] = {{node->x - s >= 0, true, node->x + s < m_width},
                               {node->y - s >= 0, true, node->y + s < m_height}};
    const bool allInside = inside[0][0] && inside[0][2] && inside[1][0] && inside[1][2];
    for (const auto& [dx, dy] : allInside ? kInnerOrder : kEdgeOrder) {
        if (inside[0][dx + 1] && inside[1][dy + 1])
            expand(dx, dy, node, around);
    }
}

int OvAstar::stepCost(int x1, int y1, int x2, int y2, bool fromRoad, bool toRoad) {
    // The default walker's costs are known here, which spares a call for each step.
    if (m_walker == m_defaultWalker.get())
        return walker::roadStepCost(x1, y1, x2, y2, toRoad);
    return m_walker->GetRoadStepCost(x1, y1, x2, y2, fromRoad, toRoad);
}

int OvAstar::heuristic(int x, int y) {
    if (m_walker == m_defaultWalker.get())
        return walker::heuristic(x, y, m_targetX, m_targetY);
    return m_walker->GetHeuristic(x, y, m_targetX, m_targetY);
}

// This is where the route is meant to end, which differs from the cell asked for when
// FindNearestPoint has moved the target.
void OvAstar::GetTargetPos(int& x, int& y) const {
    x = m_targetX;
    y = m_targetY;
}

bool OvAstar::IsNodeInOpen(int x, int y) const {
    return m_cellSets->isOpen(cellIndex(x, y));
}

// Changes the bit alone: no node is made and the open list is not touched. Set bits after
// StartFindPath, which clears them when it begins a node search. A cell index out of range throws.
void OvAstar::SetNodeInOpen(int x, int y, bool open) {
    m_cellSets->setOpen(cellIndex(x, y), open);
}

bool OvAstar::IsNodeInClose(int x, int y) const {
    return m_cellSets->isClosed(cellIndex(x, y));
}

// A closed cell is skipped when neighbours are opened. Unlike CellSets::close this leaves the open
// bit, and a node already in the open list is still taken.
void OvAstar::SetNodeInClose(int x, int y, bool closed) {
    m_cellSets->setClosed(cellIndex(x, y), closed);
}

} // namespace OrvelEngine
