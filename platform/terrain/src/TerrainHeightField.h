#pragma once
// The terrain's height samples and the two ways of reading a height between them.

#include <OgreVector.h>

#include <vector>

namespace Ogre {

/// A square grid of size x size height samples, spacing world units apart, sample (0, 0) at the world origin.
/// Sample (i, j) lies at world x = i * spacing, z = j * spacing. Positions off the grid clamp to its edge.
class TerrainHeightField {
public:
    TerrainHeightField(int size, float spacing, std::vector<float> heights);

    int size() const { return m_size; }
    float spacing() const { return m_spacing; }
    float worldSize() const { return static_cast<float>(m_size - 1) * m_spacing; }
    float at(int i, int j) const { return m_heights[static_cast<std::size_t>(j) * m_size + i]; }

    /// Bilinear between the four corners of the quad under (x, z).
    float bilinear(float x, float z) const;
    /// On the quad's two triangles, split along the diagonal from (i, j) to (i + 1, j + 1), as drawn.
    float onTriangles(float x, float z) const;
    /// Unit normal at a sample, from its neighbours.
    Vector3 normalAt(int i, int j) const;

private:
    struct QuadPoint {
        int i;
        int j;
        float fx;
        float fz;
    };
    /// The quad under (x, z) and the position inside it, each 0 to 1.
    QuadPoint locate(float x, float z) const;

    int m_size;
    float m_spacing;
    std::vector<float> m_heights;
};

} // namespace Ogre
