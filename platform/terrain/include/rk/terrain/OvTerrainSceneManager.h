#pragma once
// The terrain scene manager: ground, water, sky and walk grid loaded from a terrain config.

#include <rk/os/Export.h>

#include <OgreSceneManager.h>
#include <OgreVector.h>

#include <memory>

namespace Ogre {

class OvFastFindShadowCasterVisitor;
class OvTerrainGridManager;
class TerrainHeightField;
class TerrainSurface;

/// A scene manager whose world geometry is one square terrain: heights, a walk grid with zones, water, ground
/// textures and a sky, loaded by setWorldGeometry from a terrain config file (see docs/data-formats.md, "Terrain").
/// Created through Ogre's root under the type name "OvTerrainSceneManager" once OvOgrePlugin is installed.
/// Host thread only. Positions are world units; the terrain's corner sits at the world origin and it spans
/// +x and +z.
///
/// Queries are O(1) and never fail: off the map heights clamp to the nearest edge, cells do not exist
/// (queryGridFlag and queryFlagZone return false) and isGridObstacle is true. Before a load, or after a failed
/// one, the ground is flat at height 0 and has no cell.
class RK_EXPORT OvTerrainSceneManager : public SceneManager {
public:
    static const String TYPE_NAME;

    explicit OvTerrainSceneManager(const String& instanceName);
    ~OvTerrainSceneManager() override;

    const String& getTypeName() const override;

    /// Loads the terrain named by a config file found through the resource groups, replacing any terrain shown.
    /// A missing or malformed config or image is logged as an error and leaves no terrain (flat ground, no cells);
    /// nothing is thrown.
    void setWorldGeometry(const String& configFile) override;
    /// Also removes the terrain.
    void clearScene() override;

    /// The ground height: bilinear between the four corners of the height cell under (x, z).
    float getTerrainHeight(float x, float z) const;
    /// The exact ground height, on the triangles as drawn.
    float getHeightAt(float x, float z) const;
    /// The water surface; where there is no water, the ground height (water is never below the ground there).
    float getWaterHeight(float x, float z) const;

    /// True when walking is blocked at (x, z), and everywhere off the grid.
    bool isGridObstacle(float x, float z) const;
    /// The flag byte of the cell under (x, z); false (flag 0) when there is no cell.
    bool queryGridFlag(float x, float z, unsigned char& flag) const;
    /// The zone number of the cell under (x, z); false (zone 0) when there is no cell.
    bool queryFlagZone(float x, float z, unsigned char& zone) const;
    /// The walk grid; owned by this manager and valid for its life.
    OvTerrainGridManager* getGridManager() const { return m_grid.get(); }

    /// Height samples strictly inside one grid cell's edge (0 when a cell is one height step), and the world
    /// distance between height samples: a grid cell is (getGridCount() + 1) * getGridSpacing() wide.
    int getGridCount() const;
    float getGridSpacing() const;

    /// The "DataName" of the loaded config; empty without a terrain.
    const String& getDataName() const { return m_dataName; }
    /// The sky material's name; empty when the terrain has no sky.
    const String& getSkyMtlName() const { return m_skyMaterial; }
    /// The weather names of the terrain, in file order.
    const StringVector& getWeatherList() const { return m_weatherNames; }

    /// The scene that owns this manager (borrowed, may be null); it is asked for its own visible objects.
    void setOwnerScene(OvFastFindShadowCasterVisitor* scene) { m_ownerScene = scene; }
    OvFastFindShadowCasterVisitor* getOwnerScene() const { return m_ownerScene; }

    /// Shows the ground tiles and the water within kTileShowDistance of the camera and hides the others. Until the
    /// first call every tile is shown.
    void updateCamPos(const Vector3& cameraPosition);
    /// Applies m_lowQualityTextureFilter to the ground's texture filtering.
    void updateTerrainMaterials();
    /// Removes the terrain: its geometry, materials, sky and data. Called before the manager is destroyed.
    void shutdown();

    /// World units from the camera beyond which a ground tile is hidden.
    static constexpr float kTileShowDistance = 1000.0f;

    /// Three light colours that the scene's lighting keeps beside the ambient light, in slots 0 to 2; black until
    /// set. A slot out of range is not stored and reads black. Kept for the drawing and the host.
    void setExtraLightColour(int slot, const ColourValue& colour);
    const ColourValue& getExtraLightColour(int slot) const;
    /// The layer fog: a colour and two values; white, -20 and 0 until set. Kept for the drawing and the host.
    void setLayerFog(const ColourValue& colour, float value1, float value2);
    void getLayerFog(ColourValue& colour, float& value1, float& value2) const;

    /// Bilinear filtering when true, anisotropic when false (trilinear on a software rasteriser, whose anisotropic
    /// lookups have no bound on their work); takes effect at updateTerrainMaterials.
    bool m_lowQualityTextureFilter = false;

protected:
    void _findVisibleObjects(Camera* camera, VisibleObjectsBoundsInfo* visibleBounds, bool onlyShadowCasters) override;

private:
    /// Throws on any failure; setWorldGeometry catches and logs.
    void loadTerrain(const String& configFile);
    void showSky(const String& configFile, const String& group);

    std::unique_ptr<OvTerrainGridManager> m_grid;
    std::unique_ptr<TerrainHeightField> m_heights;
    std::unique_ptr<TerrainSurface> m_surface;
    String m_dataName;
    String m_skyMaterial;
    StringVector m_weatherNames;
    float m_waterLevel = 0.0f;
    bool m_hasWater = false;
    int m_samplesPerCell = 1;
    OvFastFindShadowCasterVisitor* m_ownerScene = nullptr;
    ColourValue m_extraLights[3] = {ColourValue::Black, ColourValue::Black, ColourValue::Black};
    ColourValue m_layerFogColour = ColourValue::White;
    float m_layerFogValue1 = -20.0f;
    float m_layerFogValue2 = 0.0f;
};

} // namespace Ogre
