// The result of a search as a thinned list of cells.
#include "OrvelEngine/scene/navigation/OvAstar.h"

#include <cmath>
#include <iterator>

namespace OrvelEngine {
namespace {

/// Slopes closer than this make one straight run.
constexpr float kSlopeTolerance = 0.001f;

float slope(const tagPOINT& from, const tagPOINT& to) {
    return static_cast<float>(to.y - from.y) / static_cast<float>(to.x - from.x);
}

/// Drops each point that lies midway between its neighbours in x or in y.
void dropMidpoints(std::list<tagPOINT>& path) {
    auto before = path.begin();
    auto point = std::next(before);
    while (point != path.end()) {
        const auto after = std::next(point);
        if (after == path.end())
            return;
        if (before->x + after->x == 2 * point->x || before->y + after->y == 2 * point->y) {
            point = path.erase(point);
        } else {
            before = point;
            point = after;
        }
    }
}

/// Drops each point that continues the slope from the point before it. Removing one changes only the
/// judgement of its predecessor, so the scan goes on from there.
void dropStraightRuns(std::list<tagPOINT>& path) {
    auto point = std::next(path.begin());
    while (path.size() >= 3 && point != path.end()) {
        const auto after = std::next(point);
        if (after == path.end())
            return;
        const auto before = std::prev(point);
        if (before->x != point->x && after->x != point->x &&
            std::fabs(slope(*before, *point) - slope(*point, *after)) < kSlopeTolerance) {
            path.erase(point);
            point = before == path.begin() ? after : before;
        } else {
            point = after;
        }
    }
}

} // namespace

int OvAstar::GetFindPath(std::list<tagPOINT>& path) {
    if (m_linePath) {
        path.push_back({m_targetX, m_targetY});
        return 1;
    }
    if (!m_bestNode)
        return 0;
    for (const SAstarNode* node = m_bestNode; node->parent; node = node->parent) {
        if (node->x != node->parent->x || node->y != node->parent->y)
            path.push_front({node->x, node->y});
    }
    OptimizePath(path);
    return static_cast<int>(path.size());
}

void OvAstar::OptimizePath(std::list<tagPOINT>& path) {
    if (path.size() < 3)
        return;
    dropMidpoints(path);
    dropStraightRuns(path);
}

} // namespace OrvelEngine
