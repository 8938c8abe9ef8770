#pragma once
// Fog, light, weather, sound, music and ocean that belong to parts of a scene.

#include "OrvelEngine/OvPrerequisites.h"

#include <OgreAxisAlignedBox.h>
#include <OgreColourValue.h>
#include <OgreCommon.h>
#include <OgreMemoryAllocatorConfig.h>

#include <array>
#include <map>
#include <vector>

namespace OrvelEngine {

class ILocalEnvListener;
class OvLogicObj;
class OvScene;

/// Where a region came from: the logic object, and its pick box at import time. A position lies in the region when
/// its x and its z lie strictly inside the box's; y is not looked at.
struct OV_EXPORT LocalRegion {
    /// The logic object's uid, looked up when the region is edited; 0 when it has none, and then its name is.
    unsigned int logicUid = 0;
    String logicName;
    Ogre::AxisAlignedBox box;

    bool contains(const Ogre::Vector3& position) const;
};

struct OV_EXPORT LocalFogStruct : LocalRegion {
    Ogre::ColourValue colour = Ogre::ColourValue::White;
};

struct OV_EXPORT LocalLayerFogStruct : LocalRegion {
    Ogre::ColourValue colour = Ogre::ColourValue::White;
    float value1 = 0.0f;
    float value2 = 0.0f;
};

struct OV_EXPORT LocalGlobalFogStruct : LocalRegion {
    Ogre::ColourValue colour = Ogre::ColourValue::White;
    std::array<float, 4> values{};
};

/// Six light colours in parameter order; colour 1 is the ambient light.
using LightColours = std::array<Ogre::ColourValue, 6>;

struct OV_EXPORT LocalLightStruct : LocalRegion {
    LightColours colours;
};

struct OV_EXPORT LocalWeatherStruct : LocalRegion {
    String typeName;
    bool active = false;
};

struct OV_EXPORT LocalSoundStruct : LocalRegion {
    String fileName;
    bool loop = false;
    /// Milliseconds between two starts of a looping sound; 0 loops it without a gap.
    int interval = 0;
    int soundId = -1;
    int playHandle = -1;
    /// Milliseconds since the last start.
    int elapsed = 0;
    bool playing = false;
};

struct OV_EXPORT LocalOceanStruct : LocalRegion {
    float waterLevel = 0.0f;
};

/// The music of one zone of the terrain's walk grid.
struct OV_EXPORT ZoneMusicStruct {
    /// Lower case.
    String musicName;
    bool active = false;
    int musicHandle = -1;
    int zoneId = 0;
};

/// One zone of the zone file.
struct OV_EXPORT ZoneInfo {
    String name;
    /// The low byte of the file's Id.
    unsigned char zoneId = 0;
    bool pkAllowed = true;
    int mountLevel = 0;
};

/// The environment of the parts of one scene. Level designers place logic objects whose logic type name is a region
/// keyword and whose parameter string holds its values; their pick boxes are the regions. Zone music comes from the
/// zone file beside the terrain. Each update blends fog and light towards the regions around a position, switches
/// weather, region sounds and the ocean, and hands the results to the host's listener (or, without one, sets the
/// light on the scene manager). Owned by its scene; host thread only.
class OV_EXPORT OvLocalEnvironment : public Ogre::SceneCtlAllocatedObject {
public:
    using ZoneMap = std::map<int, ZoneInfo>;
    /// The light name that names no light of the renderer.
    static constexpr const char* kNoLight = "None";

    explicit OvLocalEnvironment(OvScene* scene);
    /// Stops every region sound and zone music.
    ~OvLocalEnvironment();
    OvLocalEnvironment(const OvLocalEnvironment&) = delete;
    OvLocalEnvironment& operator=(const OvLocalEnvironment&) = delete;

