/*
 * Drapes a flat, textured grid over the ground and rebuilds it when it is moved. Create makes the
 * mesh and must come before the first successful SetPos, because buildMesh dereferences it. Size,
 * direction and colour changes do not touch the vertices. They are stored and marked through
 * m_dirty, which SetPos hands to startDecalMove together with the last position to decide whether
 * to build. The grid size is read again from the scene at each rebuild, so the cell counts are
 * worked out again just before the vertices are written.
 */
#include "OrvelEngine/scene/object/OvDecalPlane.h"

#include "DecalMesh.h"

#include <OgreQuaternion.h>

#include <algorithm>
#include <cmath>

namespace OrvelEngine {
namespace {

constexpr float kSizeStep = 0.5f;
constexpr float kSizeTolerance = 1.1920929e-7f;

// Rounds up, never to the nearest step: 1.2 gives ceil(2.4) = 3 steps, so 1.5, while 1.5 stays
// 1.5.
float roundUpToStep(float value) {
    return std::ceil(value / kSizeStep) * kSizeStep;
}

/// Whole cells covering `extent`, the nearest count, at least one and at most the most a mesh has across.
int cellsFor(float extent, float gridSize) {
    // Adding a half before the cast truncates gives the nearest count: 3.0 over a grid of 0.8 is
    // 3.75, then 4.25, so 4 cells.
    const float cells = extent / gridSize + 0.5f;
    // A zero grid size makes the quotient infinite or NaN, and both end here as one cell.
    if (!std::isfinite(cells) || cells < 1.0f)
        return 1;
    // The limit is compared as a float first, because casting a float too large for an int is
    // undefined.
    return cells < static_cast<float>(data::kMaxCellsAcross) ? static_cast<int>(cells) : data::kMaxCellsAcross;
}

} // namespace

OvDecalPlane::OvDecalPlane(OvScene* scene, Ogre::SceneNode* node, const String& name) : OvSceneObj(scene, node, name) {}

OvDecalPlane::~OvDecalPlane() = default;

CManualObject* OvDecalPlane::getManualObject() {
    return m_manual.get();
}

// Sizes are checked here as well as in SetSize, since SetSize drops a bad value silently and could
// not make this call return false.
bool OvDecalPlane::Create(float width, float height, SMaterial& material) {
    if (!data::isWithin(data::Meaning::Length, width) || !data::isWithin(data::Meaning::Length, height))
        return false;
    m_manual = makeDecalMesh("", material, getSceneNode(), /*worldSpace=*/false);
    m_gridSize = decalGridSize(getScene());
    SetSize(width, height);
    // SetSize returns early when the rounded size is unchanged, so the cells are counted here too
    // for the grid size just read.
    countCells();
    m_dirty = true;
    return true;
}

void OvDecalPlane::SetDir(const Ogre::Vector3& direction) {
    if (!data::isWithin(data::Meaning::Position, direction))
        return;
    m_direction = direction;
    // A zero vector has no heading, so passing one turns the plane back to the unrotated state.
    m_hasDirection = direction != Ogre::Vector3::ZERO;
    m_dirty = true;
}

void OvDecalPlane::SetSize(float width, float height) {
    if (!data::isWithin(data::Meaning::Length, width) || !data::isWithin(data::Meaning::Length, height))
        return;
    // Rounding comes before the comparison, so requests that land on the same step, such as 1.2
    // and 1.4, count as no change and cause no rebuild.
    width = roundUpToStep(width);
    height = roundUpToStep(height);
    if (std::fabs(width - m_width) < kSizeTolerance && std::fabs(height - m_height) < kSizeTolerance)
        return;
    m_width = width;
    m_height = height;
    countCells();
    m_dirty = true;
}

void OvDecalPlane::SetColor(const Ogre::ColourValue& colour) {
    setDecalColour(m_colour, m_dirty, colour);
}

void OvDecalPlane::SetMaterial(SMaterial& material) {
    applyDecalMaterial(m_manual.get(), material);
}

void OvDecalPlane::SetPos(float x, float z, float heightOffset) {
    if (!isDecalPlace(x, z, heightOffset))
        return;
    if (!startDecalMove(m_manual.get(), m_dirty, m_lastX, m_lastZ, x, z))
        return;
    m_gridSize = decalGridSize(getScene());
    countCells();
    buildMesh(x, z, heightOffset);
}

void OvDecalPlane::CullRender(Ogre::Camera& camera) {
    if (!m_manual)
        return;
    if (m_cullEnabled)
        m_manual->CullRender(camera);
    else if (m_manual->isVisible())
        m_manual->Render();
}

void OvDecalPlane::countCells() {
    m_cellsX = cellsFor(m_width, m_gridSize);
    m_cellsZ = cellsFor(m_height, m_gridSize);
}

void OvDecalPlane::buildMesh(float x, float z, float heightOffset) {
    const Ogre::Quaternion turn = m_hasDirection ? Ogre::Quaternion(decalHeading(m_direction), Ogre::Vector3::UNIT_Y)
                                                 : Ogre::Quaternion::IDENTITY;
    const Ogre::Vector3 centre(x, 0.0f, z);
    // The corner is derived from whole cells, not from m_width, so the mesh stays centred even
    // when the cells do not add up to the exact size: 4 cells of 0.8 span 3.2 for a width of 3.0.
    const Ogre::Vector3 firstCorner(-m_gridSize * m_cellsX * 0.5f, 0.0f, -m_gridSize * m_cellsZ * 0.5f);

    beginDecalBuild(*m_manual);
    for (int j = 0; j <= m_cellsZ; ++j) {
        for (int i = 0; i <= m_cellsX; ++i) {
            const Ogre::Vector3 offset = firstCorner + Ogre::Vector3(i * m_gridSize, 0.0f, j * m_gridSize);
            Ogre::Vector3 point = centre + turn * offset;
            // The height is sampled at the turned point, so each vertex follows the ground where
            // it really lies.
            point.y = decalGroundHeight(getScene(), point.x, point.z) + heightOffset;
            m_manual->position(point);
            m_manual->textureCoord(Ogre::Vector2(static_cast<float>(i) / m_cellsX, static_cast<float>(j) / m_cellsZ));
            m_manual->colour(m_colour);
        }
    }
    // A row of n cells has n + 1 vertices. With 3 cells across, rowLength is 4, and cell i = 1, j
    // = 1 has near = 5 and far = 9, giving triangles 5, 9, 10 and 5, 10, 6. This relies on the
    // vertices being written row by row, as above.
    const Ogre::uint32 rowLength = static_cast<Ogre::uint32>(m_cellsX) + 1;
    for (Ogre::uint32 j = 0; j < static_cast<Ogre::uint32>(m_cellsZ); ++j) {
        for (Ogre::uint32 i = 0; i < static_cast<Ogre::uint32>(m_cellsX); ++i) {
            const Ogre::uint32 near = j * rowLength + i;
            const Ogre::uint32 far = near + rowLength;
            m_manual->triangle(near, far, far + 1);
            m_manual->triangle(near, far + 1, near + 1);
        }
    }
    m_manual->end();
}

} // namespace OrvelEngine
