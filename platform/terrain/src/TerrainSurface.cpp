/*
 * Builds the visible terrain as ManualObjects: ground tiles sharing one material and, when
 * configured, a single water object. The constructor does all the building, ground material first
 * because the tiles name it when they begin. Vertices are written in world units under one node
 * that is left untransformed, so local bounding boxes serve directly for distance tests. Objects
 * and node are created and destroyed through the scene manager, which must therefore outlive this
 * object.
 */
#include "TerrainSurface.h"

#include "TerrainConfig.h"
#include "TerrainHeightField.h"

#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreRenderSystem.h>
#include <OgreRenderSystemCapabilities.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>

#include <algorithm>

namespace Ogre {
namespace {

const ColourValue kWaterColour(0.18f, 0.42f, 0.58f, 0.6f);
constexpr unsigned int kHighQualityAnisotropy = 8;

// Whether the renderer bounds the work of an anisotropic lookup. Mesa's software rasterisers walk the whole
// footprint of a pixel in the texture, however long: a view that cuts or grazes the ground (a camera inside a hill)
// then stalls one frame for many minutes. There the ground filters trilinearly instead.
bool anisotropyIsBounded() {
    const RenderSystem* system = Root::getSingletonPtr() ? Root::getSingleton().getRenderSystem() : nullptr;
    const RenderSystemCapabilities* capabilities = system ? system->getCapabilities() : nullptr;
    // A renderer that cannot be asked yet is treated as bounded.
    if (capabilities == nullptr)
        return true;
    const String& device = capabilities->getDeviceName();
    return device.find("llvmpipe") == String::npos && device.find("softpipe") == String::npos;
}

// Both triangles of the quad at (i, j), split along its (i, j)-(i + 1, j + 1) diagonal, front faces up.
void addQuad(ManualObject& object, uint32 v00, uint32 v10, uint32 v01, uint32 v11) {
    // The corners run (0, 0), (0, 1), (1, 1) in x and z, so the cross product of the edges points
    // along +y and culling keeps the side seen from above. TerrainHeightField::onTriangles relies
    // on the same diagonal; change both together, or its heights leave the drawn ground.
    object.triangle(v00, v01, v11);
    object.triangle(v00, v11, v10);
}

// A material of our own with one technique of one pass.
MaterialPtr createPlainMaterial(const String& name, const String& group) {
    MaterialPtr material = MaterialManager::getSingleton().create(name, group);
    // A new material starts with a default technique. Clearing it makes technique 0, pass 0 the
    // one created here, which later code fetches by index.
    material->removeAllTechniques();
    material->createTechnique()->createPass();
    return material;
}

} // namespace

TerrainSurface::TerrainSurface(SceneManager& sceneManager, const String& namePrefix, const TerrainHeightField& heights,
                               const TerrainConfig& config, const String& resourceGroup)
    : m_sceneManager(sceneManager), m_prefix(namePrefix) {
    m_node = m_sceneManager.getRootSceneNode()->createChildSceneNode(m_prefix + "Node");
    createGroundMaterial(config, resourceGroup);
    const int quads = heights.size() - 1;
    // Tiles start every 32 quads, and the last may be smaller: 40 quads along an edge give one
    // tile of 32 and one of 8.
    for (int j = 0; j < quads; j += kTileQuads)
        for (int i = 0; i < quads; i += kTileQuads)
            buildTile(heights, i, j, config.baseTextureTiles);
    if (config.hasWater) {
        createWaterMaterial(config, resourceGroup);
        buildWater(heights, config.waterLevel);
    }
}

TerrainSurface::~TerrainSurface() {
    // Objects and node go before the materials, so nothing in the scene still uses a material
    // being removed.
    for (ManualObject* tile : m_tiles)
        m_sceneManager.destroyManualObject(tile);
    if (m_water != nullptr)
        m_sceneManager.destroyManualObject(m_water);
    m_sceneManager.destroySceneNode(m_node);
    if (m_groundMaterial)
        MaterialManager::getSingleton().remove(m_groundMaterial);
    // Set only when the water material was made here; one named by the config is merely borrowed
    // and stays.
    if (m_ownWaterMaterial)
        MaterialManager::getSingleton().remove(m_ownWaterMaterial);
}

void TerrainSurface::createGroundMaterial(const TerrainConfig& config, const String& resourceGroup) {
    m_groundMaterial = createPlainMaterial(m_prefix + "Ground", resourceGroup);
    Pass* pass = m_groundMaterial->getTechnique(0)->getPass(0);
    pass->setLightingEnabled(true);
    pass->setAmbient(ColourValue::White);
    pass->setDiffuse(ColourValue::White);
    // The colour map spans the whole terrain on the first coordinate set; the base texture repeats on the second.
    if (!config.colourMap.empty()) {
        TextureUnitState* colour = pass->createTextureUnitState(config.colourMap, 0);
        // Clamping keeps filtering at the map's border from mixing in colours of the opposite
        // edge.
        colour->setTextureAddressingMode(TextureUnitState::TAM_CLAMP);
    }
    if (!config.baseTexture.empty()) {
        TextureUnitState* base = pass->createTextureUnitState(config.baseTexture, 1);
        base->setTextureAddressingMode(TextureUnitState::TAM_WRAP);
    }
    // Comes last because it changes only texture units that already exist.
    setLowQualityFiltering(false);
}

void TerrainSurface::createWaterMaterial(const TerrainConfig& config, const String& resourceGroup) {
    // A configured name that matches no material falls through to the plain one below.
    if (!config.waterMaterial.empty() && MaterialManager::getSingleton().resourceExists(config.waterMaterial)) {
        m_waterMaterialName = config.waterMaterial;
        m_waterMaterialGroup = ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME;
        return;
    }
    m_ownWaterMaterial = createPlainMaterial(m_prefix + "Water", resourceGroup);
    Pass* pass = m_ownWaterMaterial->getTechnique(0)->getPass(0);
    pass->setLightingEnabled(true);
    pass->setAmbient(kWaterColour);
    pass->setDiffuse(kWaterColour);
    pass->setSpecular(ColourValue::White);
    pass->setShininess(64.0f);
    pass->setSceneBlending(SBT_TRANSPARENT_ALPHA);
    // Water still tests depth but does not write it, so transparent things drawn later behind it
    // are not cut away.
    pass->setDepthWriteEnabled(false);
    m_waterMaterialName = m_ownWaterMaterial->getName();
    m_waterMaterialGroup = resourceGroup;
}

void TerrainSurface::buildTile(const TerrainHeightField& heights, int firstI, int firstJ, float baseTiles) {
    const int lastQuad = heights.size() - 1;
    const int quadsX = std::min(kTileQuads, lastQuad - firstI);
    const int quadsZ = std::min(kTileQuads, lastQuad - firstJ);
    const float mapUnit = 1.0f / static_cast<float>(lastQuad);
    ManualObject* tile =
        m_sceneManager.createManualObject(m_prefix + "Tile" + std::to_string(firstI) + "_" + std::to_string(firstJ));
    tile->estimateVertexCount(static_cast<size_t>(quadsX + 1) * (quadsZ + 1));
    tile->estimateIndexCount(static_cast<size_t>(quadsX) * quadsZ * 6);
    tile->begin(m_groundMaterial->getName(), RenderOperation::OT_TRIANGLE_LIST, m_groundMaterial->getGroup());
    // The bounds are inclusive: 32 quads need 33 samples a side, and neighbouring tiles each write
    // their shared edge.
    for (int j = firstJ; j <= firstJ + quadsZ; ++j) {
        for (int i = firstI; i <= firstI + quadsX; ++i) {
            // Runs from 0 to 1 over the whole terrain, not the tile. With 512 quads, i = 128 gives
            // 0.25, and 64 base tiles turn that into 16.
            const Vector2 onMap(static_cast<float>(i) * mapUnit, static_cast<float>(j) * mapUnit);
            // position starts a new vertex, so it comes before the rest; the two textureCoord
            // calls then fill sets 0 and 1 in that order.
            tile->position(static_cast<float>(i) * heights.spacing(), heights.at(i, j),
                           static_cast<float>(j) * heights.spacing());
            // Taken from the whole field rather than the tile, so both sides of a tile border get
            // the same normal and the shading runs on.
            tile->normal(heights.normalAt(i, j));
            tile->textureCoord(onMap);
            tile->textureCoord(onMap * baseTiles);
        }
    }
    // Indices count from the tile's first vertex. With a stride of 33, quad (1, 2) starts at 2 *
    // 33 + 1 = 67 and its opposite corner is 101.
    const uint32 stride = static_cast<uint32>(quadsX + 1);
    for (uint32 j = 0; j < static_cast<uint32>(quadsZ); ++j)
        for (uint32 i = 0; i < static_cast<uint32>(quadsX); ++i)
            addQuad(*tile, j * stride + i, j * stride + i + 1, (j + 1) * stride + i, (j + 1) * stride + i + 1);
    tile->end();
    m_node->attachObject(tile);
    m_tiles.push_back(tile);
}

void TerrainSurface::buildWater(const TerrainHeightField& heights, float level) {
    m_water = m_sceneManager.createManualObject(m_prefix + "Water");
    m_water->begin(m_waterMaterialName, RenderOperation::OT_TRIANGLE_LIST, m_waterMaterialGroup);
    // Each water quad gets four vertices of its own, as skipped quads leave gaps that a fixed row
    // stride could not index.
    uint32 vertices = 0;
    const float step = heights.spacing();
    const int quads = heights.size() - 1;
    for (int j = 0; j < quads; ++j) {
        for (int i = 0; i < quads; ++i) {
            const float lowest =
                std::min({heights.at(i, j), heights.at(i + 1, j), heights.at(i, j + 1), heights.at(i + 1, j + 1)});
            // Ground at or above the level at all four corners hides the water. One lower corner
            // keeps the whole quad, and the depth test then draws the shoreline.
            if (lowest >= level)
                continue;
            const float x = static_cast<float>(i) * step;
            const float z = static_cast<float>(j) * step;
            for (const Vector2 corner :
                 {Vector2(x, z), Vector2(x + step, z), Vector2(x, z + step), Vector2(x + step, z + step)}) {
                m_water->position(corner.x, level, corner.y);
                m_water->normal(Vector3::UNIT_Y);
            }
            addQuad(*m_water, vertices, vertices + 1, vertices + 2, vertices + 3);
            vertices += 4;
        }
    }
    m_water->end();
    m_node->attachObject(m_water);
}

void TerrainSurface::showTilesNear(const Vector3& position, float distance) {
    auto showIfNear = [&](MovableObject& object) {
        const AxisAlignedBox& box = object.getBoundingBox();
        // Distance in the ground plane only: the camera's height does not decide what ground is near.
        const Vector3 flat(position.x, box.getCenter().y, position.z);
        // The distance is 0 while the position is above or below the box, and squares are compared
        // to spare a root. The water is one object, so it shows or hides as a whole.
        object.setVisible(box.squaredDistance(flat) <= distance * distance);
    };
    for (ManualObject* tile : m_tiles)
        showIfNear(*tile);
    if (m_water != nullptr)
        showIfNear(*m_water);
}

void TerrainSurface::setLowQualityFiltering(bool low) {
    Pass* pass = m_groundMaterial->getTechnique(0)->getPass(0);
    const bool anisotropic = !low && anisotropyIsBounded();
    for (unsigned short unit = 0; unit < pass->getNumTextureUnitStates(); ++unit) {
        TextureUnitState* state = pass->getTextureUnitState(unit);
        if (low) {
            state->setTextureFiltering(TFO_BILINEAR);
            // Set back to 1 because an earlier call may have raised it.
            state->setTextureAnisotropy(1);
        } else if (anisotropic) {
            state->setTextureFiltering(TFO_ANISOTROPIC);
            state->setTextureAnisotropy(kHighQualityAnisotropy);
        } else {
            state->setTextureFiltering(TFO_TRILINEAR);
            state->setTextureAnisotropy(1);
        }
    }
}

} // namespace Ogre
