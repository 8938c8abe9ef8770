// Loading a terrain from its config file and images.
#include <rk/terrain/OvTerrainSceneManager.h>

#include "GreyImage.h"
#include "TerrainConfig.h"
#include "TerrainHeightField.h"
#include "TerrainSurface.h"

#include <rk/terrain/OvTerrainGridManager.h>

#include <OgreLogManager.h>
#include <OgreResourceGroupManager.h>

#include <utility>

namespace Ogre {
namespace {

// Failures of one load, with the file they concern; caught once in setWorldGeometry.
struct LoadError {
    String message;
};

// Searches all resource groups. A missing file comes back as a null stream and becomes a LoadError
// here, so callers need no null check.
DataStreamPtr openData(const String& name) {
    DataStreamPtr stream = ResourceGroupManager::getSingleton().openResource(
        name, ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME, nullptr, /*throwOnFailure=*/false);
    if (!stream)
        throw LoadError{"cannot open " + name};
    return stream;
}

GreyImage readImage(const String& name) {
    DataStreamPtr stream = openData(name);
    GreyImage image;
    String error;
    if (!readGreyPng(*stream, image, error))
        throw LoadError{name + ": " + error};
    return image;
}

std::unique_ptr<TerrainHeightField> readHeights(const TerrainConfig& config) {
    const GreyImage image = readImage(config.heightMap);
    if (image.width != image.height || image.width < 2)
        throw LoadError{config.heightMap + ": heights must be a square of at least 2 x 2 samples"};
    std::vector<float> heights(image.values.size());
    // Dividing by the image's own maximum makes 8- and 16-bit maps span the same heights. With
    // scale 100 and offset -10, an 8-bit sample of 51 becomes -10 + 51 * 100 / 255 = 10.
    const float unit = config.heightScale / static_cast<float>(image.maxValue());
    for (std::size_t k = 0; k < heights.size(); ++k)
        heights[k] = config.heightOffset + static_cast<float>(image.values[k]) * unit;
    return std::make_unique<TerrainHeightField>(image.width, config.vertexSpacing, std::move(heights));
}

// A gentle dome drawn first behind everything, so its distance need only stay beyond the near clip.
constexpr float kSkyCurvature = 8.0f;
constexpr float kSkyTiling = 1.0f;
constexpr float kSkyDistance = 50.0f;
constexpr int kSkySegments = 16;

// The samples are kept as raw values, so a 16-bit image is refused: narrowing it would drop the
// high bits.
std::vector<unsigned char> toBytes(const GreyImage& image, const String& name) {
    if (image.bitDepth != 8)
        throw LoadError{name + ": must be an 8-bit image"};
    return std::vector<unsigned char>(image.values.begin(), image.values.end());
}

} // namespace

// Replaces the current terrain. The old one is taken down first and does not come back if the new
// one fails; such a failure is logged and leaves no terrain.
void OvTerrainSceneManager::setWorldGeometry(const String& configFile) {
    shutdown();
    try {
        loadTerrain(configFile);
        return;
    } catch (const LoadError& failure) {
        LogManager::getSingleton().logMessage("Terrain " + configFile + ": " + failure.message, LML_CRITICAL);
    } catch (const std::exception& failure) {
        LogManager::getSingleton().logMessage("Terrain " + configFile + ": " + failure.what(), LML_CRITICAL);
    }
    // Reached only after a failure: loadTerrain may have filled the grid before the surface threw,
    // and this empties it again.
    shutdown();
}

// Reads the config and images into locals first and changes members only once the sizes agree.
// Failures leave by exception and rely on setWorldGeometry to undo what was already set.
void OvTerrainSceneManager::loadTerrain(const String& configFile) {
    TerrainConfig config;
    String error;
    if (!readTerrainConfig(openData(configFile), config, error))
        throw LoadError{error};

    std::unique_ptr<TerrainHeightField> heights = readHeights(config);
    const GreyImage flags = readImage(config.gridFlags);
    const int quads = heights->size() - 1;
    // Each grid cell must cover a whole number of height quads: 513 samples make 512 quads, which
    // a grid of 128 divides into 4 per cell, while a grid of 100 is refused.
    if (flags.width != flags.height || quads % flags.width != 0)
        throw LoadError{config.gridFlags + ": the grid must be square and divide the height quads evenly"};
    std::vector<unsigned char> zones;
    if (!config.zoneMap.empty()) {
        const GreyImage zoneImage = readImage(config.zoneMap);
        if (zoneImage.width != flags.width || zoneImage.height != flags.height)
            throw LoadError{config.zoneMap + ": zones must have the size of the grid"};
        zones = toBytes(zoneImage, config.zoneMap);
    }

    m_samplesPerCell = quads / flags.width;
    // With 4 quads per cell and a spacing of 2, a cell is 8 world units wide.
    m_grid->m_gridCellSize = static_cast<float>(m_samplesPerCell) * heights->spacing();
    // Page index 0 puts the grid's origin at world 0, where height sample (0, 0) also lies.
    m_grid->m_pageIndexX = 0;
    m_grid->m_pageIndexZ = 0;
    m_grid->m_pageSize = static_cast<std::uint16_t>(heights->size());
    m_grid->m_worldScaleX = heights->spacing();
    m_grid->m_worldScaleZ = heights->spacing();
    m_grid->assign(flags.width, flags.height, toBytes(flags, config.gridFlags), std::move(zones));

    // Textures and materials live beside the config.
    const String group = ResourceGroupManager::getSingleton().findGroupContainingResource(configFile);
    // Must come before the next line, which moves the heights away and leaves the local pointer
    // null.
    m_surface = std::make_unique<TerrainSurface>(*this, "OvTerrain/" + getName() + "/", *heights, config, group);
    m_heights = std::move(heights);
    m_dataName = config.dataName;
    m_weatherNames = config.weather;
    m_hasWater = config.hasWater;
    m_waterLevel = config.waterLevel;
    m_skyMaterial = config.skyMaterial;
    if (!m_skyMaterial.empty())
        showSky(configFile, group);
    // The surface starts out with its high quality filtering, so the stored quality choice is
    // applied here.
    updateTerrainMaterials();
}

void OvTerrainSceneManager::showSky(const String& configFile, const String& group) {
    // A terrain without its sky is still a terrain: the failure is logged and the ground stays.
    try {
        setSkyDome(true, m_skyMaterial, kSkyCurvature, kSkyTiling, kSkyDistance, /*drawFirst=*/true,
                   Quaternion::IDENTITY, kSkySegments, kSkySegments, -1, group);
    } catch (const std::exception& failure) {
        LogManager::getSingleton().logMessage("Terrain " + configFile + ": no sky: " + failure.what(), LML_CRITICAL);
    }
}

} // namespace Ogre
