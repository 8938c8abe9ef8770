/*
 * Tests how marker objects in a scene become regions of fog, light, ocean and sound, and how the
 * environment blends towards them as a position moves. Most tests follow one path: create regions,
 * import them from the scene, call update with a position and a time step, then read the recording
 * listener, the scene manager or the shader state. Regions are read at import, so they must be
 * created before it, and a zone file is put in place first as well. The sound tests run on an
 * offline audio device and compare play handles to tell a continued sound from a restarted one.
 */
#include "EnvironmentScene.h"
#include "MixFixture.h"

#include <OrvelEngine/scene/environment/OvLocalEnvironment.h>
#include <rk/os/Text.h>
#include <rk/render/CShaderMgr.h>
#include <rk/render/CTerrainDraw.h>
#include <rk/render/RkRender.h>
#include <rk/terrain/OvTerrainGridManager.h>
#include <rk/terrain/OvTerrainSceneManager.h>

#include <OgreException.h>

#include <gtest/gtest.h>

using Ogre::ColourValue;
using Ogre::Vector3;
using OrvelEngine::LocalSoundStruct;
using OrvelEngine::OvLocalEnvironment;

namespace {

// The usual region is the box from kLow to kHigh, 10 by 10 on the ground and 200 high. kInside is
// its middle and kOutside lies clear of it and of the second box, 20 to 30, that some tests add.
const Vector3 kLow(0, -100, 0);
const Vector3 kHigh(10, 100, 10);
const Vector3 kInside(5, 0, 5);
const Vector3 kOutside(50, 0, 50);

// Compares within 0.0001 per channel, since blending leaves rounding errors, and ignores alpha.
bool sameRgb(const ColourValue& a, const ColourValue& b) {
    return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f;
}

class LocalEnvironmentTest : public envtest::EnvironmentScene {
protected:
    void SetUp() override {
        makeScene(false);
        // The zone file is named after the scene, here "env". Tests that switch to the terrain
        // scene put ground_small.zon instead.
        put("env.zon", "<Zones/>");
    }
    OvLocalEnvironment& environment() { return *scene->getLocalEnvironment(); }
    /// Long enough for every blended value to reach its target.
    void settle(const Vector3& position) { environment().update(position, 1000.0f, &listener); }

