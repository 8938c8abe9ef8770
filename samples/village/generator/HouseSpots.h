#pragma once
// Where the village's houses stand, shared by the terrain (which blocks their cells) and the scene content.

#include <array>

namespace village {

/// World units between two height samples; a grid cell is one sample step.
constexpr float kCellSize = 2.0f;
/// Grid cells along each edge of the map.
constexpr int kMapCells = 256;

/// A house's footprint in grid cells: its centre cell and half extents. World centre = (column, row) * kCellSize.
struct HouseSpot {
    int column;
    int row;
    int halfWidth;
    int halfDepth;
};

/// North and south of the east-west road through the village.
constexpr std::array<HouseSpot, 5> kHouseSpots{{
    {108, 128, 4, 4},
    {132, 128, 4, 4},
    {156, 128, 4, 4},
    {116, 152, 4, 4},
    {144, 152, 4, 4},
}};

} // namespace village
