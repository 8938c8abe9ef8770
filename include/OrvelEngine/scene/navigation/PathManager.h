#pragma once

#include "OrvelEngine/OvPrerequisites.h"

#include <OgreVector.h>

namespace OrvelEngine {

/// What a host asks of a path finder, in world positions (x and z on the ground; heights are ignored).
/// `TerrainPathManager` answers it on the terrain's walk grid. Host thread only.
class OV_EXPORT PathManager {
public:
    virtual ~PathManager();

    /// Hands over the scene manager to search on. False when it cannot be used.
    virtual bool initialize(void* sceneManager) = 0;
    /// Finds a route from `from` to `to` in at most `maxSteps` search steps, trying a straight line first when
    /// `tryStraight`. True when there is a route to show.
    virtual bool findPath(const Ogre::Vector3& from, const Ogre::Vector3& to, int maxSteps, bool tryStraight) = 0;
    /// The farthest position walkable in a straight line from `from` towards `to`, into `out`.
    virtual bool findLinePosition(const Ogre::Vector3& from, const Ogre::Vector3& to, Ogre::Vector3& out,
                                  int unused) = 0;
    /// Whether walking is blocked at a position.
    virtual bool isObstacle(const Ogre::Vector3& position) = 0;
    /// Whether a straight walk from `from` to `to` is possible.
    virtual bool isPassable(const Ogre::Vector3& from, const Ogre::Vector3& to) = 0;
    /// A walkable landing position for a flight from `from` towards `to`, into `out`.
    virtual bool findFlyPosition(const Ogre::Vector3& from, const Ogre::Vector3& to, Ogre::Vector3& out) = 0;
    /// Whether the last route is a straight line.
    virtual bool getLinePath() = 0;
};

} // namespace OrvelEngine