    /// Rebuilds every region from the scene's logic objects (in name order), then the zone data. A region whose
    /// parameters do not have the count of values its kind takes is skipped; a light region with neither 6 nor 18
    /// values also writes a log line. Throws what Ogre throws when the zone file cannot be found.
    void importFromScene(OvScene* scene);
    /// Rebuilds the zones and zone music from "<scene manager name>[_<terrain data name>].zon". A file that does
    /// not parse leaves none; one that cannot be found throws Ogre's not-found exception, with the zones emptied.
    void importZoneFile(OvScene* scene);

    /// Write values into every region of the kind at a position, and into its logic object's parameter string, so
    /// that a saved scene keeps them. The kind's target returns to its original values first.
    void setCurLocalFog(const Ogre::Vector3& position, const Ogre::ColourValue& colour);
    void setCurLocalLayerFog(const Ogre::Vector3& position, const Ogre::ColourValue& colour, float value1,
                             float value2);
    void setCurLocalGlobalFog(const Ogre::Vector3& position, const Ogre::ColourValue& colour, float value1,
                              float value2, float value3, float value4);
    void setCurLocalLight(const Ogre::Vector3& position, const Ogre::ColourValue& colour1,
                          const Ogre::ColourValue& colour2, const Ogre::ColourValue& colour3,
                          const Ogre::ColourValue& colour4, const Ogre::ColourValue& colour5,
                          const Ogre::ColourValue& colour6);

    std::vector<LocalSoundStruct>& getAllLocalSound() { return m_soundRegions; }
    /// The zones of the zone file by Id.
    const ZoneMap& getZoneMap() const { return m_zones; }

    /// Once a frame: blends layer fog, global fog and light towards the regions at the position (colours move by
    /// 0.1 a second, layer-fog values by 10 a second, global-fog values by a tenth of their target a second),
    /// switches weather and region sounds on entering and leaving, and shows the ocean of the region there. The
    /// listener is kept until the next update; null clears it.
    void update(const Ogre::Vector3& position, float seconds, ILocalEnvListener* listener);
    /// Starts the music of the terrain zone at the position and stops the one left; music shared by both zones
    /// plays on. `musicHandle` receives the handle of music started or kept. Always 0.
    int updateLocalMusic(const Ogre::Vector3& position, float seconds, int& musicHandle);

    /// The values outside every region.
    void setOriginalFog(Ogre::FogMode mode, const Ogre::ColourValue& colour, float density, float start, float end);
    void getOriginalFog(Ogre::FogMode& mode, Ogre::ColourValue& colour, float& density, float& start, float& end) const;
    void setOriginalLayerFog(const Ogre::ColourValue& colour, float value1, float value2);
    void getOriginalLayerFog(Ogre::ColourValue& colour, float& value1, float& value2) const;
    void setOriginalGlobalFog(const Ogre::ColourValue& colour, float value1, float value2, float value3, float value4);
    void getOriginalGlobalFog(Ogre::ColourValue& colour, float& value1, float& value2, float& value3,
                              float& value4) const;
    /// `name` names the renderer's light that takes colours 4 to 6; kNoLight for none.
    void setOriginalLight(const String& name, const Ogre::ColourValue& colour1, const Ogre::ColourValue& colour2,
                          const Ogre::ColourValue& colour3, const Ogre::ColourValue& colour4,
                          const Ogre::ColourValue& colour5, const Ogre::ColourValue& colour6);
    void getOriginalLight(String& name, Ogre::ColourValue& colour1, Ogre::ColourValue& colour2,
                          Ogre::ColourValue& colour3, Ogre::ColourValue& colour4, Ogre::ColourValue& colour5,
                          Ogre::ColourValue& colour6) const;
    /// Kept for the host.
    void setOriginalGrassParams(float first, float second, float third);
    void getOriginalGrassParams(float& first, float& second, float& third) const;
    /// Sets the scene manager's fog to the original fog.
    void activeOriginalFog();
    /// The current values become the original ones; the global fog takes its colour, value 1 and value 2 from the
    /// plain fog's colour, start and density.
    void ResetCurrValue();

