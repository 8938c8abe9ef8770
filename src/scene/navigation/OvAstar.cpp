#include "OrvelEngine/scene/navigation/OvAstar.h"

#include "OrvelEngine/scene/navigation/OvMapInterface.h"
#include "OrvelEngine/scene/navigation/OvWalker.h"
#include "OvAstarLists.h"

namespace OrvelEngine {

OvAstar::OvAstar(int maxNodes)
    : m_defaultWalker(std::make_unique<OvWalker>()), m_walker(m_defaultWalker.get()),
      m_openHeap(std::make_unique<OpenList>(maxNodes)), m_openSet(std::make_unique<CellSet>()),
      m_closeSet(std::make_unique<CellSet>()), m_cellNodes(std::make_unique_for_overwrite<std::int32_t[]>(kMaxCells)),
      m_nodes(std::make_unique<SAstarNode[]>(maxNodes > 0 ? maxNodes : 1)), m_maxNodes(maxNodes > 0 ? maxNodes : 0) {}

OvAstar::~OvAstar() = default;

void OvAstar::InitMapInterface(OvMapInterface* map) {
    m_mapInterface = map;
    m_width = map ? map->GetWidth() : 0;
    m_height = map ? map->GetHeight() : 0;
}

void OvAstar::InitWalker(OvWalker* walker) {
    m_walker = walker ? walker : m_defaultWalker.get();
}

void OvAstar::StartFindPath(int sx, int sy, int tx, int ty, bool tryStraight) {
    m_openHeap->clear();
    m_bestNode = nullptr;
    m_linePath = false;
    m_usedNodes = 0;

    const auto inGrid = [this](int x, int y) { return x >= 0 && y >= 0 && x < m_width && y < m_height; };
    if (!inGrid(sx, sy) || !inGrid(tx, ty) || (sx == tx && sy == ty))
        return;
    m_startX = sx;
    m_startY = sy;
    m_targetX = tx;
    m_targetY = ty;

    if (!m_mapInterface->CanWalk(tx, ty)) {
        FindNearestPoint(sx, sy, tx, ty);
        return;
    }
    if (tryStraight && CanWalkStraight(sx, sy, tx, ty)) {
        m_linePath = true;
        return;
    }

    m_openSet->clear();
    m_closeSet->clear();
    if (m_maxNodes == 0)
        return;
    SAstarNode& start = m_nodes[0];
    start = SAstarNode{sx, sy, m_walker->GetHeuristic(sx, sy, tx, ty), 0, nullptr};
    m_usedNodes = 1;
    m_bestNode = &start;
    m_openHeap->append(&start);
    const std::int64_t index = cellIndex(sx, sy);
    m_openSet->set(index, true);
    m_cellNodes[index] = 0;
}

bool OvAstar::Step(int stride) {
    if (m_openHeap->empty())
        return true;
    SAstarNode* const node = m_openHeap->takeBest();
    if (node->x == m_targetX && node->y == m_targetY) {
        m_bestNode = node;
        return true;
    }
    const std::int64_t index = cellIndex(node->x, node->y);
    m_openSet->set(index, false);
    m_closeSet->set(index, true);
    if (node->h < m_bestNode->h)
        m_bestNode = node;
    expandNeighbours(node, stride);
    return false;
}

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

void OvAstar::expandNeighbours(SAstarNode* node, int s) {
    const int x = node->x;
    const int y = node->y;
    const bool onRoad = m_mapInterface->IsRoad(x, y);
    const bool left = x - s >= 0;
    const bool top = y - s >= 0;
    const bool right = x + s < m_width;
    const bool bottom = y + s < m_height;
    if (left && top && right && bottom) {
        expand(x - s, y - s, node, onRoad);
        expand(x - s, y, node, onRoad);
        expand(x - s, y + s, node, onRoad);
        expand(x, y - s, node, onRoad);
        expand(x, y + s, node, onRoad);
        expand(x + s, y - s, node, onRoad);
        expand(x + s, y, node, onRoad);
        expand(x + s, y + s, node, onRoad);
        return;
    }
    // Along the edge the neighbours come in another order, which routes along the edge depend on.
    if (left) {
        if (top)
            expand(x - s, y - s, node, onRoad);
        if (bottom)
            expand(x - s, y + s, node, onRoad);
        expand(x - s, y, node, onRoad);
    }
    if (right) {
        if (top)
            expand(x + s, y - s, node, onRoad);
    }
    if (top)
        expand(x, y - s, node, onRoad);
    if (bottom)
        expand(x, y + s, node, onRoad);
    if (right) {
        if (bottom)
            expand(x + s, y + s, node, onRoad);
        expand(x + s, y, node, onRoad);
    }
}

void OvAstar::ExpandSuccessor(int x, int y, SAstarNode* parent) {
    expand(x, y, parent, m_mapInterface->IsRoad(parent->x, parent->y));
}

void OvAstar::expand(int x, int y, SAstarNode* parent, bool parentOnRoad) {
    const std::int64_t index = cellIndex(x, y);
    if (m_closeSet->test(index) || !IsGridCanWalk(x, y, parent->x, parent->y))
        return;
    const bool onRoad = m_mapInterface->IsRoad(x, y);
    const int g = parent->g + m_walker->GetRoadStepCost(parent->x, parent->y, x, y, parentOnRoad, onRoad);

    if (m_openSet->test(index)) {
        // A bit set from outside names no node: there is nothing to improve.
        const std::int32_t slot = m_cellNodes[index];
        if (slot < 0 || slot >= m_usedNodes || m_nodes[slot].x != x || m_nodes[slot].y != y)
            return;
        SAstarNode& open = m_nodes[slot];
        if (g < open.g) {
            open.parent = parent;
            open.g = g;
        }
        return;
    }
    if (m_usedNodes >= m_maxNodes)
        return;
    m_openSet->set(index, true);
    m_cellNodes[index] = m_usedNodes;
    SAstarNode& node = m_nodes[m_usedNodes++];
    node = SAstarNode{x, y, m_walker->GetHeuristic(x, y, m_targetX, m_targetY), g, parent};
    m_openHeap->append(&node);
}

void OvAstar::GetTargetPos(int& x, int& y) const {
    x = m_targetX;
    y = m_targetY;
}

bool OvAstar::IsNodeInOpen(int x, int y) const {
    return m_openSet->test(cellIndex(x, y));
}

void OvAstar::SetNodeInOpen(int x, int y, bool open) {
    m_openSet->set(cellIndex(x, y), open);
}

bool OvAstar::IsNodeInClose(int x, int y) const {
    return m_closeSet->test(cellIndex(x, y));
}

void OvAstar::SetNodeInClose(int x, int y, bool closed) {
    m_closeSet->set(cellIndex(x, y), closed);
}

std::int64_t OvAstar::cellIndex(int x, int y) const {
    return static_cast<std::int64_t>(y) * m_width + x;
}

} // namespace OrvelEngine
