// Smoothing of a found route: corners pushed off obstacles, then relaxed towards straight lines.
#include "OrvelEngine/scene/navigation/TerrainPathManager.h"

#include <iterator>

namespace OrvelEngine {
namespace {

/// How far to either side of a corner, in world units, the ground is probed for obstacles.
constexpr float kSideProbe = 4.0f;
constexpr int kRelaxRounds = 10;
/// A corner moves to this share of the sum of itself and its neighbours.
constexpr float kRelaxWeight = 0.33333f;

} // namespace

void TerrainPathManager::smoothPath() {
    if (m_path.size() < 3)
        return;
    pushAwayFromObstacles();
    relaxPath();
}

void TerrainPathManager::pushAwayFromObstacles() {
    auto before = m_path.begin();
    for (auto point = std::next(before); std::next(point) != m_path.end(); before = point++) {
        const Ogre::Vector3& after = *std::next(point);
        const Ogre::Vector3 direction = (after - *before).normalisedCopy();
        const Ogre::Vector3 side(-kSideProbe * direction.z, 0.0f, kSideProbe * direction.x);
        const Ogre::Vector3 plusSide = *point + side;
        const Ogre::Vector3 minusSide = *point - side;
        const bool plusOpen = isPassable(*point, plusSide);
        const bool minusOpen = isPassable(*point, minusSide);
        Ogre::Vector3 moved;
        if (!plusOpen && minusOpen)
            moved = minusSide;
        else if (!minusOpen && plusOpen)
            moved = plusSide;
        else
            continue;
        if (isPassable(moved, after) && isPassable(*before, moved))
            *point = moved;
    }
}

void TerrainPathManager::relaxPath() {
    for (int round = 0; round < kRelaxRounds; ++round) {
        auto before = m_path.begin();
        for (auto point = std::next(before); std::next(point) != m_path.end(); before = point++) {
            const Ogre::Vector3& after = *std::next(point);
            const Ogre::Vector3 candidate = kRelaxWeight * (*before + *point + after);
            if (!isObstacle(candidate) && isPassable(*before, candidate) && isPassable(candidate, after))
                *point = candidate;
        }
    }
}

} // namespace OrvelEngine
