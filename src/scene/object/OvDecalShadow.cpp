/*
 * Collects rectangular shadows and turns them into one mesh of ground-following quads. Create
 * makes the mesh, AddShadow queues rectangles, and BuildMesh writes the whole queue and empties
 * it, so the shadows must be added again before each build. Render draws whatever the last build
 * left in the mesh.
 */
#include "OrvelEngine/scene/object/OvDecalShadow.h"

#include "DecalMesh.h"

namespace OrvelEngine {

OvDecalShadow::OvDecalShadow(OvScene* scene, Ogre::SceneNode* node, const String& name)
    : OvSceneObj(scene, node, name), m_gridSize(decalGridSize(scene)) {}

OvDecalShadow::~OvDecalShadow() = default;

CManualObject* OvDecalShadow::getManualObject() {
    return m_manual.get();
}

bool OvDecalShadow::Create(SMaterial& material) {
    m_manual = makeDecalMesh(getName(), material, getSceneNode(), /*worldSpace=*/true);
    m_manual->setVertexFormat(kVertexFormat);
    m_manual->setRenderFlags(kRenderFlags);
    return true;
}

void OvDecalShadow::AddShadow(float x, float z, float width, float height) {
    // Bad input is dropped here, so BuildPlaneMesh can use each queued shadow without checking it
    // again.
    if (!isDecalPlace(x, z, 0.0f) || !data::isWithin(data::Meaning::Length, width) ||
        !data::isWithin(data::Meaning::Length, height))
        return;
    m_shadows.push_back({x, z, width, height});
}

void OvDecalShadow::BuildMesh(float heightOffset) {
    // Only the offset is in question here, hence the zero position. A rejected offset returns
    // before the queue is cleared, so the queued shadows wait for the next build.
    if (!isDecalPlace(0.0f, 0.0f, heightOffset))
        return;
    BuildPlaneMesh(heightOffset);
}

void OvDecalShadow::Render(Ogre::Camera& /*camera*/) {
    if (m_manual)
        m_manual->Render();
}

void OvDecalShadow::BuildPlaneMesh(float heightOffset) {
    if (m_manual) {
        beginDecalBuild(*m_manual);
        Ogre::uint32 first = 0;
        for (const Shadow& shadow : m_shadows) {
            const float halfWidth = shadow.width * 0.5f;
            const float halfHeight = shadow.height * 0.5f;
            // The corners run counter-clockwise seen from above, and the quad indices below depend
            // on that order.
            const struct {
                float dx, dz, u, v;
            } corners[] = {{-halfWidth, -halfHeight, 0, 0},
                           {-halfWidth, halfHeight, 0, 1},
                           {halfWidth, halfHeight, 1, 1},
                           {halfWidth, -halfHeight, 1, 0}};
            for (const auto& corner : corners) {
                const float x = shadow.x + corner.dx;
                const float z = shadow.z + corner.dz;
                // Each corner takes its own ground height, so a quad tilts with the slope but does
                // not follow bumps between its corners.
                m_manual->position(x, decalGroundHeight(getScene(), x, z) + heightOffset, z);
                m_manual->textureCoord(corner.u, corner.v);
            }
            m_manual->quad(first, first + 1, first + 2, first + 3);
            // Four vertices are written per shadow, so the second quad uses indices 4 to 7.
            first += 4;
        }
        m_manual->end();
    }
    // The queue is emptied even when there is no mesh, so it cannot grow from one build to the
    // next.
    m_shadows.clear();
}

} // namespace OrvelEngine
