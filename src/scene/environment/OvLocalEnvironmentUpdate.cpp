/*
 * Moves the environment towards what applies at a given position, once per update. For fog and
 * light it picks a target, the original or the values of a region that contains the position, lets
 * the current values glide to it, and hands them to the listener or the engine. Weather, sounds
 * and zone music react to entering and leaving, remembered by flags in the region and zone
 * records, while the ocean is decided afresh each time. Music has its own call, updateLocalMusic,
 * which update does not make.
 */
#include "OrvelEngine/effect/OvEffectExSystem.h"
#include "OrvelEngine/effect/OvTerrainHeightGetter.h"
#include "OrvelEngine/scene/environment/ILocalEnvListener.h"
#include "OrvelEngine/scene/environment/OvLocalEnvironment.h"
#include "OrvelEngine/scene/environment/OvWeatherSys.h"

#include "OrvelEngine/scene/OvScene.h"

#include <rk/audio/OvAudioDevice.h>
#include <rk/render/CSceneRain.h>
#include <rk/render/CShaderMgr.h>
#include <rk/render/CTerrainDraw.h>
#include <rk/terrain/OvTerrainGridManager.h>
#include <rk/terrain/OvTerrainSceneManager.h>

#include <OgreCamera.h>
#include <OgreMath.h>
#include <OgreViewport.h>

#include <cmath>

