#pragma once
// What the terrain draws: the ground in tiles, the water and their materials.

#include <OgreMaterial.h>
#include <OgreVector.h>

#include <vector>

namespace Ogre {

class ManualObject;
class SceneManager;
class SceneNode;
class TerrainHeightField;
struct TerrainConfig;

/// Builds the drawn terrain in a scene manager and removes it again on destruction. Host thread only.
/// Names of its objects and materials start with namePrefix, unique per scene manager.
class TerrainSurface {
public:
    TerrainSurface(SceneManager& sceneManager, const String& namePrefix, const TerrainHeightField& heights,
                   const TerrainConfig& config, const String& resourceGroup);
    ~TerrainSurface();
    TerrainSurface(const TerrainSurface&) = delete;
    TerrainSurface& operator=(const TerrainSurface&) = delete;

    /// Height quads along a tile's edge: a tile is one culled draw.
    static constexpr int kTileQuads = 32;

    /// Hides the tiles farther than distance from the position.
    void showTilesNear(const Vector3& position, float distance);
    void setLowQualityFiltering(bool low);

private:
    void createGroundMaterial(const TerrainConfig& config, const String& resourceGroup);
    void createWaterMaterial(const TerrainConfig& config, const String& resourceGroup);
    void buildTile(const TerrainHeightField& heights, int firstI, int firstJ, float baseTiles);
    void buildWater(const TerrainHeightField& heights, float level);

    SceneManager& m_sceneManager;
    String m_prefix;
    SceneNode* m_node = nullptr;
    std::vector<ManualObject*> m_tiles;
    ManualObject* m_water = nullptr;
    MaterialPtr m_groundMaterial;
    MaterialPtr m_ownWaterMaterial;
    String m_waterMaterialName;
    String m_waterMaterialGroup;
};

} // namespace Ogre
