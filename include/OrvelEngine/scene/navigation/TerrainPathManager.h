#pragma once

#include "OrvelEngine/scene/navigation/PathManager.h"

#include <list>
#include <memory>

namespace Ogre {
class OvTerrainSceneManager;
}

namespace OrvelEngine {

class CTerrainMapFind;
class OvAstar;

/// Path finding on the terrain's walk grid for the host: world positions become grid cells, the search runs on
/// them, and the cells found become a smoothed list of world points (`getPath`). Created by the host, which calls
/// `initialize` with the terrain scene manager before anything else; until then, and with a null one, every
/// operation answers false (`getLinePath` true). The scene manager is borrowed and must outlive its use here.
/// Host thread only.
class OV_EXPORT TerrainPathManager : public PathManager {
public:
    /// `maxNodes`: the most cells one search may open; a search that needs more ends with the closest cell reached.
    explicit TerrainPathManager(int maxNodes);
    ~TerrainPathManager() override;
    TerrainPathManager(const TerrainPathManager&) = delete;
    TerrainPathManager& operator=(const TerrainPathManager&) = delete;

    /// Takes an `Ogre::OvTerrainSceneManager*`, searches its grid and places cell (0, 0) at the grid's world
    /// origin. Call it again after the terrain is reloaded. False for null.
    bool initialize(void* sceneManager) override;
    /// Fills `getPath`: the centres of the cells on the route (y 0), ending with `to` itself when the route reaches
    /// its cell, pushed away from obstacles and smoothed. With a blocked target, the straight line to the last
    /// walkable cell towards it. False when nothing was found, or when `maxSteps` steps did not reach the target.
    /// Both in one cell give the path [to].
    bool findPath(const Ogre::Vector3& from, const Ogre::Vector3& to, int maxSteps, bool tryStraight) override;
    /// Sets out's x and z to the centre of the farthest cell walkable in a straight line towards `to` (`to` itself
    /// when both lie in one cell). False when not even one step can be walked.
    bool findLinePosition(const Ogre::Vector3& from, const Ogre::Vector3& to, Ogre::Vector3& out, int unused) override;
    /// True where the terrain blocks walking, and off the grid.
    bool isObstacle(const Ogre::Vector3& position) override;
    /// False when `to` is off the grid; true within one cell; else whether the straight line can be walked.
    bool isPassable(const Ogre::Vector3& from, const Ogre::Vector3& to) override;
    /// Sets out's x and z to where a flight from `from` towards `to` lands: the last walkable cell within
    /// 15 cells, before any cell that cannot be flown over. A landing farther than 15 world units from `from`
    /// goes to the cell's corner instead of its centre. False when there is none, or both lie in one cell.
    bool findFlyPosition(const Ogre::Vector3& from, const Ogre::Vector3& to, Ogre::Vector3& out) override;
    bool getLinePath() override;

    /// The last route of `findPath`, in world units; empty after a failure.
    const std::list<Ogre::Vector3>& getPath() const { return m_path; }
    /// The search, for its lower-level questions; valid for the life of this manager.
    OvAstar* getAstar() const { return m_astar.get(); }

private:
    struct Cell {
        int x;
        int y;
        bool operator==(const Cell&) const = default;
    };

    bool ready() const { return m_sceneManager != nullptr; }
    float cellSize() const;
    Cell cellOf(const Ogre::Vector3& position) const;
    Ogre::Vector3 centreOf(const Cell& cell) const;
    void placeGrid();
    void smoothPath();
    void pushAwayFromObstacles();
    void relaxPath();

    std::list<Ogre::Vector3> m_path;
    std::unique_ptr<OvAstar> m_astar;
    std::unique_ptr<CTerrainMapFind> m_map;
    Ogre::OvTerrainSceneManager* m_sceneManager = nullptr;
    float m_originX = 0.0f;
    float m_originZ = 0.0f;
};

} // namespace OrvelEngine
