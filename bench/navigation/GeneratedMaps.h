#pragma once
// Walk grids for the path benchmarks: the same map for the same size on every run.

#include <cstdint>
#include <vector>

namespace pathbench {

/// Flag bits as the terrain stores them.
constexpr std::uint8_t kBlockWalk = 0x01;
constexpr std::uint8_t kBlockAll = 0x02;
constexpr std::uint8_t kRoad = 0x04;

struct GeneratedMap {
    int size = 0;
    /// size * size flag bytes, row by row.
    std::vector<std::uint8_t> flags;
};

/// A square map of open ground with walled rooms (with doors), scattered obstacles and a few roads.
GeneratedMap generateMap(int size);

} // namespace pathbench
