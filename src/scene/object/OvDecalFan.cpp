/*
 * Lays a fan-shaped decal over the terrain, opening around a direction and following the ground's
 * height. Create makes an empty mesh, and the setters for shape and colour only store their value
 * and mark the fan dirty. SetPos does the building: when the fan is dirty or has moved far enough,
 * it reads the terrain's cell size and has buildMesh write the vertices anew. A changed shape
 * therefore shows only after the next SetPos.
 */
#include "OrvelEngine/scene/object/OvDecalFan.h"

#include "DecalMesh.h"

#include <OgreMath.h>

#include <algorithm>
#include <cmath>

namespace OrvelEngine {

OvDecalFan::OvDecalFan(OvScene* scene, Ogre::SceneNode* node, const String& name) : OvSceneObj(scene, node, name) {}

OvDecalFan::~OvDecalFan() = default;

// Null until Create has succeeded once.
CManualObject* OvDecalFan::getManualObject() {
    return m_manual.get();
}

bool OvDecalFan::Create(float radius, float angle, SMaterial& material) {
    if (!data::isWithin(data::Meaning::Length, radius) || !data::isWithin(data::Meaning::Angle, angle))
        return false;
    // buildMesh computes vertices in world coordinates, hence the world-space mesh. Values out of
    // bounds have returned by now, so a refused call keeps the earlier fan.
    m_manual = makeDecalMesh("", material, getSceneNode(), /*worldSpace=*/true);
    m_radius = radius;
    m_angle = angle;
    countSegments();
    m_dirty = true;
    return true;
}

void OvDecalFan::SetDir(const Ogre::Vector3& direction) {
    if (!data::isWithin(data::Meaning::Position, direction))
        return;
    m_direction = direction;
    m_dirty = true;
}

void OvDecalFan::SetRadius(float radius) {
    if (!data::isWithin(data::Meaning::Length, radius))
        return;
    m_radius = radius;
    m_dirty = true;
}

void OvDecalFan::SetAngle(float angle) {
    if (!data::isWithin(data::Meaning::Angle, angle))
        return;
    m_angle = angle;
    countSegments();
    m_dirty = true;
}

void OvDecalFan::SetColor(const Ogre::ColourValue& colour) {
    setDecalColour(m_colour, m_dirty, colour);
}

// Goes straight to the mesh without a rebuild, and does nothing before Create.
void OvDecalFan::SetMaterial(SMaterial& material) {
    applyDecalMaterial(m_manual.get(), material);
}

void OvDecalFan::SetPos(float x, float z, float heightOffset) {
    // Checked before startDecalMove, which would otherwise record the refused place as the last
    // one built.
    if (!isDecalPlace(x, z, heightOffset))
        return;
    if (!startDecalMove(m_manual.get(), m_dirty, m_lastX, m_lastZ, x, z))
        return;
    m_gridSize = decalGridSize(getScene());
    buildMesh(x, z, heightOffset);
}

void OvDecalFan::CullRender(Ogre::Camera& camera) {
    if (m_manual)
        m_manual->CullRender(camera);
}

void OvDecalFan::countSegments() {
    // Whole sectors, and one more for a remainder; an opening that is not a number of degrees gives none.
    if (!std::isfinite(m_angle) || m_angle <= 0.0f) {
        m_segments = 0;
        return;
    }
    const int degrees = static_cast<int>(m_angle);
    // With sectors of 10 degrees, for example, an opening of 45 gives 4 whole ones plus 1, so 5.
    m_segments = static_cast<int>(m_angle / kSectorDegrees) + (degrees % static_cast<int>(kSectorDegrees) != 0);
}

void OvDecalFan::buildMesh(float x, float z, float heightOffset) {
    const float ringsExact = m_radius / m_gridSize;
    // Rings are about one terrain cell wide: radius 7.5 on cells of 2 gives 3.75, so 3 rings of
    // 2.5 each. A radius below one cell gives 0 and an empty mesh. The upper limit is applied
    // before the cast, so a huge ratio cannot overflow the int.
    const int rings = !std::isfinite(ringsExact) || ringsExact < 1.0f          ? 0
                      : ringsExact < static_cast<float>(data::kMaxCellsAcross) ? static_cast<int>(ringsExact)
                                                                               : data::kMaxCellsAcross;
    // The opening is in degrees, and dividing by 360 instead of 180 halves it: 90 degrees become
    // π/4 to either side.
    const float halfOpening = m_angle * Ogre::Math::PI / 360.0f;
    const float heading = decalHeading(m_direction).valueRadians();
    const float first = heading - halfOpening;
    const float last = heading + halfOpening;
    const float sector = Ogre::Math::DegreesToRadians(kSectorDegrees);

    // The fan opens around its heading measured from +z toward +x, so that, as on the plane, x takes the sine and z
    // the cosine; the winding then faces up.
    auto addVertex = [&](float reach, float theta) {
        const float s = std::sin(theta) * reach;
        const float c = std::cos(theta) * reach;
        const float vx = x + s * m_radius;
        const float vz = z + c * m_radius;
        // The ground is sampled under each vertex, which is what lets the fan follow slopes.
        m_manual->position(vx, decalGroundHeight(getScene(), vx, vz) + heightOffset, vz);
        // The texture spans the square around the full circle, with the fan's tip at (0.5, 0.5); a
        // rim vertex toward +x has s = 1 and c = 0 and gets (1, 0.5).
        m_manual->textureCoord(Ogre::Vector2((s + 1.0f) * 0.5f, (c + 1.0f) * 0.5f));
        m_manual->colour(m_colour);
    };

    beginDecalBuild(*m_manual);
    Ogre::uint32 next = 0;
    for (int k = 0; rings > 0 && k <= m_segments; ++k) {
        // Clamping to the far edge cuts the last sector to fit: 45 degrees in sectors of 10 end
        // with one from 40 to 45. The loop includes k == m_segments, where such a sector has no
        // width.
        const float theta0 = std::min(first + k * sector, last);
        const float theta1 = std::min(first + (k + 1) * sector, last);
        // Sectors share no vertices. Each takes 1 + 2 * rings indices, 7 for 3 rings, and next
        // must advance in step with the addVertex calls or the triangles would join the wrong
        // points.
        const Ogre::uint32 centre = next++;
        addVertex(0.0f, theta0);
        const float firstReach = 1.0f / rings;
        addVertex(firstReach, theta0);
        addVertex(firstReach, theta1);
        m_manual->triangle(centre, centre + 1, centre + 2);
        Ogre::uint32 inner = centre + 1;
        next += 2;
        for (int r = 2; r <= rings; ++r) {
            const float reach = static_cast<float>(r) / rings;
            addVertex(reach, theta0);
            addVertex(reach, theta1);
            const Ogre::uint32 outer = next;
            next += 2;
            // inner and outer are the theta0 vertices of their rings, and the index after each is
            // its theta1 vertex. This order winds like the triangle at the tip, so the whole
            // sector faces the same way.
            m_manual->quad(outer + 1, inner + 1, inner, outer);
            inner = outer;
        }
    }
    // Reached without any sector too, so the build that was begun is closed in either case.
    m_manual->end();
}

} // namespace OrvelEngine
