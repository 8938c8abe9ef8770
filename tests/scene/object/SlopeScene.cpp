/*
 * Builds a small terrain whose heights follow a plane, opens a scene on it, and reads decal meshes
 * back into plain vectors. The terrain is written as image and configuration files and loaded
 * through Ogre's resource system, so tests can compare results with SlopeScene::ground. Files,
 * plugin and scene depend on one another, which fixes the order of setup and teardown.
 */
#include "SlopeScene.h"

#include "TerrainFixture.h"

#include <rk/render/CManualObject.h>
#include <rk/terrain/OvTerrainSceneManager.h>

#include <OgreHardwareBufferManager.h>
#include <OgreResourceGroupManager.h>

namespace objecttest {
namespace {

constexpr int kSamples = 17;
// 17 samples at a spacing of 1 span 16 units, so 8 cells come out at 2 units each, which is
// SlopeScene::kGridSize. Change these together.
constexpr int kCells = 8;
/// Sample values are thousandths of a unit.
constexpr float kSampleUnit = 1000.0f;

} // namespace

void writeSlopeTerrain(const rktest::ScratchDir& folder) {
    std::vector<std::uint16_t> heights;
    // Rows run along z and columns along x. Heights are multiples of 0.25, so the cast loses
    // nothing: ground(1, 0) = 0.5 becomes 500, and the highest, ground(16, 16) = 12, becomes 12000
    // and fits 16 bits.
    for (int j = 0; j < kSamples; ++j)
        for (int i = 0; i < kSamples; ++i)
            heights.push_back(static_cast<std::uint16_t>(
                SlopeScene::ground(static_cast<float>(i), static_cast<float>(j)) * kSampleUnit));
    terraintest::writeGreyPng(folder.path() / "slope_heights.png", kSamples, kSamples, heights, 16);
    terraintest::writeGreyPng(folder.path() / "slope_flags.png", kCells, kCells,
                              std::vector<std::uint16_t>(kCells * kCells, 0), 8);
    // A height scale of 65.535 over 65535 steps makes one step a thousandth of a unit, matching
    // kSampleUnit.
    folder.write("slope.cfg", "DataName=slope\nHeightMap=slope_heights.png\nVertexSpacing=1\nHeightScale=65.535\n"
                              "GridFlags=slope_flags.png\n");
    Ogre::ResourceGroupManager::getSingleton().addResourceLocation(folder.path().string(), "FileSystem", "Slope");
}

SlopeScene::SlopeScene() {
    Ogre::MaterialManager::getSingleton().initialise();
    // The plugin has to be installed before a scene of its type is created, and the files have to
    // be in place before the world geometry is loaded by name.
    m_plugin.install();
    writeSlopeTerrain(m_data);
    m_scene = std::make_unique<OrvelEngine::OvScene>("slope", Ogre::OvTerrainSceneManager::TYPE_NAME, nullptr);
    m_scene->getSceneMgr()->setWorldGeometry("slope.cfg");
}

SlopeScene::~SlopeScene() {
    // Left to the members' own destruction, the scene would go only after this body, with the
    // plugin already uninstalled.
    m_scene.reset();
    m_plugin.uninstall();
}

// A mesh without sections leaves all vectors empty, and one without indices still yields its
// positions and uvs.
DecalVertices::DecalVertices(CManualObject& mesh) {
    if (mesh.getNumSections() == 0)
        return;
    const Ogre::RenderOperation* operation = mesh.getSection(0)->getRenderOperation();
    const Ogre::VertexData& vertices = *operation->vertexData;
    const Ogre::VertexDeclaration& declaration = *vertices.vertexDeclaration;
    const Ogre::VertexElement* position = declaration.findElementBySemantic(Ogre::VES_POSITION);
    const Ogre::VertexElement* uv = declaration.findElementBySemantic(Ogre::VES_TEXTURE_COORDINATES);
    // Both elements are read from buffer 0, so position and uv must share that buffer.
    const Ogre::HardwareVertexBufferSharedPtr buffer = vertices.vertexBufferBinding->getBuffer(0);
    const auto* bytes = static_cast<const unsigned char*>(buffer->lock(Ogre::HardwareBuffer::HBL_READ_ONLY));
    for (std::size_t v = 0; v < vertices.vertexCount; ++v) {
        const unsigned char* vertex = bytes + (vertices.vertexStart + v) * buffer->getVertexSize();
        float* value = nullptr;
        position->baseVertexPointerToElement(const_cast<unsigned char*>(vertex), &value);
        positions.emplace_back(value[0], value[1], value[2]);
        uv->baseVertexPointerToElement(const_cast<unsigned char*>(vertex), &value);
        uvs.emplace_back(value[0], value[1]);
    }
    buffer->unlock();

    if (!operation->useIndexes || !operation->indexData)
        return;
    const Ogre::IndexData& indexData = *operation->indexData;
    const Ogre::HardwareIndexBufferSharedPtr indexBuffer = indexData.indexBuffer;
    if (!indexBuffer || indexData.indexCount == 0)
        return;
    const void* raw = indexBuffer->lock(Ogre::HardwareBuffer::HBL_READ_ONLY);
    for (std::size_t i = 0; i < indexData.indexCount; ++i) {
        const std::size_t at = indexData.indexStart + i;
        // Indices of either width are stored as 32 bits.
        indices.push_back(indexBuffer->getType() == Ogre::HardwareIndexBuffer::IT_32BIT
                              ? static_cast<const Ogre::uint32*>(raw)[at]
                              : static_cast<const Ogre::uint16*>(raw)[at]);
    }
    indexBuffer->unlock();
}

// Counter-clockwise corners give a normal towards the viewer: (0,0,0), (0,0,1), (1,0,0) gives +y.
// A triangle out of range throws from at().
Ogre::Vector3 DecalVertices::normal(std::size_t triangle) const {
    const Ogre::Vector3& a = positions.at(indices.at(triangle * 3));
    const Ogre::Vector3& b = positions.at(indices.at(triangle * 3 + 1));
    const Ogre::Vector3& c = positions.at(indices.at(triangle * 3 + 2));
    return (b - a).crossProduct(c - a);
}

} // namespace objecttest
