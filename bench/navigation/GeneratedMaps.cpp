#include "GeneratedMaps.h"

#include <random>

namespace pathbench {
namespace {

constexpr std::uint32_t kSeed = 20240611u;
/// One room per this many cells of map.
constexpr int kCellsPerRoom = 1600;
/// One obstacle block per this many cells of map.
constexpr int kCellsPerObstacle = 400;
/// One road each way per this many cells of edge.
constexpr int kEdgePerRoad = 96;

class Generator {
public:
    explicit Generator(int size) : m_map{size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size, 0)} {}

    GeneratedMap run() {
        const int size = m_map.size;
        for (int k = 0; k < size * size / kCellsPerRoom; ++k)
            room();
        for (int k = 0; k < size * size / kCellsPerObstacle; ++k)
            obstacle();
        for (int k = 0; k < size / kEdgePerRoad; ++k)
            roads();
        return std::move(m_map);
    }

private:
    int below(int limit) { return static_cast<int>(m_random() % static_cast<std::uint32_t>(limit)); }
    std::uint8_t& at(int x, int y) { return m_map.flags[static_cast<std::size_t>(y) * m_map.size + x]; }

    /// A rectangle of wall with one door in each side.
    void room() {
        const int width = 8 + below(24);
        const int height = 8 + below(24);
        const int left = below(m_map.size - width);
        const int top = below(m_map.size - height);
        for (int x = left; x < left + width; ++x) {
            at(x, top) = kBlockWalk;
            at(x, top + height - 1) = kBlockWalk;
        }
        for (int y = top; y < top + height; ++y) {
            at(left, y) = kBlockWalk;
            at(left + width - 1, y) = kBlockWalk;
        }
        const int doorX = left + 1 + below(width - 2);
        const int doorY = top + 1 + below(height - 2);
        at(doorX, top) = 0;
        at(doorX, top + height - 1) = 0;
        at(left, doorY) = 0;
        at(left + width - 1, doorY) = 0;
    }

    /// A small block that also stops flyers, like a tree or a rock.
    void obstacle() {
        const int width = 1 + below(4);
        const int height = 1 + below(4);
        const int left = below(m_map.size - width);
        const int top = below(m_map.size - height);
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x)
                at(x, y) = kBlockWalk | kBlockAll;
    }

    /// A road across the map each way, cut through whatever stands in its way.
    void roads() {
        const int row = below(m_map.size);
        const int column = below(m_map.size);
        for (int k = 0; k < m_map.size; ++k) {
            at(k, row) = kRoad;
            at(column, k) = kRoad;
        }
    }

    GeneratedMap m_map;
    std::mt19937 m_random{kSeed};
};

} // namespace

GeneratedMap generateMap(int size) {
    return Generator(size).run();
}

} // namespace pathbench
