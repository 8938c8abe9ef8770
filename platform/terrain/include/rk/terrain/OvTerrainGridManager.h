#pragma once
// The walk grid of a terrain: flags and zones by cell.

#include <rk/os/Export.h>

#include <cstdint>
#include <vector>

namespace Ogre {

/// The walk grid of a terrain: one flag byte and one zone byte per square cell. Owned by its
/// OvTerrainSceneManager, which refills it at each load; host thread only. Every query is O(1).
///
/// Flag bits: 0 and 1 block walking, 1 also blocks flying, 2 marks a road. Cell (0, 0) has its corner at the world
/// position (m_pageIndexX * (m_pageSize - 1) * m_worldScaleX, m_pageIndexZ * (m_pageSize - 1) * m_worldScaleZ);
/// columns run along world x, rows along world z. Positions off the map have no cell.
class RK_EXPORT OvTerrainGridManager {
public:
    static constexpr unsigned char kBlockWalk = 0x01;
    static constexpr unsigned char kBlockAll = 0x02;
    static constexpr unsigned char kRoad = 0x04;
    /// The flag bits that decide whether a cell can be walked on.
    static constexpr unsigned char kMovementBits = kBlockWalk | kBlockAll;

    OvTerrainGridManager() = default;

    /// Replaces the grid. flags and zones hold columns * rows bytes, row by row; an empty zones means zone 0.
    void assign(int columns, int rows, std::vector<unsigned char> flags, std::vector<unsigned char> zones);
    /// Back to no cells at all.
    void clear();

    /// The flag byte of a cell; allBits false keeps only the movement bits. False, with flag 0, off the grid.
    bool queryFlag(int column, int row, unsigned char& flag, bool allBits) const;
    /// The zone number (0-255) of the cell under a world position. False, with zone 0, off the grid.
    bool queryFlagZone(float x, float z, unsigned char& zone) const;
    /// The cell under a world position; false off the grid (and for NaN), leaving column and row alone.
    bool worldToCell(float x, float z, int& column, int& row) const;
    /// Columns and rows; 0 and 0 before a load.
    void getSize(int& columns, int& rows) const;
    /// The flag bytes, columns * rows of them row by row; null without cells. Valid until the next load or clear.
    const unsigned char* getFlagData() const { return m_flags.empty() ? nullptr : m_flags.data(); }

    // Read directly by the path finder: the grid's placement in the world.
    /// World units along a cell's edge (cells are square).
    float m_gridCellSize = 1.0f;
    /// Index of the terrain page along x and z; this terrain is one page, 0 and 0.
    std::int16_t m_pageIndexX = 0;
    std::int16_t m_pageIndexZ = 0;
    /// Height samples along a page's edge.
    std::uint16_t m_pageSize = 1;
    /// World units between two height samples along x and z.
    float m_worldScaleX = 1.0f;
    float m_worldScaleZ = 1.0f;

private:
    float originX() const;
    float originZ() const;

    int m_columns = 0;
    int m_rows = 0;
    std::vector<unsigned char> m_flags;
    std::vector<unsigned char> m_zones;
};

} // namespace Ogre
