// The scene's cameras and the view they are shown in, its terrain queries and the values it keeps for the host.
#include "OrvelEngine/scene/OvScene.h"

#include "OrvelEngine/shell/OvRenderDevice.h"
#include "scene/SceneViewport.h"

#include <rk/terrain/OvTerrainSceneManager.h>

#include <OgreCamera.h>
#include <OgreViewport.h>

namespace OrvelEngine {

// The camera is created and returned in either case. It becomes the default one only when asked
// for and when a viewport exists; otherwise m_defaultCamera stays as it was.
Ogre::Camera* OvScene::createCamera(const String& name, bool makeDefault) {
    Ogre::Camera* camera = m_sceneManager->createCamera(name);
    camera->setNearClipDistance(kCameraNearClip);
    Ogre::Viewport* viewport = sceneview::viewport();
    if (makeDefault && viewport) {
        viewport->setCamera(camera);
        // A viewport of no height would divide by zero, so the camera then keeps the aspect ratio
        // it has. The casts keep the fraction: 1920 by 1080 gives about 1.78, where whole numbers
        // would give 1.
        if (viewport->getActualHeight() > 0)
            camera->setAspectRatio(static_cast<float>(viewport->getActualWidth()) /
                                   static_cast<float>(viewport->getActualHeight()));
        m_defaultCamera = camera;
    }
    return camera;
}

Ogre::OvTerrainSceneManager* OvScene::terrain() const {
    return m_terrain;
}

// Without a terrain the height is 0, which a caller cannot tell from ground that lies at 0. The
// flag chooses which of the terrain's two height lookups answers.
float OvScene::getTerrainHeight(float x, float z, bool exact) {
    const Ogre::OvTerrainSceneManager* ground = terrain();
    if (!ground)
        return 0.0f;
    return exact ? ground->getHeightAt(x, z) : ground->getTerrainHeight(x, z);
}

float OvScene::getWaterHeight(float x, float z) {
    const Ogre::OvTerrainSceneManager* ground = terrain();
    return ground ? ground->getWaterHeight(x, z) : 0.0f;
}

// Without a terrain no point counts as an obstacle.
bool OvScene::isTerrainObstacle(float x, float z) {
    const Ogre::OvTerrainSceneManager* ground = terrain();
    return ground && ground->isGridObstacle(x, z);
}

float OvScene::getTerrainGridSize() {
    const Ogre::OvTerrainSceneManager* ground = terrain();
    // The count is raised by one before it is multiplied: a count of 255 with a spacing of 2 gives
    // a size of 512.
    return ground ? static_cast<float>(ground->getGridCount() + 1) * ground->getGridSpacing() : 0.0f;
}

void OvScene::getSkyInfo(int& mode, String& material) {
    mode = m_skyMode;
    // Cleared first, so that a caller's old text does not remain when there is no terrain. The
    // mode comes from the scene and is given even then.
    material.clear();
    if (const Ogre::OvTerrainSceneManager* ground = terrain())
        material = ground->getSkyMtlName();
}

void OvScene::setObjectScreenRatioCulling(float distance, float ratio) {
    // The distance is the first of the pair and the ratio the second; the getter below relies on
    // that order.
    m_objectScreenRatioCulling = {distance, ratio};
}

void OvScene::getObjectScreenRatioCulling(float& distance, float& ratio) const {
    distance = m_objectScreenRatioCulling[0];
    ratio = m_objectScreenRatioCulling[1];
}

// Reading leaves the two counts as they are; they go back to zero through
// clearObjectScreenRatioCullingState.
void OvScene::getObjectScreenRatioCullingState(int& culled, int& tested) const {
    culled = m_objectScreenRatioCullingState[0];
    tested = m_objectScreenRatioCullingState[1];
}

void OvScene::clearObjectScreenRatioCullingState() {
    m_objectScreenRatioCullingState = {0, 0};
}

// These counts are kept apart from the screen-ratio ones, so clearing one pair does not touch the
// other.
void OvScene::getHOCStatus(int& culled, int& tested) const {
    culled = m_hocStatus[0];
    tested = m_hocStatus[1];
}

void OvScene::clearHOCStatus() {
    m_hocStatus = {0, 0};
}

namespace sceneview {

// The device is asked anew on each call, so callers see the present viewport and must be ready for
// null at times when there is no device.
Ogre::Viewport* viewport() {
    OvRenderDevice* device = OvRenderDevice::getSingletonPtr();
    return device ? device->getViewport() : nullptr;
}

Ogre::Camera* camera() {
    Ogre::Viewport* shown = viewport();
    return shown ? shown->getCamera() : nullptr;
}

} // namespace sceneview

// Members of the interface that change nothing in this engine.
void OvScene::_findVisibleObjects(Ogre::Camera*, Ogre::VisibleObjectsBoundsInfo*, bool) {}
void OvScene::_recursiveFilterObjects(Ogre::SceneNode*, unsigned int, bool) {}
void OvScene::filterGroupObjects(unsigned long, bool) {}
void OvScene::setTinyObjectsLevel(float, float) {}
void OvScene::setSky(int, const String&, float) {}
void OvScene::updateShadowCaster(Ogre::Camera*, float, int) {}
void OvScene::buildGroupStaticGeometry() {}
void OvScene::addGroupToStaticGeometry(OvGroup*) {}
void OvScene::createSmearManager() {}
void OvScene::updateSmear() {}
void OvScene::enableSmearEffect(bool) {}
void OvScene::updateOutlineObject() {}
void OvScene::setEffectQualityMode(int) {}
void OvScene::updateSceneObjectColorByTerrain(OvSceneObj*) {}
void OvScene::updateSimulation(float) {}
void OvScene::_loadExtraLightObjs() {}
void OvScene::_loadTimerObjs() {}

} // namespace OrvelEngine
