/*
 * Finds walking routes, straight-line stops and landing places on the terrain by translating
 * between world positions and grid cells for the A* search. initialize must come first: it takes
 * the scene manager, and placeGrid then connects the map and works out the world origin of cell
 * (0, 0). Queries convert their ends with cellOf, let m_astar work on cells and turn the result
 * back with centreOf. findPath leaves its route in m_path, which smoothPath then adjusts with the
 * help of isObstacle and isPassable.
 */
#include "OrvelEngine/scene/navigation/TerrainPathManager.h"

#include "OrvelEngine/scene/navigation/CTerrainMapFind.h"
#include "OrvelEngine/scene/navigation/OvAstar.h"

#include <rk/terrain/OvTerrainGridManager.h>
#include <rk/terrain/OvTerrainSceneManager.h>

#include <cstdint>
#include <stdexcept>

namespace OrvelEngine {
namespace {

/// A landing farther than this from the start, in world units, goes to its cell's corner.
constexpr float kFlyLandingRange = 15.0f;

} // namespace

TerrainPathManager::TerrainPathManager(int maxNodes) : m_astar(std::make_unique<OvAstar>(maxNodes)) {}

TerrainPathManager::~TerrainPathManager() = default;

// The cast from void* is unchecked, so the pointer must really be an OvTerrainSceneManager. A null
// replaces the earlier manager before false is returned.
bool TerrainPathManager::initialize(void* sceneManager) {
    m_sceneManager = static_cast<Ogre::OvTerrainSceneManager*>(sceneManager);
    if (!m_sceneManager)
        return false;
    placeGrid();
    return true;
}

void TerrainPathManager::placeGrid() {
    Ogre::OvTerrainGridManager* grid = m_sceneManager->getGridManager();
    // A map of the host's own stays; ours follows the scene manager it was given, at its current size.
    if (!m_astar->getMapInterface() || m_astar->getMapInterface() == m_map.get()) {
        if (!m_map)
            m_map = std::make_unique<CTerrainMapFind>(grid);
        m_map->setGridManager(grid);
        int width = 0;
        int height = 0;
        grid->getSize(width, height);
        m_map->setSize(width, height);
        m_astar->InitMapInterface(m_map.get());
    }
    // Pages left of or below the world origin have negative indices, so the product stays signed.
    const std::int64_t samplesX = static_cast<std::int64_t>(grid->m_pageIndexX) * (grid->m_pageSize - 1);
    const std::int64_t samplesZ = static_cast<std::int64_t>(grid->m_pageIndexZ) * (grid->m_pageSize - 1);
    // The origin is counted in sample steps, one fewer than the samples of a page. Page index -2
    // with 65 samples gives -2 * 64 = -128 steps, which at a scale of 2 is -256 world units.
    m_originX = static_cast<float>(samplesX) * grid->m_worldScaleX;
    m_originZ = static_cast<float>(samplesZ) * grid->m_worldScaleZ;
}

float TerrainPathManager::cellSize() const {
    return m_sceneManager->getGridManager()->m_gridCellSize;
}

// Cell.y counts along world z. With an origin of -128 and cells of size 2, x = -123 gives 2.5 and
// so cell 2, whose centre is again 2 * 2 - 128 + 1 = -123.
TerrainPathManager::Cell TerrainPathManager::cellOf(const Ogre::Vector3& position) const {
    const float perCell = 1.0f / cellSize();
    return {static_cast<int>((position.x - m_originX) * perCell), static_cast<int>((position.z - m_originZ) * perCell)};
}

Ogre::Vector3 TerrainPathManager::centreOf(const Cell& cell) const {
    const float size = cellSize();
    return {cell.x * size + m_originX + size / 2, 0.0f, cell.y * size + m_originZ + size / 2};
}

// Once ready() has passed, a false result leaves m_path empty. The start cell is not part of a
// route found by the search, and route points taken from cells have height 0.
bool TerrainPathManager::findPath(const Ogre::Vector3& from, const Ogre::Vector3& to, int maxSteps, bool tryStraight) {
    if (!ready())
        return false;
    m_path.clear();
    const Cell start = cellOf(from);
    const Cell target = cellOf(to);
    if (start == target) {
        m_path.push_back(to);
        return true;
    }

    std::list<tagPOINT> cells;
    bool over = false;
    try {
        m_astar->StartFindPath(start.x, start.y, target.x, target.y, tryStraight);
        for (int step = 0; step < maxSteps && !over; ++step)
            over = m_astar->Step(1);
        m_astar->GetFindPath(cells);
    } catch (const std::out_of_range&) {
        // A grid too large for the search's cell sets.
        return false;
    }
    if (cells.empty())
        return false;
    const Cell last{static_cast<int>(cells.back().x), static_cast<int>(cells.back().y)};
    // A search that ended by itself may stop short of the target, and its partial route is
    // accepted. One cut off by maxSteps counts only if its last cell is the target.
    if (!over && !(last == target))
        return false;

    for (const tagPOINT& point : cells)
        m_path.push_back(centreOf({static_cast<int>(point.x), static_cast<int>(point.y)}));
    // Ends the route at the exact position asked for instead of the cell's centre. Smoothing moves
    // neither the first nor the last point, so this stays.
    if (last == target)
        m_path.back() = to;
    smoothPath();
    return true;
}

bool TerrainPathManager::findLinePosition(const Ogre::Vector3& from, const Ogre::Vector3& to, Ogre::Vector3& out, int) {
    if (!ready())
        return false;
    const Cell start = cellOf(from);
    const Cell target = cellOf(to);
    if (start == target) {
        out = to;
        return true;
    }
    // The cell found is read back through GetTargetPos, so these two calls belong together in this
    // order. If it is still the start cell, there was no progress and out stays unchanged.
    m_astar->FindNearestPoint(start.x, start.y, target.x, target.y);
    Cell reached{};
    m_astar->GetTargetPos(reached.x, reached.y);
    if (reached == start)
        return false;
    const Ogre::Vector3 centre = centreOf(reached);
    // Only x and z are written; the height in out remains the caller's.
    out.x = centre.x;
    out.z = centre.z;
    return true;
}

bool TerrainPathManager::isObstacle(const Ogre::Vector3& position) {
    return ready() && m_sceneManager->isGridObstacle(position.x, position.z);
}

// The flag query serves only to reject a target for which the grid gives no answer; the flag
// itself is not looked at. Two positions in one cell count as passable without a walk test.
bool TerrainPathManager::isPassable(const Ogre::Vector3& from, const Ogre::Vector3& to) {
    unsigned char flag = 0;
    if (!ready() || !m_sceneManager->queryGridFlag(to.x, to.z, flag))
        return false;
    const Cell start = cellOf(from);
    const Cell target = cellOf(to);
    return start == target || m_astar->CanWalkStraight(start.x, start.y, target.x, target.y);
}

bool TerrainPathManager::findFlyPosition(const Ogre::Vector3& from, const Ogre::Vector3& to, Ogre::Vector3& out) {
    if (!ready())
        return false;
    const Cell start = cellOf(from);
    const Cell target = cellOf(to);
    Cell landing{};
    if (start == target || !m_astar->FindFlyPoint(start.x, start.y, target.x, target.y, landing.x, landing.y))
        return false;
    const Ogre::Vector3 centre = centreOf(landing);
    const float dx = centre.x - from.x;
    const float dz = centre.z - from.z;
    // With cells of size 2 and the origin at 0, landing cell 10 has its centre at 21 and its
    // corner at 20. Along x alone, a start at 5 is 16 away and gets 20, while a start at 7 is 14
    // away and gets 21.
    if (dx * dx + dz * dz > kFlyLandingRange * kFlyLandingRange) {
        out.x = landing.x * cellSize() + m_originX;
        out.z = landing.y * cellSize() + m_originZ;
    } else {
        out.x = centre.x;
        out.z = centre.z;
    }
    return true;
}

// Answers true while not ready, unlike the other queries here, which then answer false.
bool TerrainPathManager::getLinePath() {
    return ready() ? m_astar->GetLinePath() : true;
}

} // namespace OrvelEngine
