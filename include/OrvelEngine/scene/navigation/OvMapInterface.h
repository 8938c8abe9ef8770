#pragma once

#include "OrvelEngine/OvPrerequisites.h"

namespace OrvelEngine {

/// What the path search asks about a grid. Cells are addressed by column x and row y; the search only asks
/// about cells inside 0 <= x < GetWidth(), 0 <= y < GetHeight(), except in straight-line tests, which may
/// reach past the edge and should be answered false there. Implemented by the terrain (`CTerrainMapFind`)
/// or by the host. Host thread only; the search borrows it.
class OV_EXPORT OvMapInterface {
public:
    virtual ~OvMapInterface();

    /// Whether a walker may stand on the cell. The base answers true.
    virtual bool CanWalk(int x, int y);
    /// Whether a flyer may pass over the cell. The base answers true.
    virtual bool CanFlyOver(int x, int y);
    /// Whether the cell is a road, which is cheaper to walk into. The base answers false.
    virtual bool IsRoad(int x, int y);
    /// Columns and rows of the grid. The base answers 0.
    virtual int GetWidth();
    virtual int GetHeight();
};

} // namespace OrvelEngine