    /// Keeps the scene manager's light, fog and layer fog; the pop gives back only the light.
    void _pushCurrState();
    void _popCurrState();

    // Plain fog and fog distance have no regions of their own to blend, and the original light needs no step.
    void updateLocalFog(const Ogre::Vector3& position, float seconds);
    void updateLocalFogDist(const Ogre::Vector3& position, float seconds);
    void activeOriginalLight();
    void UpdateAABB(OvLogicObj* object);

private:
    struct PlainFog {
        Ogre::FogMode mode = Ogre::FOG_LINEAR;
        float density = 0.001f;
        Ogre::ColourValue originalColour = Ogre::ColourValue::White;
        float start = 100.0f;
        float end = 200.0f;
        Ogre::ColourValue currentColour = Ogre::ColourValue::White;
        Ogre::ColourValue targetColour = Ogre::ColourValue::White;
    };
    struct LayerFogValues {
        Ogre::ColourValue colour = Ogre::ColourValue::White;
        float value1 = 1.0f;
        float value2 = 1.0f;
    };
    struct GlobalFogValues {
        Ogre::ColourValue colour = Ogre::ColourValue::White;
        std::array<float, 4> values{0.0f, 1.0f, 1.0f, 1.0f};
    };
    struct SavedState {
        Ogre::ColourValue ambient = Ogre::ColourValue::White;
        std::array<Ogre::ColourValue, 3> lights{Ogre::ColourValue::Black, Ogre::ColourValue::Black,
                                                Ogre::ColourValue::Black};
        Ogre::ColourValue fogColour = Ogre::ColourValue::White;
        float fogStart = 100.0f;
        float fogEnd = 140.0f;
        LayerFogValues layerFog{Ogre::ColourValue::White, -20.0f, 0.0f};
    };

    void stopRegionSounds();
    void endRegionWeather();
    void stopZoneMusic();
    void importRegion(const OvLogicObj& object);
    void updateLayerFog(const Ogre::Vector3& position, float seconds);
    void updateGlobalFog(const Ogre::Vector3& position, float seconds);
    void updateLight(const Ogre::Vector3& position, float seconds);
    void updateWeather(const Ogre::Vector3& position);
    void updateSound(const Ogre::Vector3& position, float seconds);
    void updateOcean(const Ogre::Vector3& position);
    void startRegionSound(LocalSoundStruct& sound, bool loop);
    void placeRain(const LocalWeatherStruct& region);
    void handLightOn();

    OvScene* m_scene;
    PlainFog m_fog;
    LayerFogValues m_originalLayerFog{Ogre::ColourValue::White, -20.0f, 0.0f};
    LayerFogValues m_currentLayerFog;
    LayerFogValues m_targetLayerFog;
    GlobalFogValues m_originalGlobalFog;
    GlobalFogValues m_currentGlobalFog;
    GlobalFogValues m_targetGlobalFog;
    String m_lightName = kNoLight;
    LightColours m_originalLight;
    LightColours m_currentLight;
    LightColours m_targetLight;
    std::array<float, 3> m_grassParams{0.97f, 0.54f, 0.13f};

    std::vector<LocalFogStruct> m_fogRegions;
    std::vector<LocalLayerFogStruct> m_layerFogRegions;
    std::vector<LocalGlobalFogStruct> m_globalFogRegions;
    std::vector<LocalLightStruct> m_lightRegions;
    std::vector<LocalWeatherStruct> m_weatherRegions;
    std::vector<LocalSoundStruct> m_soundRegions;
    std::vector<ZoneMusicStruct> m_zoneMusic;
    std::vector<LocalOceanStruct> m_oceanRegions;

    ILocalEnvListener* m_listener = nullptr;
    SavedState m_savedState;
    ZoneMap m_zones;
};

} // namespace OrvelEngine
