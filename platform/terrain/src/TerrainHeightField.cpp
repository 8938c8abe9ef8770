/*
 * Turns world positions into heights, and samples into normals, on a square grid. Both height
 * readers share locate, which clamps the position and gives a quad with the place inside it; they
 * differ in how they join its corners. The size must be at least 2, or there is no quad to pick.
 */
#include "TerrainHeightField.h"

#include <algorithm>
#include <utility>

namespace Ogre {

TerrainHeightField::TerrainHeightField(int size, float spacing, std::vector<float> heights)
    : m_size(size), m_spacing(spacing), m_heights(std::move(heights)) {}

TerrainHeightField::QuadPoint TerrainHeightField::locate(float x, float z) const {
    const float last = static_cast<float>(m_size - 1);
    // Clamped before any conversion, so that NaN and huge values stay defined: NaN goes to the first sample.
    auto toGrid = [&](float world) {
        const float g = world / m_spacing;
        return g > 0.0f ? std::min(g, last) : 0.0f;
    };
    const float gx = toGrid(x);
    const float gz = toGrid(z);
    // The last row and column of samples belong to the quad before them.
    const int i = std::min(static_cast<int>(gx), m_size - 2);
    const int j = std::min(static_cast<int>(gz), m_size - 2);
    // With 5 samples spaced 2 apart, x = 8 gives gx = 4, then i = 3 and a fraction of 1, so i + 1
    // is still a valid sample.
    return {i, j, gx - static_cast<float>(i), gz - static_cast<float>(j)};
}

float TerrainHeightField::bilinear(float x, float z) const {
    const QuadPoint q = locate(x, z);
    const float near = at(q.i, q.j) + (at(q.i + 1, q.j) - at(q.i, q.j)) * q.fx;
    const float far = at(q.i, q.j + 1) + (at(q.i + 1, q.j + 1) - at(q.i, q.j + 1)) * q.fx;
    return near + (far - near) * q.fz;
}

// With h11 = 4 and the other corners 0, the quad's centre reads 2 here but 1 through bilinear.
float TerrainHeightField::onTriangles(float x, float z) const {
    const QuadPoint q = locate(x, z);
    const float h00 = at(q.i, q.j);
    const float h11 = at(q.i + 1, q.j + 1);
    if (q.fz >= q.fx) {
        const float h01 = at(q.i, q.j + 1);
        return h00 + (h11 - h01) * q.fx + (h01 - h00) * q.fz;
    }
    const float h10 = at(q.i + 1, q.j);
    return h00 + (h10 - h00) * q.fx + (h11 - h10) * q.fz;
}

Vector3 TerrainHeightField::normalAt(int i, int j) const {
    const int left = std::max(i - 1, 0);
    const int right = std::min(i + 1, m_size - 1);
    const int back = std::max(j - 1, 0);
    const int front = std::min(j + 1, m_size - 1);
    // At the border one neighbour is the sample itself, and the divisor shrinks from two spacings
    // to one.
    const float dx = (at(right, j) - at(left, j)) / (static_cast<float>(right - left) * m_spacing);
    const float dz = (at(i, front) - at(i, back)) / (static_cast<float>(front - back) * m_spacing);
    return Vector3(-dx, 1.0f, -dz).normalisedCopy();
}

} // namespace Ogre