    envtest::RecordingListener listener;
};

TEST_F(LocalEnvironmentTest, RegionsComeFromExactKeywordsAndTheirTokenCounts) {
    // Spaces, tabs and line breaks all separate tokens, so this is five values: three colour
    // channels and two fog values.
    region("layer", "局部沉积雾", "255  128\t0\n5 0.5", kLow, kHigh);
    // The trailing blank makes this a different keyword. By name it would come after "layer" and
    // win, so a blue fog would show that it had been accepted.
    region("layer blank", "局部沉积雾 ", "0 0 255 -7 -8", kLow, kHigh);
    region("global short", "局部全局雾", "0 0 0 1 2 3", kLow, kHigh);
    region("light short", "局部光照", "255 0 0 0 255 0", kLow, kHigh);
    // Seven values fit no light. It sorts before "light short" and the first light wins, so
    // accepting it would turn the first colour blue.
    region("light odd", "局部光照", "0 0 255 0 0 255 0", kLow, kHigh);
    // White originals make sure that the black in colours 3 to 6 can only come from the region.
    environment().setOriginalLight("None", ColourValue::White, ColourValue::White, ColourValue::White,
                                   ColourValue::White, ColourValue::White, ColourValue::White);
    environment().importFromScene(scene.get());
    settle(kInside);

    EXPECT_TRUE(sameRgb(listener.layerFog, ColourValue(1, 128.0f / 255, 0)));
    EXPECT_FLOAT_EQ(listener.layerValues[0], 5);
    EXPECT_FLOAT_EQ(listener.layerValues[1], 0.5f);
    // A six-value light gives colours 3 to 6 black; the seven-value one is no region at all.
    EXPECT_TRUE(sameRgb(listener.light[0], ColourValue::Red));
    EXPECT_TRUE(sameRgb(listener.light[1], ColourValue::Green));
    for (int i = 2; i < 6; ++i)
        EXPECT_TRUE(sameRgb(listener.light[i], ColourValue::Black)) << i;
    // No terrain: the global fog is not handed over.
    EXPECT_EQ(listener.globalFogCalls, 0);
}

TEST_F(LocalEnvironmentTest, OverlapsGoToTheLastFogAndTheFirstLightByName) {
    // "b" is created before "a", yet red from "a" is expected: names decide the order, not
    // creation. For the fog the last name wins, so "fog b" gives green and 2.
    region("b", "局部光照", "0 0 255 0 0 255 0 0 255 0 0 255 0 0 255 0 0 255", kLow, kHigh);
    region("a", "局部光照", "255 0 0 255 0 0 255 0 0 255 0 0 255 0 0 255 0 0", kLow, kHigh);
    region("fog a", "局部沉积雾", "255 0 0 1 1", kLow, kHigh);
    region("fog b", "局部沉积雾", "0 255 0 2 2", kLow, kHigh);
    environment().importFromScene(scene.get());
    settle(kInside);
    for (const ColourValue& colour : listener.light)
        EXPECT_TRUE(sameRgb(colour, ColourValue::Red));
    EXPECT_TRUE(sameRgb(listener.layerFog, ColourValue::Green));
    EXPECT_FLOAT_EQ(listener.layerValues[0], 2);

    // On the boundary is outside: back to the original light.
    settle(Vector3(10, 0, 5));
    // x = 10 equals the box's upper edge, which does not count as inside.
    EXPECT_TRUE(sameRgb(listener.light[0], ColourValue::White));
    EXPECT_TRUE(sameRgb(listener.light[5], ColourValue::Black));
}

TEST_F(LocalEnvironmentTest, LayerFogMovesTenASecondUnlessFarBelow) {
    region("deep", "局部沉积雾", "0 0 0 -10000 -100", kLow, kHigh);
    environment().importFromScene(scene.get());
    environment().setOriginalLayerFog(ColourValue::White, 0, 0);
    // In one second value 2 goes from 0 to -10 on its way to -100. At that pace value 1 would need
    // 1000 seconds to reach -10000.
    environment().update(kInside, 1.0f, &listener);
    // Value 1 jumps, and takes the colour with it; value 2 moves by 10.
    EXPECT_FLOAT_EQ(listener.layerValues[0], -10000);
    EXPECT_FLOAT_EQ(listener.layerValues[1], -10);
    EXPECT_TRUE(sameRgb(listener.layerFog, ColourValue::Black));
}

TEST_F(LocalEnvironmentTest, GlobalFogStepsByTheSizeOfItsTarget) {
    // Global fog is handed over only on a terrain scene. This replaces the scene from SetUp, so
    // the environment must be fetched afterwards.
    makeScene(true);
    put("ground_small.zon", "<Zones/>");
    region("global", "局部全局雾", "0 0 0 -50 0 10 1", kLow, kHigh);
    OvLocalEnvironment& env = environment();
    env.importFromScene(scene.get());
    env.setOriginalGlobalFog(ColourValue::White, 0, 5, 0, 1);
    env.update(kInside, 1.0f, &listener);
    ASSERT_EQ(listener.globalFogCalls, 1);
    // Each value moves by a tenth of its target's size per second: 50 / 10 = 5 takes 0 to -5, and
    // 10 / 10 = 1 takes 0 to 1. A target of 0 therefore gives a step of 0.
    EXPECT_FLOAT_EQ(listener.globalValues[0], -5);
    EXPECT_FLOAT_EQ(listener.globalValues[1], 5); // a target of 0 is never approached
    EXPECT_FLOAT_EQ(listener.globalValues[2], 1);
    env.update(kInside, 9.0f, &listener);
    // Nine more seconds at 5 each bring -5 exactly to -50; the next update shows that the value
    // stops there.
    EXPECT_FLOAT_EQ(listener.globalValues[0], -50);
    env.update(kInside, 9.0f, &listener);
    EXPECT_FLOAT_EQ(listener.globalValues[0], -50);
}

TEST_F(LocalEnvironmentTest, LightIsHandedOnOnlyWhenItChanges) {
    region("light", "局部光照", "0 0 0 0 0 0", kLow, kHigh);
    environment().importFromScene(scene.get());
    environment().update(kOutside, 0.5f, &listener);
    // Outside the regions the target is the original light, which is already current, so there is
    // nothing to hand on.
    EXPECT_EQ(listener.lightCalls, 0);
    environment().update(kInside, 0.5f, &listener);
    EXPECT_EQ(listener.lightCalls, 1);
    // Light moves by 0.1 per second, so half a second takes white from 1 to 0.95.
    EXPECT_NEAR(listener.light[0].r, 0.95f, 1e-6);
    // Unlike the light, the layer fog is handed over on both updates, though no fog region exists
    // here.
    EXPECT_EQ(listener.layerFogCalls, 2);

    // Without a listener the ambient light goes to the scene manager.
    environment().update(kInside, 0.5f, nullptr);
    // The blend goes on from 0.95 to 0.9 whoever receives it, and the listener's count stays at 1.
    EXPECT_NEAR(scene->getSceneMgr()->getAmbientLight().r, 0.9f, 1e-6);
    EXPECT_EQ(listener.lightCalls, 1);
}

TEST_F(LocalEnvironmentTest, LightColoursFourToSixGoToTheTerrainWhenALightIsNamed) {
    makeScene(true);
    put("ground_small.zon", "<Zones/>");
    // Eighteen values are six colours: three black, then red, green and blue. The terrain's extra
    // colours 0 to 2 are colours 4 to 6.
    region("light", "局部光照", "0 0 0 0 0 0 0 0 0 255 0 0 0 255 0 0 0 255", kLow, kHigh);
    OvLocalEnvironment& env = environment();
    env.importFromScene(scene.get());
    env.setOriginalLight("Sun", ColourValue::White, ColourValue::White, ColourValue::White, ColourValue::Black,
                         ColourValue::Black, ColourValue::Black);
    // Saves the state before the region takes effect, so that the pop can bring back the black
    // original of colour 4.
    env._pushCurrState();
    env.update(kInside, 1000.0f, nullptr);
    auto* terrain = static_cast<Ogre::OvTerrainSceneManager*>(scene->getSceneMgr());
    EXPECT_TRUE(sameRgb(terrain->getExtraLightColour(0), ColourValue::Red));
    EXPECT_TRUE(sameRgb(terrain->getExtraLightColour(2), ColourValue::Blue));
    EXPECT_TRUE(sameRgb(scene->getSceneMgr()->getAmbientLight(), ColourValue::Black));
    env._popCurrState();
    EXPECT_TRUE(sameRgb(terrain->getExtraLightColour(0), ColourValue::Black));
}

TEST_F(LocalEnvironmentTest, EditingWritesTheRegionAndItsParameters) {
    OrvelEngine::OvLogicObj* layer = region("layer", "局部沉积雾", "0 0 0 1 1", kLow, kHigh);
    OrvelEngine::OvLogicObj* light = region("light", "局部光照", "0 0 0 0 0 0", kLow, kHigh);
    OrvelEngine::OvLogicObj* away = region("away", "局部沉积雾", "0 0 0 1 1", Vector3(20, 0, 20), Vector3(30, 0, 30));
    environment().importFromScene(scene.get());
    environment().setCurLocalLayerFog(kInside, ColourValue(1, 0.5f, 0.25f), 3.5f, -2);
    environment().setCurLocalLight(kInside, ColourValue::Red, ColourValue::Green, ColourValue::Blue, ColourValue::White,
                                   ColourValue::Black, ColourValue(0.5f, 0.5f, 0.5f));
    // Colour channels are cut off to whole numbers (0.5 * 255 = 127.5 gives 127) and fog values
    // are written with six decimals. "away" does not contain the position and keeps its text.
    EXPECT_EQ(layer->getLogicParameterString(), "255 127 63 3.500000 -2.000000");
    EXPECT_EQ(away->getLogicParameterString(), "0 0 0 1 1");
    // The region began with six values, but an edit writes all six colours, so the text grows to
    // eighteen.
    EXPECT_EQ(light->getLogicParameterString(), "255 0 0 0 255 0 0 0 255 255 255 255 0 0 0 127 127 127");
    // The new fog value arrives without another import, so the edit changed the region as well as
    // the object's text.
    settle(kInside);
    EXPECT_FLOAT_EQ(listener.layerValues[0], 3.5f);
}

TEST_F(LocalEnvironmentTest, TheOceanShowsInsideItsRegionsAtTheLastOnesLevel) {
    region("sea a", "局部海洋", "3", kLow, kHigh);
    region("sea b", "局部海洋", "7.5", kLow, kHigh);
    region("sea c", "局部海洋", "1 2", kLow, kHigh); // not one value: no region
    // By name this would be the last ocean region, but its box does not contain kInside, so "sea
    // b" sets the level.
    region("sea d", "局部海洋", "9", Vector3(20, 0, 20), Vector3(30, 0, 30));
    RkRender render(scene->getSceneMgr(), scene->createCamera("eye", false));
    environment().importFromScene(scene.get());
    environment().update(kInside, 0.1f, nullptr);
    EXPECT_TRUE(CTerrainDraw::Instance()->IsEnableOcean());
    EXPECT_FLOAT_EQ(CShaderMgr::Instance()->GetfOceanWaterLevel(), 7.5f);
    environment().update(kOutside, 0.1f, nullptr);
    EXPECT_FALSE(CTerrainDraw::Instance()->IsEnableOcean());
    EXPECT_FLOAT_EQ(CShaderMgr::Instance()->GetfOceanWaterLevel(), 7.5f) << "the level stays as it was";
}

TEST_F(LocalEnvironmentTest, ResetGivesTheGlobalFogThePlainFogsColourStartAndDensity) {
    makeScene(true);
    put("ground_small.zon", "<Zones/>");
    region("light", "局部光照", "255 0 0 0 255 0", kLow, kHigh);
    OvLocalEnvironment& env = environment();
    env.importFromScene(scene.get());
    // On reset the global fog takes its colour, start 40 and density 0.25 from here, even though
    // setOriginalGlobalFog is called later. Its third and fourth values stay at 3 and 4.
    env.setOriginalFog(Ogre::FOG_LINEAR, ColourValue::Blue, 0.25f, 40, 90);
    env.setOriginalGlobalFog(ColourValue::White, 1, 2, 3, 4);
    env.setOriginalLayerFog(ColourValue::Green, -5, 6);
    // Moves the light to red first, so that the reset has something to undo.
    settle(kInside);
    ASSERT_TRUE(sameRgb(listener.light[0], ColourValue::Red));

    env.ResetCurrValue();
    // A step of no time hands on the current values as they are.
    env.update(kInside, 0.0f, &listener);
    EXPECT_TRUE(sameRgb(listener.globalFog, ColourValue::Blue));
    EXPECT_EQ(listener.globalValues, (std::array<float, 4>{40, 0.25f, 3, 4}));
    EXPECT_TRUE(sameRgb(listener.layerFog, ColourValue::Green));
    EXPECT_EQ(listener.layerValues, (std::array<float, 2>{-5, 6}));
    EXPECT_TRUE(sameRgb(listener.light[0], ColourValue::White)) << "the light as it was";
    EXPECT_TRUE(sameRgb(listener.light[3], ColourValue::Black));
}

TEST_F(LocalEnvironmentTest, AfterItsObjectIsDeletedAnEditChangesOnlyTheRegion) {
    OrvelEngine::OvLogicObj* kept = region("kept", "局部沉积雾", "0 0 0 1 1", kLow, kHigh);
    kept->setUID(7);
    OrvelEngine::OvLogicObj* gone = region("gone", "局部沉积雾", "0 0 0 1 1", kLow, kHigh);
    gone->setUID(8);
    OrvelEngine::OvLogicObj* light = region("light", "局部光照", "0 0 0 0 0 0", kLow, kHigh);
    environment().importFromScene(scene.get());
    // The regions were imported before this and outlive their objects. `gone` and `light` must not
    // be used from here on.
    ASSERT_TRUE(scene->deleteObj(gone));
    ASSERT_TRUE(scene->deleteObj(light));

    environment().setCurLocalLayerFog(kInside, ColourValue::Red, 4, 2);
    environment().setCurLocalLight(kInside, ColourValue::Red, ColourValue::Red, ColourValue::Red, ColourValue::Red,
                                   ColourValue::Red, ColourValue::Red);
    EXPECT_EQ(kept->getLogicParameterString(), "255 0 0 4.000000 2.000000");
    settle(kInside);
    // "kept" sorts after "gone", so this value comes from its region. The red light below comes
    // from a region whose object no longer exists.
    EXPECT_FLOAT_EQ(listener.layerValues[0], 4);
    EXPECT_TRUE(sameRgb(listener.light[5], ColourValue::Red));
}

TEST_F(LocalEnvironmentTest, ZoneFileGivesZonesByIdAndAMissingOneThrows) {
    put("env.zon", R"(<Zone Id="259" Name="pass" Music="Wind.OGG" BanPK="1" MountLevel="3"/>
                      <Zone Id="4"/>)");
    environment().importZoneFile(scene.get());
    const auto& zones = environment().getZoneMap();
    ASSERT_EQ(zones.size(), 2u);
    // The map keeps the full id as its key, while zoneId holds only the low byte: 259 - 256 = 3.
    EXPECT_EQ(zones.at(259).zoneId, 3);
    // BanPK="1" turns pkAllowed off; zone 4 lacks the attribute and allows it.
    EXPECT_FALSE(zones.at(259).pkAllowed);
    EXPECT_EQ(zones.at(259).mountLevel, 3);
    EXPECT_TRUE(zones.at(4).pkAllowed);

    makeScene(true);
    // No zone file was put in place for the terrain scene.
    EXPECT_THROW(environment().importZoneFile(scene.get()), Ogre::FileNotFoundException);
}

class RegionSoundTest : public envtest::EnvironmentScene {
protected:
    void SetUp() override {
        ASSERT_TRUE(audio.initializeOffline(8, true, rktest::kMixRate));
        tone = rktest::writeTone(files, "brook.wav", 5.0);
    }
    // The scene uses `audio`, a member of this class that is destroyed before the base destructor
    // runs, so the scene has to go here.
    void TearDown() override { scene.reset(); }

