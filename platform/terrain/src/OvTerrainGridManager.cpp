/*
 * Keeps one flag byte and, if given, one zone byte per grid cell, row by row, and answers lookups
 * by cell or by world position. World positions are turned into a cell through the origin and the
 * cell size, and anything outside the grid yields false.
 */
#include <rk/terrain/OvTerrainGridManager.h>

#include <cmath>
#include <utility>

namespace Ogre {

// The lookups index without checking the arrays, so flags must hold columns * rows bytes and zones
// either as many or none.
void OvTerrainGridManager::assign(int columns, int rows, std::vector<unsigned char> flags,
                                  std::vector<unsigned char> zones) {
    m_columns = columns;
    m_rows = rows;
    m_flags = std::move(flags);
    m_zones = std::move(zones);
}

void OvTerrainGridManager::clear() {
    m_columns = 0;
    m_rows = 0;
    m_flags.clear();
    m_zones.clear();
}

bool OvTerrainGridManager::queryFlag(int column, int row, unsigned char& flag, bool allBits) const {
    flag = 0;
    if (column < 0 || row < 0 || column >= m_columns || row >= m_rows)
        return false;
    const unsigned char stored = m_flags[static_cast<std::size_t>(row) * m_columns + column];
    flag = allBits ? stored : static_cast<unsigned char>(stored & kMovementBits);
    return true;
}

bool OvTerrainGridManager::queryFlagZone(float x, float z, unsigned char& zone) const {
    zone = 0;
    int column = 0;
    int row = 0;
    if (!worldToCell(x, z, column, row))
        return false;
    // Without zones a cell inside the grid still succeeds, with zone 0.
    if (!m_zones.empty())
        zone = m_zones[static_cast<std::size_t>(row) * m_columns + column];
    return true;
}

// With origin 0 and cell size 8, x = 20 gives 2.5 and so column 2. A result of -0.5 is refused
// before the cast, which would turn it into 0.
bool OvTerrainGridManager::worldToCell(float x, float z, int& column, int& row) const {
    const float cx = (x - originX()) / m_gridCellSize;
    const float cz = (z - originZ()) / m_gridCellSize;
    // Written so that NaN fails too, before any conversion to int.
    if (!(cx >= 0.0f && cz >= 0.0f && cx < static_cast<float>(m_columns) && cz < static_cast<float>(m_rows)))
        return false;
    column = static_cast<int>(cx);
    row = static_cast<int>(cz);
    // Float rounding just below the far edge may still land on it.
    return column < m_columns && row < m_rows;
}

void OvTerrainGridManager::getSize(int& columns, int& rows) const {
    columns = m_columns;
    rows = m_rows;
}

float OvTerrainGridManager::originX() const {
    // Page index 1 with 513 samples and scale 2 starts at 512 * 2 = 1024.
    return static_cast<float>(m_pageIndexX) * static_cast<float>(m_pageSize - 1) * m_worldScaleX;
}

float OvTerrainGridManager::originZ() const {
    return static_cast<float>(m_pageIndexZ) * static_cast<float>(m_pageSize - 1) * m_worldScaleZ;
}

} // namespace Ogre
