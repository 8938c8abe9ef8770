/*
 * Switches the sky box and a sepia full-screen quad in the renderer's current scene. The setters
 * store what is wanted and _refresh applies it, so a wish made while there is no scene waits for a
 * later _refresh. The quad and its node exist while the old-movie look is on, and _dropScene takes
 * both out again.
 */
#include <rk/render/CBasaltEngine.h>

#include <rk/render/CRenderMgr.h>
#include <rk/render/RkRender.h>

#include <OgreMaterialManager.h>
#include <OgreRectangle2D.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>

#include "SceneDrawing.h"

RK_DEFINE_INSTANCE(CBasaltEngine);

namespace {

const char* const kOldMovieMaterial = "rk/oldmovie";
// Sepia: what the view is multiplied by.
const Ogre::ColourValue kSepia(1.0f, 0.82f, 0.55f);

// With ambient and diffuse black, self-illumination alone gives the quad its colour, and modulate
// blending multiplies the view by it: a white pixel (1, 1, 1) becomes (1, 0.82, 0.55).
void oldMovieLook(Ogre::Pass& pass) {
    pass.setAmbient(Ogre::ColourValue::Black);
    pass.setDiffuse(Ogre::ColourValue::Black);
    pass.setSelfIllumination(kSepia);
    pass.setSceneBlending(Ogre::SBT_MODULATE);
    pass.setDepthCheckEnabled(false);
    pass.setDepthWriteEnabled(false);
    pass.setCullingMode(Ogre::CULL_NONE);
}

} // namespace

CBasaltEngine::~CBasaltEngine() {
    _dropScene();
}

void CBasaltEngine::SetShowSkyBox(bool show) {
    m_showSkyBox = show;
    _refresh();
}

void CBasaltEngine::SetOldMovie(bool enable) {
    m_oldMovie = enable;
    _refresh();
}

void CBasaltEngine::DetachRenderData(int renderId) {
    if (CRenderMgr* data = CRenderMgr::Instance())
        data->_detach(renderId);
}

void CBasaltEngine::_refresh() {
    Ogre::SceneManager* scene = RkRender::Instance() ? RkRender::Instance()->GetSceneManager() : nullptr;
    if (!scene)
        return;
    if (scene->isSkyBoxEnabled() != m_showSkyBox && scene->getSkyBoxNode())
        scene->setSkyBoxEnabled(m_showSkyBox);
    if (!m_oldMovieQuad && m_oldMovie) {
        m_oldMovieQuad = new Ogre::Rectangle2D(/*includeTextureCoordinates=*/false);
        m_oldMovieQuad->setCorners(-1, 1, 1, -1);
        m_oldMovieQuad->setMaterial(rkrender::ownMaterial(kOldMovieMaterial, oldMovieLook));
        // One group before the overlays, so that they are drawn after the quad and keep their own
        // colours.
        m_oldMovieQuad->setRenderQueueGroup(Ogre::RENDER_QUEUE_OVERLAY - 1);
        // An infinite box keeps the quad from being culled, wherever the camera looks.
        m_oldMovieQuad->setBoundingBox(Ogre::AxisAlignedBox(Ogre::AxisAlignedBox::EXTENT_INFINITE));
        m_oldMovieNode = scene->getRootSceneNode()->createChildSceneNode();
        m_oldMovieNode->attachObject(m_oldMovieQuad);
    }
    // The quad is made when the look goes on and dropped when it goes off, so that the scene's graph is as it was.
    if (m_oldMovieNode && !m_oldMovie)
        _dropScene();
}

void CBasaltEngine::_dropScene() {
    if (!m_oldMovieNode)
        return;
    m_oldMovieNode->detachAllObjects();
    // The node is destroyed through the scene manager that created it, which need not be the
    // renderer's current one.
    m_oldMovieNode->getCreator()->destroySceneNode(m_oldMovieNode);
    delete m_oldMovieQuad;
    m_oldMovieNode = nullptr;
    m_oldMovieQuad = nullptr;
}