namespace OrvelEngine {
namespace {

/// Colours move by this share of a channel a second, layer-fog values by this many units a second, and global-fog
/// values by this share of their target a second.
constexpr float kColourRate = 0.1f;
// A layer-fog value going from 100 to 150 takes 5 seconds.
constexpr float kLayerFogRate = 10.0f;
// For a target of 200 the step is 20 units a second, so a value starting at 0 arrives after 10
// seconds.
constexpr float kGlobalFogRate = 0.1f;
/// A layer-fog value below this switches at once.
constexpr float kLayerFogJumpBelow = -9999.0f;
/// The share of kMaxStreaks that falls in a rain region.
constexpr float kRegionRainDensity = 0.5f;
constexpr int kMillisecondsPerSecond = 1000;

// The step is cut off at the target, so the value lands on it exactly and does not swing around
// it: 0.95 towards 1.0 with a step of 0.1 gives 1.0. The step must not be negative.
void moveTowards(float& current, float target, float step) {
    if (current < target)
        current = std::min(current + step, target);
    else if (current > target)
        current = std::max(current - step, target);
}

// Exact comparison works because moveTowards ends exactly on the target. Alpha is left out here
// and is not moved either.
bool sameRgb(const Ogre::ColourValue& a, const Ogre::ColourValue& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

void moveTowards(Ogre::ColourValue& current, const Ogre::ColourValue& target, float step) {
    moveTowards(current.r, target.r, step);
    moveTowards(current.g, target.g, step);
    moveTowards(current.b, target.b, step);
}

// Gives null for a missing scene and for any scene manager that is not the terrain one; callers
// then skip the terrain part.
Ogre::OvTerrainSceneManager* terrainOf(OvScene* scene) {
    return scene ? dynamic_cast<Ogre::OvTerrainSceneManager*>(scene->getSceneMgr()) : nullptr;
}

} // namespace

void OvLocalEnvironment::update(const Ogre::Vector3& position, float seconds, ILocalEnvListener* listener) {
    // Stored first because the steps below read it. The pointer stays after the call, so the
    // listener must live until another one, or null, is passed.
    m_listener = listener;
    updateLayerFog(position, seconds);
    updateGlobalFog(position, seconds);
    updateLight(position, seconds);
    updateWeather(position);
    updateSound(position, seconds);
    updateOcean(position);
}

void OvLocalEnvironment::updateLayerFog(const Ogre::Vector3& position, float seconds) {
    m_targetLayerFog = m_originalLayerFog;
    // The loop does not stop at a hit, so where regions overlap the last one in the list decides.
    for (const LocalLayerFogStruct& region : m_layerFogRegions)
        if (region.contains(position))
            m_targetLayerFog = {region.colour, region.value1, region.value2};

    LayerFogValues& current = m_currentLayerFog;
    const LayerFogValues& target = m_targetLayerFog;
    if (!sameRgb(current.colour, target.colour))
        moveTowards(current.colour, target.colour, kColourRate * seconds);
    for (auto value : {&LayerFogValues::value1, &LayerFogValues::value2}) {
        if (current.*value == target.*value)
            continue;
        // A value this low would take very long to glide: from -10000 to 50 at 10 units a second
        // is 1005 seconds. The colour jumps along with it, so fog does not appear in a stale
        // colour.
        if (current.*value < kLayerFogJumpBelow || target.*value < kLayerFogJumpBelow) {
            current.colour = target.colour;
            current.*value = target.*value;
        } else {
            moveTowards(current.*value, target.*value, kLayerFogRate * seconds);
        }
    }
    // The listener hears the layer fog on each update, changed or not.
    if (m_listener)
        m_listener->onLayerFog(current.colour, current.value1, current.value2);
}

void OvLocalEnvironment::updateGlobalFog(const Ogre::Vector3& position, float seconds) {
    m_targetGlobalFog = m_originalGlobalFog;
    // As with layer fog, the last region that contains the position wins.
    for (const LocalGlobalFogStruct& region : m_globalFogRegions)
        if (region.contains(position))
            m_targetGlobalFog = {region.colour, region.values};

    GlobalFogValues& current = m_currentGlobalFog;
    if (!sameRgb(current.colour, m_targetGlobalFog.colour))
        moveTowards(current.colour, m_targetGlobalFog.colour, kColourRate * seconds);
    for (std::size_t i = 0; i < current.values.size(); ++i) {
        const float target = m_targetGlobalFog.values[i];
        // The step is proportional to the size of the target, so a negative target is reached as well.
        moveTowards(current.values[i], target, std::fabs(target) * kGlobalFogRate * seconds);
    }

    // The values above have already moved on; only passing them on needs both a listener and a
    // terrain scene manager.
    if (!m_listener || !terrainOf(m_scene))
        return;
    m_listener->onGlobalFog(current.colour, current.values[0], current.values[1], current.values[2], current.values[3]);
    Ogre::Camera* camera = m_scene->getDefaultCamera();
    // The background takes the fog colour, so that empty space behind the fogged scene does not
    // stand out.
    if (camera && camera->getViewport())
        camera->getViewport()->setBackgroundColour(current.colour);
}

void OvLocalEnvironment::updateLight(const Ogre::Vector3& position, float seconds) {
    m_targetLight = m_originalLight;
    // Unlike fog, light takes the first region that contains the position.
    for (const LocalLightStruct& region : m_lightRegions) {
        if (region.contains(position)) {
            m_targetLight = region.colours;
            break;
        }
    }
    bool changed = false;
    for (std::size_t i = 0; i < m_currentLight.size(); ++i)
        changed = changed || !sameRgb(m_currentLight[i], m_targetLight[i]);
    // Once the glide has ended nothing more is sent, so handLightOn runs only while a colour is
    // still moving.
    if (!changed)
        return;
    for (std::size_t i = 0; i < m_currentLight.size(); ++i)
        moveTowards(m_currentLight[i], m_targetLight[i], kColourRate * seconds);
    handLightOn();
}

void OvLocalEnvironment::handLightOn() {
    // A listener takes over completely: the scene manager is then not touched.
    if (m_listener) {
        m_listener->onAmbientLight(m_currentLight[0]);
        m_listener->onLightColour2(m_currentLight[1]);
        m_listener->onLightColour3(m_currentLight[2]);
        m_listener->onLightColour4(m_currentLight[3]);
        m_listener->onLightColour5(m_currentLight[4]);
        m_listener->onLightColour6(m_currentLight[5]);
        return;
    }
    if (!m_scene || !m_scene->getSceneMgr())
        return;
    m_scene->getSceneMgr()->setAmbientLight(m_currentLight[0]);
    Ogre::OvTerrainSceneManager* terrain = terrainOf(m_scene);
    // Without a listener, colour 0 is the ambient light and colours 3 to 5 fill the extra light
    // slots 0 to 2. The slots stay as they are when the light is named kNoLight.
    if (terrain && m_lightName != kNoLight)
        for (int slot = 0; slot < 3; ++slot)
            terrain->setExtraLightColour(slot, m_currentLight[3 + slot]);
}

void OvLocalEnvironment::updateWeather(const Ogre::Vector3& position) {
    OvWeatherSys* weather = m_scene ? m_scene->getWeatherSys() : nullptr;
    for (LocalWeatherStruct& region : m_weatherRegions) {
        const bool inside = region.contains(position);
        // The active flag makes this fire once on entry and once on exit, not on each update. It
        // is set even without a weather system.
        if (inside && !region.active) {
            region.active = true;
            if (weather)
                weather->addWeather(region.typeName);
            if (region.typeName == OvWeatherSys::RAIN_TYPE_NAME)
                placeRain(region);
        } else if (!inside && region.active) {
            region.active = false;
            if (weather)
                weather->removeWeather(region.typeName);
        }
    }
}

void OvLocalEnvironment::placeRain(const LocalWeatherStruct& region) {
    // The rain object is shared, so the rain region entered last decides its place, radius and
    // density.
    CSceneRain* rain = CSceneRain::Instance();
    if (!rain)
        return;
    Ogre::Vector3 centre = region.box.getCenter();
    // On the ground as the effect library sees it, when it is given the ground.
    const OvEffectExSystem* effects = OvEffectExSystem::getSingletonPtr();
    if (const OvTerrainHeightGetter* ground = effects ? effects->GetTerrainHeightGetter() : nullptr)
        centre.y = ground->GetTerrainHeight(centre.x, centre.z);
    // The radius of the region's ground rectangle about its own centre, halved: measured about the world's origin,
    // as a box's bounding radius is, a region far from it would rain over a far wider circle.
    Ogre::Vector3 halfSize = region.box.getHalfSize();
    // With the height set to zero, a tall region does not widen the circle. A box of 40 by 30 on
    // the ground has half sizes 20 and 15, a bounding radius of 25, and so a rain radius of 12.5.
    halfSize.y = 0.0f;
    rain->SetPosition(centre);
    rain->SetRadius(Ogre::Math::boundingRadiusFromAABB(Ogre::AxisAlignedBox(-halfSize, halfSize)) * 0.5f);
    rain->SetDensity(kRegionRainDensity);
}

void OvLocalEnvironment::updateSound(const Ogre::Vector3& position, float seconds) {
    OvAudioDevice* audio = m_scene ? m_scene->getAudioDevice() : nullptr;
    if (!audio)
        return;
    for (LocalSoundStruct& sound : m_soundRegions) {
        const bool inside = sound.contains(position);
        if (inside && !sound.playing) {
            // Set before the file is loaded, so a sound that fails to load is not tried again
            // until the position has left the region and come back.
            sound.playing = true;
            sound.elapsed = 0;
            sound.soundId = audio->loadSoundFromFile(sound.fileName, /*positional=*/true);
            // The device loops the sound itself only when no interval is given. With an interval
            // it plays once now, and the branch below starts it again each time the interval has
            // passed.
            if (sound.soundId >= 0)
                startRegionSound(sound, sound.loop && sound.interval == 0);
        } else if (inside && sound.loop && sound.interval != 0) {
            // Seconds are added up as milliseconds: with an interval of 2000 and updates of 0.5
            // seconds, the fourth update restarts the sound.
            sound.elapsed = static_cast<int>(static_cast<float>(sound.elapsed) + seconds * kMillisecondsPerSecond);
            if (sound.elapsed >= sound.interval) {
                sound.elapsed = 0;
                if (sound.soundId != -1)
                    startRegionSound(sound, /*loop=*/false);
            }
        } else if (!inside && sound.playing) {
            sound.playing = false;
            audio->stopSound(sound.playHandle);
        }
    }
}

// Expects a scene with an audio device, which updateSound has checked before calling. The handle
// is stored in the region so that the sound can be stopped later.
void OvLocalEnvironment::startRegionSound(LocalSoundStruct& sound, bool loop) {
    OvAudioDevice* audio = m_scene->getAudioDevice();
    sound.playHandle = audio->playSound(sound.soundId, loop, /*relative=*/false, 0.0f, 0.0f, nullptr, nullptr, 1);
    const Ogre::Vector3 centre = sound.box.getCenter();
    const float place[3] = {centre.x, centre.y, centre.z};
    audio->setSoundPosition(sound.playHandle, place);
    // The distance passed is half the diagonal of the box, so it grows with the region: a box of 6
    // by 8 by 24 gives 13.
    audio->setSoundAtten(sound.playHandle, /*attenuate=*/true, 1.0f, sound.box.getHalfSize().length());
}

void OvLocalEnvironment::updateOcean(const Ogre::Vector3& position) {
    CTerrainDraw* ocean = CTerrainDraw::Instance();
    if (!ocean)
        return;
    // Switched off first, so that the ocean is on only while the position is in an ocean region.
    // Where regions overlap, the water level of the last one stays.
    ocean->SetEnableOcean(false);
    for (const LocalOceanStruct& region : m_oceanRegions) {
        if (!region.contains(position))
            continue;
        ocean->SetEnableOcean(true);
        if (CShaderMgr* shaders = CShaderMgr::Instance())
            shaders->SetfOceanWaterLevel(region.waterLevel);
    }
}

// The return value is always 0; the result is musicHandle, which is written only when a track
// starts or passes from one zone to another.
int OvLocalEnvironment::updateLocalMusic(const Ogre::Vector3& position, float /*seconds*/, int& musicHandle) {
    Ogre::OvTerrainSceneManager* terrain = terrainOf(m_scene);
    OvAudioDevice* audio = m_scene ? m_scene->getAudioDevice() : nullptr;
    if (!terrain || !terrain->getGridManager())
        return 0;
    unsigned char zone = 0;
    // The casts cut the coordinates to whole units towards zero: 12.7 becomes 12 and -3.5 becomes
    // -3.
    terrain->getGridManager()->queryFlagZone(static_cast<float>(static_cast<int>(position.x)),
                                             static_cast<float>(static_cast<int>(position.z)), zone);
    // Both point into m_zoneMusic, which must not grow or shrink while they are in use.
    ZoneMusicStruct* entered = nullptr;
    ZoneMusicStruct* left = nullptr;
    for (ZoneMusicStruct& music : m_zoneMusic) {
        if (music.zoneId == zone && !music.active) {
            music.active = true;
            entered = &music;
        } else if (music.zoneId != zone && music.active) {
            music.active = false;
            left = &music;
        }
    }
    if (left) {
        // Two zones with the same track share the playback: the handle moves to the zone entered
        // and the music goes on without a restart. The zone left gives up its handle, so that it
        // cannot stop the track later.
        if (entered && entered->musicName == left->musicName) {
            entered->musicHandle = left->musicHandle;
            left->musicHandle = -1;
            musicHandle = entered->musicHandle;
            return 0;
        }
        if (audio)
            audio->stopMusic(left->musicHandle);
        left->musicHandle = -1;
    }
    if (entered && audio) {
        entered->musicHandle = audio->playMusic(entered->musicName, /*loop=*/true, /*exclusive=*/false);
        musicHandle = entered->musicHandle;
    }
    return 0;
}

// There is one saved state, not a stack, so a second call overwrites the first. The extra lights
// and the layer fog are saved only with a terrain scene manager.
void OvLocalEnvironment::_pushCurrState() {
    Ogre::SceneManager* manager = m_scene ? m_scene->getSceneMgr() : nullptr;
    if (!manager)
        return;
    m_savedState.ambient = manager->getAmbientLight();
    m_savedState.fogColour = manager->getFogColour();
    m_savedState.fogStart = manager->getFogStart();
    m_savedState.fogEnd = manager->getFogEnd();
    if (Ogre::OvTerrainSceneManager* terrain = terrainOf(m_scene)) {
        for (int slot = 0; slot < 3; ++slot)
            m_savedState.lights[slot] = terrain->getExtraLightColour(slot);
        terrain->getLayerFog(m_savedState.layerFog.colour, m_savedState.layerFog.value1, m_savedState.layerFog.value2);
    }
}

void OvLocalEnvironment::_popCurrState() {
    Ogre::SceneManager* manager = m_scene ? m_scene->getSceneMgr() : nullptr;
    if (!manager)
        return;
    // The saved state is read and not cleared, so it can be applied more than once. A call to
    // _pushCurrState has to come first for the values to be those of the scene.
    manager->setAmbientLight(m_savedState.ambient);
    if (Ogre::OvTerrainSceneManager* terrain = terrainOf(m_scene))
        for (int slot = 0; slot < 3; ++slot)
            terrain->setExtraLightColour(slot, m_savedState.lights[slot]);
}

} // namespace OrvelEngine
