/*
 * Turns the logic objects of a scene into lists of fog, light, weather, sound and ocean regions,
 * reads the zone file with its music, and holds the original values that apply outside the
 * regions. An import first stops what the old regions and zones had started, then fills the lists
 * again, because playback handles and active flags live in the list entries. The setters for a
 * region at a position change the list entry and also write the matching parameter text back to
 * the logic object, in the token order that importRegion reads. Light, layer fog and global fog
 * each exist as original, current and target values, which the per-frame update moves towards each
 * other.
 */
#include "OrvelEngine/scene/environment/OvLocalEnvironment.h"

#include "OrvelEngine/scene/OvScene.h"
#include "OrvelEngine/scene/environment/OvWeatherSys.h"
#include "OrvelEngine/scene/object/OvLogicObj.h"
#include "RegionKeywords.h"
#include "data/DataLog.h"
#include "data/ResourceLookup.h"
#include "data/TextParse.h"
#include "data/XmlDocument.h"

#include <rk/audio/OvAudioDevice.h>
#include <rk/terrain/OvTerrainSceneManager.h>

#include <OgreException.h>

namespace OrvelEngine {

using environment::channelByte;
using environment::kColourScale;
using environment::RegionKind;

namespace {

// Token counts follow from the layouts: layer fog is a colour and 2 values (3 + 2), global fog a
// colour and 4 values (3 + 4), light 2 or 6 colours (2 * 3 or 6 * 3), and sound a file name, a
// loop flag and an interval.
constexpr std::size_t kLayerFogTokens = 5;
constexpr std::size_t kGlobalFogTokens = 7;
constexpr std::size_t kShortLightTokens = 6;
constexpr std::size_t kFullLightTokens = 18;
constexpr std::size_t kSoundTokens = 3;

/// A height or fog value of a region; one beyond the world counts as a token that does not read.
float realOf(const String& token, const OvLogicObj& object) {
    // A token that does not parse becomes 0 and then goes through the same bounds test as a real
    // value.
    const float value = data::parseLeadingFloat(token).value_or(0.0f);
    if (data::isWithin(data::Meaning::Position, value))
        return value;
    data::logOutOfBounds(object.getName(), 0, object.getLogicTypeName(), "parameter", token,
                         data::describe(data::Meaning::Position));
    return 0.0f;
}

// A token that does not parse counts as 0, so a bad channel adds no colour and a bad loop flag
// means no loop.
int integerOf(const String& token) {
    return data::parseLeadingInt(token).value_or(0);
}

/// Three tokens from `first` on as a colour of alpha 1.
Ogre::ColourValue colourOf(const Ogre::StringVector& tokens, std::size_t first) {
    // Nothing here checks the length: the caller must have made sure that tokens[first + 2]
    // exists.
    return Ogre::ColourValue(static_cast<float>(integerOf(tokens[first])) * kColourScale,
                             static_cast<float>(integerOf(tokens[first + 1])) * kColourScale,
                             static_cast<float>(integerOf(tokens[first + 2])) * kColourScale, 1.0f);
}

// The reverse of colourOf: three channels separated by blanks, ready to be split again on import.
// Alpha is not written, since colourOf sets it to 1.
String channels(const Ogre::ColourValue& colour) {
    return std::to_string(channelByte(colour.r)) + " " + std::to_string(channelByte(colour.g)) + " " +
           std::to_string(channelByte(colour.b));
}

// Fills the fields that all region kinds share. The uid and the name are kept so that
// logicObjectOf can find the object again later, and the box is the one the object has at this
// moment.
template <class Region>
Region regionOf(const OvLogicObj& object) {
    Region region;
    region.logicUid = object.getUID();
    region.logicName = object.getName();
    region.box = object.getPickAABB();
    return region;
}

/// The logic object a region was read from, while the scene still holds it.
OvLogicObj* logicObjectOf(OvScene* scene, const LocalRegion& region) {
    if (!scene)
        return nullptr;
    // A uid of 0 means the region has none, and the object is then looked up by name among the
    // logic objects.
    OvSceneObj* object =
        region.logicUid != 0 ? scene->findObj(region.logicUid) : scene->findObj(SceneObjType::Logic, region.logicName);
    // The cast gives null both when nothing was found and when the object found is not a logic
    // object.
    return dynamic_cast<OvLogicObj*>(object);
}

/// Every region of the list that contains the position takes `apply`, and its logic object, while the scene holds
/// it, the parameter text.
template <class Region, class Apply>
void editAt(OvScene* scene, std::vector<Region>& regions, const Ogre::Vector3& position, const String& parameters,
            Apply apply) {
    // There is no stop at the first hit, so overlapping regions are all edited. A region whose
    // logic object is gone still changes in the list.
    for (Region& region : regions) {
        if (!region.contains(position))
            continue;
        apply(region);
        if (OvLogicObj* object = logicObjectOf(scene, region))
            object->setLogicParameterString(parameters);
    }
}

} // namespace

// Tests the ground plane only; height is ignored, so a region acts at any altitude above or below
// its box. The comparisons are strict: with x from 0 to 10, a position at 10 is outside.
bool LocalRegion::contains(const Ogre::Vector3& position) const {
    const Ogre::Vector3& low = box.getMinimum();
    const Ogre::Vector3& high = box.getMaximum();
    return position.x > low.x && position.x < high.x && position.z > low.z && position.z < high.z;
}

OvLocalEnvironment::OvLocalEnvironment(OvScene* scene) : m_scene(scene) {
    // All three sets start equal, so updateLight finds no difference and sends nothing until a
    // region or a new original light changes one of them.
    for (LightColours* colours : {&m_originalLight, &m_currentLight, &m_targetLight})
        *colours = {Ogre::ColourValue::White, Ogre::ColourValue::White, Ogre::ColourValue::White,
                    Ogre::ColourValue::Black, Ogre::ColourValue::Black, Ogre::ColourValue::Black};
}

// Stopping goes through the audio device of the scene, so a scene that was given must still exist
// when this runs.
OvLocalEnvironment::~OvLocalEnvironment() {
    stopRegionSounds();
    stopZoneMusic();
}

void OvLocalEnvironment::stopRegionSounds() {
    OvAudioDevice* audio = m_scene ? m_scene->getAudioDevice() : nullptr;
    if (!audio)
        return;
    // The handles are kept only in the region entries, so this has to run before m_soundRegions is
    // cleared.
    for (const LocalSoundStruct& sound : m_soundRegions)
        audio->stopSound(sound.playHandle);
}

void OvLocalEnvironment::stopZoneMusic() {
    OvAudioDevice* audio = m_scene ? m_scene->getAudioDevice() : nullptr;
    if (!audio)
        return;
    for (const ZoneMusicStruct& music : m_zoneMusic)
        audio->stopMusic(music.musicHandle);
}

void OvLocalEnvironment::endRegionWeather() {
    OvWeatherSys* weather = m_scene ? m_scene->getWeatherSys() : nullptr;
    for (LocalWeatherStruct& region : m_weatherRegions) {
        // Only regions that are active have added their weather, so each removal here answers an
        // addWeather from updateWeather. The flag is cleared even when there is no weather system.
        if (region.active && weather)
            weather->removeWeather(region.typeName);
        region.active = false;
    }
}

// Replaces all regions and zones with those of the given scene. With a null scene everything ends
// up empty. The zone file comes last, so if its absence raises an exception, the regions of the
// new scene are already in place.
void OvLocalEnvironment::importFromScene(OvScene* scene) {
    // The regions that go take back what they turned on.
    stopRegionSounds();
    endRegionWeather();
    // Clearing has to wait until sounds and weather have ended, because the handles, type names
    // and active flags needed for that go with the lists.
    m_fogRegions.clear();
    m_layerFogRegions.clear();
    m_globalFogRegions.clear();
    m_lightRegions.clear();
    m_weatherRegions.clear();
    m_soundRegions.clear();
    m_oceanRegions.clear();
    if (scene) {
        // A host may register an object of its own under the logic kind; only logic objects are regions.
        for (auto objects = scene->getSceneObjectIterator(SceneObjType::Logic); objects.hasMoreElements();)
            if (const auto* logic = dynamic_cast<const OvLogicObj*>(objects.getNext()))
                importRegion(*logic);
    }
    importZoneFile(scene);
}

// Reads one logic object into the list of its kind. Kinds that are None, Fog or FogDistance are
// passed over, and so is an object whose token count does not fit its kind.
void OvLocalEnvironment::importRegion(const OvLogicObj& object) {
    const RegionKind kind = environment::regionKindOf(object.getLogicTypeName());
    if (kind == RegionKind::None || kind == RegionKind::Fog || kind == RegionKind::FogDistance)
        return;
    // Runs of blanks, tabs and line ends count as one separator and yield no empty tokens, so
    // spacing does not affect the counts below. A sound file name with a blank in it would split
    // and make the count wrong.
    const Ogre::StringVector tokens = Ogre::StringUtil::split(object.getLogicParameterString(), "\t\n ");
    switch (kind) {
    case RegionKind::LayerFog:
        if (tokens.size() == kLayerFogTokens) {
            auto region = regionOf<LocalLayerFogStruct>(object);
            region.colour = colourOf(tokens, 0);
            region.value1 = realOf(tokens[3], object);
            region.value2 = realOf(tokens[4], object);
            m_layerFogRegions.push_back(region);
        }
        break;
    case RegionKind::GlobalFog:
        if (tokens.size() == kGlobalFogTokens) {
            auto region = regionOf<LocalGlobalFogStruct>(object);
            region.colour = colourOf(tokens, 0);
            // Tokens 0 to 2 are the colour, so the four values come from tokens 3 to 6.
            for (std::size_t i = 0; i < region.values.size(); ++i)
                region.values[i] = realOf(tokens[3 + i], object);
            m_globalFogRegions.push_back(region);
        }
        break;
    case RegionKind::Light:
        if (tokens.size() == kShortLightTokens || tokens.size() == kFullLightTokens) {
            auto region = regionOf<LocalLightStruct>(object);
            // The short form sets only the first two colours; black is what the other four keep.
            // With 6 tokens the loop runs for i = 0 and 1, with 18 for i = 0 to 5.
            region.colours.fill(Ogre::ColourValue::Black);
            for (std::size_t i = 0; i * 3 < tokens.size(); ++i)
                region.colours[i] = colourOf(tokens, i * 3);
            m_lightRegions.push_back(region);
        } else {
            data::logDataProblem(object.getName(),
                                 "a light region takes 6 or 18 values, not " + std::to_string(tokens.size()) +
                                     "; it is skipped",
                                 /*critical=*/false);
        }
        break;
    case RegionKind::Weather:
        if (tokens.size() == 1) {
            auto region = regionOf<LocalWeatherStruct>(object);
            region.typeName = tokens[0];
            m_weatherRegions.push_back(region);
        }
        break;
    case RegionKind::Sound:
        if (tokens.size() == kSoundTokens) {
            auto region = regionOf<LocalSoundStruct>(object);
            region.fileName = tokens[0];
            // Only the value 1 means looping. The interval is in milliseconds, the unit in which
            // updateSound counts elapsed time.
            region.loop = integerOf(tokens[1]) == 1;
            region.interval = integerOf(tokens[2]);
            m_soundRegions.push_back(region);
        }
        break;
    case RegionKind::Ocean:
        if (tokens.size() == 1) {
            auto region = regionOf<LocalOceanStruct>(object);
            region.waterLevel = realOf(tokens[0], object);
            m_oceanRegions.push_back(region);
        }
        break;
    default:
        break;
    }
}

void OvLocalEnvironment::importZoneFile(OvScene* scene) {
    // Music has to stop before its records go, since they hold the handles. From here on, each
    // early return leaves the zone lists empty.
    stopZoneMusic();
    m_zoneMusic.clear();
    m_zones.clear();
    if (!scene || !scene->getSceneMgr())
        return;
    // A scene manager named "Main" gives "Main.zon", and with terrain data named "north" it gives
    // "Main_north.zon".
    String fileName = scene->getSceneMgr()->getName();
    if (auto* terrain = dynamic_cast<Ogre::OvTerrainSceneManager*>(scene->getSceneMgr());
        terrain && !terrain->getDataName().empty())
        fileName += "_" + terrain->getDataName();
    fileName += ".zon";

    // A missing zone file is the caller's to handle: Ogre's not-found exception leaves this call.
    Ogre::DataStreamPtr stream = data::openDataResource(fileName);
    if (!stream)
        OGRE_EXCEPT(Ogre::Exception::ERR_FILE_NOT_FOUND, "Cannot locate resource " + fileName,
                    "OvLocalEnvironment::importZoneFile");
    data::XmlDocument document;
    // Text that does not parse ends the import without an exception, unlike a missing file.
    if (!document.parse(stream->getAsString(), fileName))
        return;
    for (const data::XmlElement zone : document.topLevel("Zone")) {
        // These defaults stand for absent attributes: a zone without BanPK allows PK, and one
        // without Music gets no music record.
        int id = 0;
        String music;
        int banPk = 0;
        ZoneInfo info;
        zone.read("Id", id);
        zone.read("Name", info.name);
        zone.read("Music", music);
        zone.read("BanPK", banPk);
        zone.read("MountLevel", info.mountLevel);
        // The key in m_zones is the full id, while zoneId keeps only its low byte: 300 is stored
        // under 300 with a zoneId of 44.
        info.zoneId = static_cast<unsigned char>(id & 0xFF);
        info.pkAllowed = banPk == 0;
        // A repeated id replaces the earlier entry.
        m_zones[id] = info;
        if (!music.empty()) {
            ZoneMusicStruct record;
            record.musicName = music;
            // Names are lowered so that the comparison in updateLocalMusic treats "Town" and
            // "town" as the same track and lets it play on.
            Ogre::StringUtil::toLowerCase(record.musicName);
            record.zoneId = id;
            m_zoneMusic.push_back(record);
        }
    }
}

void OvLocalEnvironment::setCurLocalFog(const Ogre::Vector3& position, const Ogre::ColourValue& colour) {
    m_fog.targetColour = m_fog.originalColour;
    editAt(m_scene, m_fogRegions, position, channels(colour), [&](LocalFogStruct& region) { region.colour = colour; });
}

void OvLocalEnvironment::setCurLocalLayerFog(const Ogre::Vector3& position, const Ogre::ColourValue& colour,
                                             float value1, float value2) {
    // Only the target is reset here. The next updateLayerFog picks the target again from the
    // edited regions, and the current value then glides to it.
    m_targetLayerFog = m_originalLayerFog;
    // Channels first, then the two values: the five tokens that importRegion expects for this
    // kind.
    const String parameters = channels(colour) + " " + data::formatFixed(value1) + " " + data::formatFixed(value2);
    editAt(m_scene, m_layerFogRegions, position, parameters, [&](LocalLayerFogStruct& region) {
        region.colour = colour;
        region.value1 = value1;
        region.value2 = value2;
    });
}

void OvLocalEnvironment::setCurLocalGlobalFog(const Ogre::Vector3& position, const Ogre::ColourValue& colour,
                                              float value1, float value2, float value3, float value4) {
    m_targetGlobalFog = m_originalGlobalFog;
    const std::array<float, 4> values{value1, value2, value3, value4};
    String parameters = channels(colour);
    // Three channels and four values make the seven tokens of a global fog region.
    for (const float value : values)
        parameters += " " + data::formatFixed(value);
    editAt(m_scene, m_globalFogRegions, position, parameters, [&](LocalGlobalFogStruct& region) {
        region.colour = colour;
        region.values = values;
    });
}

void OvLocalEnvironment::setCurLocalLight(const Ogre::Vector3& position, const Ogre::ColourValue& colour1,
                                          const Ogre::ColourValue& colour2, const Ogre::ColourValue& colour3,
                                          const Ogre::ColourValue& colour4, const Ogre::ColourValue& colour5,
                                          const Ogre::ColourValue& colour6) {
    m_targetLight = m_originalLight;
    const LightColours colours{colour1, colour2, colour3, colour4, colour5, colour6};
    String parameters;
    // The text always has 18 values, so a light region that was read from the short form of 6 is
    // written back in the full form.
    for (const Ogre::ColourValue& colour : colours)
        parameters += (parameters.empty() ? "" : " ") + channels(colour);
    editAt(m_scene, m_lightRegions, position, parameters, [&](LocalLightStruct& region) { region.colours = colours; });
}

void OvLocalEnvironment::setOriginalFog(Ogre::FogMode mode, const Ogre::ColourValue& colour, float density, float start,
                                        float end) {
    m_fog.mode = mode;
    m_fog.originalColour = colour;
    m_fog.density = density;
    m_fog.start = start;
    m_fog.end = end;
    // Current and target follow the original, so the new fog colour applies without a transition.
    m_fog.currentColour = colour;
    m_fog.targetColour = colour;
}

void OvLocalEnvironment::getOriginalFog(Ogre::FogMode& mode, Ogre::ColourValue& colour, float& density, float& start,
                                        float& end) const {
    mode = m_fog.mode;
    colour = m_fog.originalColour;
    density = m_fog.density;
    start = m_fog.start;
    end = m_fog.end;
}

void OvLocalEnvironment::setOriginalLayerFog(const Ogre::ColourValue& colour, float value1, float value2) {
    m_originalLayerFog = {colour, value1, value2};
    // The target needs no setting here, because updateLayerFog starts each call by copying the
    // original into it.
    m_currentLayerFog = m_originalLayerFog;
}

void OvLocalEnvironment::getOriginalLayerFog(Ogre::ColourValue& colour, float& value1, float& value2) const {
    colour = m_originalLayerFog.colour;
    value1 = m_originalLayerFog.value1;
    value2 = m_originalLayerFog.value2;
}

void OvLocalEnvironment::setOriginalGlobalFog(const Ogre::ColourValue& colour, float value1, float value2, float value3,
                                              float value4) {
    m_originalGlobalFog = {colour, {value1, value2, value3, value4}};
    // As with layer fog, the current values jump to the new original, and updateGlobalFog sets the
    // target itself.
    m_currentGlobalFog = m_originalGlobalFog;
}

void OvLocalEnvironment::getOriginalGlobalFog(Ogre::ColourValue& colour, float& value1, float& value2, float& value3,
                                              float& value4) const {
    colour = m_originalGlobalFog.colour;
    value1 = m_originalGlobalFog.values[0];
    value2 = m_originalGlobalFog.values[1];
    value3 = m_originalGlobalFog.values[2];
    value4 = m_originalGlobalFog.values[3];
}

void OvLocalEnvironment::setOriginalLight(const String& name, const Ogre::ColourValue& colour1,
                                          const Ogre::ColourValue& colour2, const Ogre::ColourValue& colour3,
                                          const Ogre::ColourValue& colour4, const Ogre::ColourValue& colour5,
                                          const Ogre::ColourValue& colour6) {
    m_lightName = name;
    m_originalLight = {colour1, colour2, colour3, colour4, colour5, colour6};
    // With all three sets equal, updateLight sees no change outside the light regions and does not
    // pass the new colours on; handLightOn does that when called directly.
    m_currentLight = m_originalLight;
    m_targetLight = m_originalLight;
}

void OvLocalEnvironment::getOriginalLight(String& name, Ogre::ColourValue& colour1, Ogre::ColourValue& colour2,
                                          Ogre::ColourValue& colour3, Ogre::ColourValue& colour4,
                                          Ogre::ColourValue& colour5, Ogre::ColourValue& colour6) const {
    name = m_lightName;
    colour1 = m_originalLight[0];
    colour2 = m_originalLight[1];
    colour3 = m_originalLight[2];
    colour4 = m_originalLight[3];
    colour5 = m_originalLight[4];
    colour6 = m_originalLight[5];
}

void OvLocalEnvironment::setOriginalGrassParams(float first, float second, float third) {
    m_grassParams = {first, second, third};
}

void OvLocalEnvironment::getOriginalGrassParams(float& first, float& second, float& third) const {
    first = m_grassParams[0];
    second = m_grassParams[1];
    third = m_grassParams[2];
}

void OvLocalEnvironment::activeOriginalFog() {
    // Writes the stored fog straight to the scene manager, past the current and target values.
    // Without a scene or scene manager nothing happens.
    if (m_scene && m_scene->getSceneMgr())
        m_scene->getSceneMgr()->setFog(m_fog.mode, m_fog.originalColour, m_fog.density, m_fog.start, m_fog.end);
}

void OvLocalEnvironment::ResetCurrValue() {
    // Light and layer fog return to their originals in one step instead of gliding there over
    // several updates.
    m_currentLight = m_originalLight;
    m_currentLayerFog = m_originalLayerFog;
    m_currentGlobalFog.colour = m_fog.originalColour;
    m_currentGlobalFog.values[0] = m_fog.start;
    m_currentGlobalFog.values[1] = m_fog.density;
    m_currentGlobalFog.values[2] = m_originalGlobalFog.values[2];
    m_currentGlobalFog.values[3] = m_originalGlobalFog.values[3];
}

void OvLocalEnvironment::updateLocalFog(const Ogre::Vector3& /*position*/, float /*seconds*/) {}

void OvLocalEnvironment::updateLocalFogDist(const Ogre::Vector3& /*position*/, float /*seconds*/) {}

void OvLocalEnvironment::activeOriginalLight() {}

void OvLocalEnvironment::UpdateAABB(OvLogicObj* /*object*/) {}

} // namespace OrvelEngine
