/*
 * Shows the ocean as one flat, blended square at the water level. SetEnableOcean and the shader
 * manager's level setter both end in _refresh, which builds the plane once and afterwards only
 * moves and shows or hides its node.
 */
#include <rk/render/CTerrainDraw.h>

#include <rk/render/CShaderMgr.h>
#include <rk/render/RkRender.h>

#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>

#include "SceneDrawing.h"

RK_DEFINE_INSTANCE(CTerrainDraw);

namespace {

const char* const kOceanMaterial = "rk/ocean";
const Ogre::ColourValue kOceanColour(0.1f, 0.3f, 0.6f, 0.7f);

} // namespace

CTerrainDraw::CTerrainDraw() : m_ocean(std::make_unique<rkrender::SceneDrawable>()) {}

CTerrainDraw::~CTerrainDraw() {
    _dropScene();
}

void CTerrainDraw::SetEnableOcean(bool enable) {
    m_enabled = enable;
    _refresh();
}

void CTerrainDraw::_refresh() {
    // An ocean that has not been built and is not wanted costs nothing; one that exists still goes
    // on, to be hidden.
    if (!m_ocean->object && !m_enabled)
        return;
    // Must be taken before make, which fills in the object; afterwards a new plane could not be
    // told from an old one.
    const bool fresh = !m_ocean->object;
    if (!m_ocean->make())
        return;
    if (fresh) {
        Ogre::ManualObject& plane = *m_ocean->object;
        plane.begin(rkrender::ownMaterial(kOceanMaterial, rkrender::blendedVertexColours),
                    Ogre::RenderOperation::OT_TRIANGLE_LIST);
        const float h = kOceanHalfSize;
        // Listed so that the front of the quad faces up. The corners lie at height 0, so the
        // node's position alone sets the water level.
        const Ogre::Vector3 corners[] = {{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}};
        for (const Ogre::Vector3& corner : corners) {
            plane.position(corner);
            plane.colour(kOceanColour);
        }
        plane.quad(0, 1, 2, 3);
        plane.end();
    }
    // Without a shader manager the level is 0.
    m_ocean->node->setPosition(0, CShaderMgr::Instance() ? CShaderMgr::Instance()->GetfOceanWaterLevel() : 0.0f, 0);
    m_ocean->node->setVisible(m_enabled);
}

void CTerrainDraw::_dropScene() {
    m_ocean->drop();
}
