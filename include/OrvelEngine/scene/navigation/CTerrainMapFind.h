#pragma once

#include "OrvelEngine/scene/navigation/OvMapInterface.h"

namespace Ogre {
class OvTerrainGridManager;
}

namespace OrvelEngine {

/// The path search's view of a terrain's walk grid. A cell that does not exist can be neither walked, flown over
/// nor used as a road. Borrows the grid manager, which must outlive it; host thread only.
class OV_EXPORT CTerrainMapFind : public OvMapInterface {
public:
    /// Flag bits that block walking.
    static constexpr unsigned char kBlockWalkBits = 0x03;
    /// Flag bit that blocks flying.
    static constexpr unsigned char kBlockFlyBit = 0x02;
    /// Flag bit of a road.
    static constexpr unsigned char kRoadBit = 0x04;

    explicit CTerrainMapFind(Ogre::OvTerrainGridManager* gridManager);

    bool CanWalk(int x, int y) override;
    bool CanFlyOver(int x, int y) override;
    /// A walkable cell with the road bit.
    bool IsRoad(int x, int y) override;
    /// The size last set; 0 until then.
    int GetWidth() override { return m_width; }
    int GetHeight() override { return m_height; }

    void setSize(int width, int height);
    Ogre::OvTerrainGridManager* getGridManager() const { return m_gridManager; }
    /// Points at another grid; the size stays until set again.
    void setGridManager(Ogre::OvTerrainGridManager* gridManager) { m_gridManager = gridManager; }

private:
    /// The cell's flag byte; false when it has none.
    bool queryFlag(int x, int y, unsigned char& flag) const;

    Ogre::OvTerrainGridManager* m_gridManager;
    int m_width = 0;
    int m_height = 0;
};

} // namespace OrvelEngine
