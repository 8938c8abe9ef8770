// Straight-line questions of the search: walking, nearest reachable cell and flying.
#include "OrvelEngine/scene/navigation/OvAstar.h"

#include "GridLine.h"
#include "OrvelEngine/scene/navigation/OvMapInterface.h"
#include "WalkRules.h"

namespace OrvelEngine {
namespace {

/// A flight looks no farther than this squared number of cells from its start.
constexpr int kFlyRangeSquared = 15 * 15;

} // namespace

// Tests the step from (px, py) into (x, y) in absolute cells, with the same rule that
// Neighbourhood applies to offsets.
bool OvAstar::IsGridCanWalk(int x, int y, int px, int py) {
    return walker::canStep(x, y, px, py, [this](int cx, int cy) { return m_mapInterface->CanWalk(cx, cy); });
}

bool OvAstar::IsGridIsRoad(int x1, int y1, int x2, int y2, bool& firstIsRoad, bool& secondIsRoad) {
    firstIsRoad = m_mapInterface->IsRoad(x1, y1);
    secondIsRoad = m_mapInterface->IsRoad(x2, y2);
    return true;
}

bool OvAstar::CanWalkStraight(int x1, int y1, int x2, int y2) {
    GridLine line(x1, y1, x2, y2);
    // A line of one cell is no walk, and a blocked start rules out the rest.
    if (line.cellCount() < 2 || !m_mapInterface->CanWalk(line.x(), line.y()))
        return false;
    int px = line.x();
    int py = line.y();
    while (line.next()) {
        if (!IsGridCanWalk(line.x(), line.y(), px, py))
            return false;
        if (line.x() == x2 && line.y() == y2)
            return true;
        px = line.x();
        py = line.y();
    }
    return true;
}

// Walks the line until a step is refused and keeps the last cell reached as the target. From (0,
// 0) to (5, 0) with (3, 0) blocked, that is (2, 0).
void OvAstar::FindNearestPoint(int sx, int sy, int tx, int ty) {
    m_targetX = sx;
    m_targetY = sy;
    GridLine line(sx, sy, tx, ty);
    while (line.next() && IsGridCanWalk(line.x(), line.y(), m_targetX, m_targetY)) {
        m_targetX = line.x();
        m_targetY = line.y();
    }
    // If not even the first step was possible, the target is the start and there is no line to
    // follow.
    m_linePath = m_targetX != sx || m_targetY != sy;
}

// Finds the farthest walkable cell on the line within range. The start cell is not tested. Read ox
// and oy only after true, since a false return may have changed them.
bool OvAstar::FindFlyPoint(int sx, int sy, int tx, int ty, int& ox, int& oy) {
    GridLine line(sx, sy, tx, ty);
    bool found = false;
    while (line.next()) {
        const int x = line.x();
        const int y = line.y();
        // Tested before the range, so a cell that blocks flight right at the limit still makes the
        // whole flight fail.
        if (!m_mapInterface->CanFlyOver(x, y))
            return false;
        const int dx = x - sx;
        const int dy = y - sy;
        // The limit itself is out of range: an offset of (9, 12) gives 81 + 144 = 225 and stops,
        // while (14, 5) gives 221 and goes on.
        if (dx * dx + dy * dy >= kFlyRangeSquared)
            break;
        if (m_mapInterface->CanWalk(x, y)) {
            ox = x;
            oy = y;
            found = true;
        }
    }
    return found;
}

} // namespace OrvelEngine
