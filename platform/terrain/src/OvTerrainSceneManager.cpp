/*
 * Joins the height field, the flag grid and the drawn surface into one Ogre scene manager and
 * answers height, water and grid queries from them. Heights and surface exist only while a terrain
 * is loaded, so their users test for null; the grid object stays for the manager's whole life and
 * is merely emptied. Clearing the scene, destroying the manager and loading a terrain go through
 * the same shutdown.
 */
#include <rk/terrain/OvTerrainSceneManager.h>

#include "TerrainHeightField.h"
#include "TerrainSurface.h"

#include <rk/terrain/OvFastFindShadowCasterVisitor.h>
#include <rk/terrain/OvTerrainGridManager.h>

namespace Ogre {

const String OvTerrainSceneManager::TYPE_NAME = "OvTerrainSceneManager";

OvTerrainSceneManager::OvTerrainSceneManager(const String& instanceName)
    : SceneManager(instanceName), m_grid(std::make_unique<OvTerrainGridManager>()) {}

OvTerrainSceneManager::~OvTerrainSceneManager() {
    shutdown();
}

const String& OvTerrainSceneManager::getTypeName() const {
    return TYPE_NAME;
}

void OvTerrainSceneManager::clearScene() {
    // The terrain's own objects go first, so that the base class does not leave it holding destroyed ones.
    shutdown();
    SceneManager::clearScene();
}

// Blends the four corners of a quad and so may differ from getHeightAt, which follows the drawn
// triangles.
float OvTerrainSceneManager::getTerrainHeight(float x, float z) const {
    return m_heights ? m_heights->bilinear(x, z) : 0.0f;
}

float OvTerrainSceneManager::getHeightAt(float x, float z) const {
    return m_heights ? m_heights->onTriangles(x, z) : 0.0f;
}

float OvTerrainSceneManager::getWaterHeight(float x, float z) const {
    const float ground = getTerrainHeight(x, z);
    // Over dry land, or with no water at all, the result is the ground height.
    return m_hasWater && m_waterLevel > ground ? m_waterLevel : ground;
}

bool OvTerrainSceneManager::isGridObstacle(float x, float z) const {
    unsigned char flag = 0;
    // A position outside the grid counts as blocked, and so does every position while no terrain
    // is loaded.
    return !queryGridFlag(x, z, flag) || (flag & OvTerrainGridManager::kMovementBits) != 0;
}

bool OvTerrainSceneManager::queryGridFlag(float x, float z, unsigned char& flag) const {
    flag = 0;
    int column = 0;
    int row = 0;
    return m_grid->worldToCell(x, z, column, row) && m_grid->queryFlag(column, row, flag, /*allBits=*/true);
}

bool OvTerrainSceneManager::queryFlagZone(float x, float z, unsigned char& zone) const {
    return m_grid->queryFlagZone(x, z, zone);
}

int OvTerrainSceneManager::getGridCount() const {
    return m_samplesPerCell - 1;
}

float OvTerrainSceneManager::getGridSpacing() const {
    return m_heights ? m_heights->spacing() : 1.0f;
}

void OvTerrainSceneManager::updateCamPos(const Vector3& cameraPosition) {
    if (m_surface)
        m_surface->showTilesNear(cameraPosition, kTileShowDistance);
}

void OvTerrainSceneManager::updateTerrainMaterials() {
    if (m_surface)
        m_surface->setLowQualityFiltering(m_lowQualityTextureFilter);
}

// Resets what a terrain brought with it. Extra light colours, layer fog and the filter choice are
// kept for the next one.
void OvTerrainSceneManager::shutdown() {
    // The material name tells whether a sky was asked for, so it is tested before it is cleared
    // below.
    if (!m_skyMaterial.empty())
        setSkyDome(false, "");
    m_surface.reset();
    m_heights.reset();
    *m_grid = OvTerrainGridManager();
    m_dataName.clear();
    m_skyMaterial.clear();
    m_weatherNames.clear();
    m_hasWater = false;
    m_waterLevel = 0.0f;
    m_samplesPerCell = 1;
}

void OvTerrainSceneManager::_findVisibleObjects(Camera* camera, VisibleObjectsBoundsInfo* visibleBounds,
                                                bool onlyShadowCasters) {
    // This manager's own objects are collected first; an owner scene, if set, then gets the same
    // camera and bounds.
    SceneManager::_findVisibleObjects(camera, visibleBounds, onlyShadowCasters);
    if (m_ownerScene != nullptr)
        m_ownerScene->_findVisibleObjects(camera, visibleBounds, onlyShadowCasters);
}

void OvTerrainSceneManager::setExtraLightColour(int slot, const ColourValue& colour) {
    if (slot >= 0 && slot < 3)
        m_extraLights[slot] = colour;
}

const ColourValue& OvTerrainSceneManager::getExtraLightColour(int slot) const {
    // The result is a reference, so the fallback must outlive the call, as the static Black does.
    return slot >= 0 && slot < 3 ? m_extraLights[slot] : ColourValue::Black;
}

void OvTerrainSceneManager::setLayerFog(const ColourValue& colour, float value1, float value2) {
    m_layerFogColour = colour;
    m_layerFogValue1 = value1;
    m_layerFogValue2 = value2;
}

void OvTerrainSceneManager::getLayerFog(ColourValue& colour, float& value1, float& value2) const {
    colour = m_layerFogColour;
    value1 = m_layerFogValue1;
    value2 = m_layerFogValue2;
}

} // namespace Ogre