    OrvelEngine::OvAudioDevice audio;
    std::string tone;
};

TEST_F(RegionSoundTest, ALoopWithAnIntervalStartsAgainEveryInterval) {
    makeScene(false, &audio);
    put("env.zon", "<Zones/>");
    region("steady", "局部音效", tone + " 1 0", kLow, kHigh);
    // The last token is the interval in milliseconds; "steady" has 0 and simply plays on.
    region("chime", "局部音效", tone + " 1 3000", kLow, kHigh);
    OvLocalEnvironment& env = *scene->getLocalEnvironment();
    env.importFromScene(scene.get());
    env.update(kInside, 0.1f, nullptr);
    auto& sounds = env.getAllLocalSound();
    ASSERT_EQ(sounds.size(), 2u);
    // In name order.
    LocalSoundStruct& chimeRegion = sounds[0];
    LocalSoundStruct& steadyRegion = sounds[1];
    // The handles are copied because the regions are references: after a restart
    // chimeRegion.playHandle shows the new handle.
    const int steady = steadyRegion.playHandle;
    const int chime = chimeRegion.playHandle;
    EXPECT_GT(steady, 0);
    EXPECT_GT(chime, 0);
    // The 0.1 seconds of the update that started the sound do not count towards the interval, or
    // 3.0995 seconds would already have restarted it.
    env.update(kInside, 2.9995f, nullptr); // 2999 whole milliseconds
    EXPECT_EQ(chimeRegion.playHandle, chime);
    // Another 1.5 milliseconds complete the 3000, so the chime gets a new handle while the steady
    // sound keeps its own.
    env.update(kInside, 0.0015f, nullptr);
    EXPECT_NE(chimeRegion.playHandle, chime);
    EXPECT_EQ(steadyRegion.playHandle, steady);
    EXPECT_TRUE(audio.IsActive(steady));

    env.update(kOutside, 0.1f, nullptr);
    EXPECT_FALSE(steadyRegion.playing);
    EXPECT_FALSE(audio.IsActive(steady));
}

TEST_F(RegionSoundTest, ZonesSharingMusicKeepItPlayingUnderItsLowerCaseName) {
    makeScene(true, &audio);
    rktest::writeTone(files, "theme.ogg", 5.0);
    // Zones 3 and 7 name the same file in different letter case, while zone 0 has music of its
    // own.
    put("ground_small.zon", "<Zone Id=\"3\" Music=\"Theme.OGG\"/><Zone Id=\"7\" Music=\"THEME.ogg\"/>"
                            "<Zone Id=\"0\" Music=\"" +
                                rktest::writeTone(files, "other.wav", 5.0) + "\"/><Zone Id=\"258\" Music=\"x.ogg\"/>");
    OvLocalEnvironment& env = *scene->getLocalEnvironment();
    env.importFromScene(scene.get());

    auto* grid = static_cast<Ogre::OvTerrainSceneManager*>(scene->getSceneMgr())->getGridManager();
    const auto zoneAt = [grid](float x, float z) {
        unsigned char zone = 0;
        grid->queryFlagZone(x, z, zone);
        // Converted to int so that a failed check prints a number instead of a character.
        return int(zone);
    };
    // The music checks rely on these three points lying in zones 3, 7 and 0 of the small terrain.
    ASSERT_EQ(zoneAt(2, 2), 3);
    ASSERT_EQ(zoneAt(6, 2), 7);
    ASSERT_EQ(zoneAt(2, 6), 0);

    // The handle goes in and out: each call receives the one left by the call before, so it must
    // be carried along.
    int handle = -1;
    env.updateLocalMusic(Vector3(2, 0, 2), 0, handle);
    const int theme = handle;
    ASSERT_GT(theme, 0);
    EXPECT_EQ(audio.getIdFromStrFile("theme.ogg"), theme);
    env.updateLocalMusic(Vector3(6, 0, 2), 0, handle);
    // Crossing from zone 3 to 7 keeps the handle, so the music was not started again.
    EXPECT_EQ(handle, theme);
    EXPECT_TRUE(audio.IsActive(theme));
    env.updateLocalMusic(Vector3(2, 0, 6), 0, handle);
    EXPECT_NE(handle, theme);
    // Different music in zone 0 brings a new handle and stops the theme.
    EXPECT_FALSE(audio.IsActive(theme));
}

} // namespace
