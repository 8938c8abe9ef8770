/*
 * Checks on a running scene how weather types are listed, switched on and off by counted requests,
 * and turned into effects on two scene nodes. The fixture writes weather.xml before the engine
 * starts, so the scene's own weather system is built from it. Requests come straight through
 * addWeather and removeWeather, or from a local rain region whose update asks for rain while the
 * given point is inside it. Results are read from places that must agree: the system's list of
 * active types, the scene's effect list and the library's count of live effects.
 */
#include "EffectFixture.h"

#include <OrvelEngine/effect/OvTerrainHeightGetter.h>
#include <OrvelEngine/scene/environment/OvLocalEnvironment.h>
#include <OrvelEngine/scene/environment/OvWeatherSys.h>
#include <OrvelEngine/scene/object/OvLogicObj.h>
#include <OrvelEngine/scene/object/OvSceneEffectExObj.h>
#include <rk/os/Text.h>
#include <rk/render/CSceneRain.h>

#include <OgreResourceGroupManager.h>
#include <OgreSceneNode.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>

using Ogre::Vector3;
using OrvelEngine::OvWeatherSys;

namespace {

// The weather on a started engine, its effects made by the effect library from the fixture's templates.
class WeatherTest : public effecttest::EffectFixture {
protected:
    void SetUp() override {
        // One element for each case: fog stands before the first Weather element and is passed
        // over, snow counts although its element is named Other, hail has no EfxFile, and ghost
        // names an effect that cannot be made. That leaves four listed types: rain, sky, snow and
        // ghost.
        writeContent("weather.xml", "<Weather><Note TypeName=\"fog\" EfxFile=\"spark.efx\"/>"
                                    "<Weather TypeName=\"" +
                                        rain + "\" EfxFile=\"spark.efx\"/><Weather TypeName=\"" + sky +
                                        "\" EfxFile=\"twin.efx\"/>"
                                        "<Other TypeName=\"snow\" EfxFile=\"spark.efx\"/>"
                                        "<Weather TypeName=\"hail\"/>"
                                        "<Weather TypeName=\"ghost\" EfxFile=\"nothing.efx\"/></Weather>");
        EffectFixture::SetUp();
    }
    OvWeatherSys& weather() { return *scene->getWeatherSys(); }
    size_t sceneEffects() { return scene->getEffectListEx().size(); }
    /// The scene's environment with one rain region, over x 100 to 110 and z 0 to 20, imported.
    OrvelEngine::OvLocalEnvironment& rainRegion() {
        writeContent("effects.zon", "<Zones/>");
        // OGRE indexes a file system location when it is added, so effects.zon, written after the
        // start, is found only once the location has been taken out and added again.
        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.removeResourceLocation(content.path().string(), "EffectTest");
        groups.addResourceLocation(content.path().string(), "FileSystem", "EffectTest");
        OrvelEngine::OvLogicObj* region = scene->createLogicObj("rain", "");
        region->setLogicTypeName(rk::os::toGbk("局部天气"));
        region->setLogicParameterString(rain);
        // The box is centred on (105, 6, 10). Its x and z give the expected place of the rain, and
        // the height 6 tells the ground from the box's centre.
        region->setPickAABB(Ogre::AxisAlignedBox(Vector3(100, 3, 0), Vector3(110, 9, 20)));
        OrvelEngine::OvLocalEnvironment& environment = *scene->getLocalEnvironment();
        environment.importFromScene(scene.get());
        return environment;
    }

    const OrvelEngine::String rain = OvWeatherSys::RAIN_TYPE_NAME;
    const OrvelEngine::String sky = rk::os::toGbk("夜晚天空盒");
};

TEST_F(WeatherTest, TypesRunFromTheFirstWeatherElementAndNeedBothAttributes) {
    const std::list<OrvelEngine::String> types = weather().getExistWeatherTypeList();
    // Compared as a set because the order of the list is no part of the check. Ghost is listed: a
    // type needs its two attributes to be known, and whether its effect can be made shows only
    // when it is asked for.
    EXPECT_EQ(std::set<OrvelEngine::String>(types.begin(), types.end()),
              (std::set<OrvelEngine::String>{"ghost", "snow", rain, sky}));
    EXPECT_FALSE(weather().addWeather("fog"));
    EXPECT_FALSE(weather().addWeather("hail"));
    // A type whose effect cannot be made is refused and stays off.
    EXPECT_FALSE(weather().addWeather("ghost"));
    EXPECT_TRUE(weather().getActivedWeatherTypeList().empty());
    EXPECT_EQ(sceneEffects(), 0u);
}

TEST_F(WeatherTest, AnElementWithoutBothAttributesIsLogged) {
    rktest::LogLines log;
    // A second system reads the same file, this time with the log being captured. From the first
    // Weather element on, hail alone lacks an attribute, hence one line.
    OvWeatherSys again(scene.get(), "weather.xml");
    EXPECT_EQ(log.countWith({"weather.xml", "<Weather>", "EfxFile"}), 1);
    EXPECT_EQ(again.getExistWeatherTypeList().size(), 4u);
}

TEST_F(WeatherTest, AWeatherEffectDrawsItsFullQuotaAlsoWhenItComesFromThePool) {
    // A holder of the same template left its particle quota low before it went back to the pool.
    OrvelEffect::IEffect* earlier = make("twin");
    ASSERT_NE(earlier, nullptr);
    ASSERT_EQ(earlier->GetElementCount(), 2u);
    OrvelEffect::IParticleTechnique* lowered = earlier->GetElement(1)->GetRenderInstance()->GetTechnique(0);
    lowered->setVisualParticleQuota2(5);
    effects().Remove(earlier, true);

    ASSERT_TRUE(weather().addWeather(sky));
    OrvelEffect::IEffect* effect = weather()._getWeatherEffect(sky)->GetEffectObj();
    // Without the same pointer the quota check below would prove nothing, since a newly made
    // effect never had its quota lowered to 5.
    ASSERT_EQ(effect, earlier) << "the weather takes the pooled effect";
    for (std::size_t i = 0; i < effect->GetElementCount(); ++i) {
        OrvelEffect::IEffectElement* element = effect->GetElement(i);
        ASSERT_EQ(element->GetType(), OrvelEffect::EET_PARTICLE_SYSTEM);
        EXPECT_EQ(element->GetRenderInstance()->GetTechnique(0)->getVisualParticleQuota(), 100u) << i;
    }
}

TEST_F(WeatherTest, ATypeGoesOffWithItsLastRequest) {
    ASSERT_TRUE(weather().addWeather("snow"));
    // Requests are counted, one effect serving both: the count goes 1, 2, 1, 0, and the effect
    // leaves the scene at 0. A removal beyond that returns false.
    ASSERT_TRUE(weather().addWeather("snow"));
    EXPECT_EQ(sceneEffects(), 1u);
    EXPECT_TRUE(weather().removeWeather("snow"));
    EXPECT_EQ(sceneEffects(), 1u);
    EXPECT_TRUE(weather().removeWeather("snow"));
    EXPECT_EQ(sceneEffects(), 0u);
    EXPECT_EQ(library().GetActiveSceneEffectCount(), 0);
    EXPECT_FALSE(weather().removeWeather("snow"));
}

TEST_F(WeatherTest, SkyHangsOnTheSecondNodeAndBothNodesAreInTheGraph) {
    Ogre::SceneNode* first = weather()._getWeatherNode("snow");
    Ogre::SceneNode* second = weather()._getWeatherNode(sky);
    EXPECT_NE(first, second);
    // Neither of these two types is in weather.xml, so the choice of node does not depend on the
    // type being listed.
    EXPECT_EQ(weather()._getWeatherNode(rk::os::toGbk("云")), second);
    EXPECT_EQ(weather()._getWeatherNode(rk::os::toGbk("雨地面")), second);
    EXPECT_EQ(first->getParentSceneNode(), scene->getRootNode());
    EXPECT_EQ(second->getParentSceneNode(), scene->getRootNode());
    // The effect is named by the file's name without its extension.
    ASSERT_TRUE(weather().addWeather(sky));
    ASSERT_TRUE(weather().addWeather("snow"));
    ASSERT_EQ(sceneEffects(), 2u);
    EXPECT_EQ(scene->getEffectListEx()[0].node, second);
    EXPECT_EQ(scene->getEffectListEx()[1].node, first);
    EXPECT_EQ(weather()._getWeatherEffect(sky)->GetEffectObj()->GetTemplateName(), "twin");

    weather().update(0, Vector3(1, 2, 3), Vector3(4, 5, 6));
    EXPECT_EQ(first->getPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(second->getPosition(), Vector3(4, 5, 6));
    EXPECT_EQ(second->getScale(), Vector3(1.8f, 3.6f, 3.6f));
}

TEST_F(WeatherTest, EffectsGoWithTheSystemBeforeItsNodes) {
    const size_t nodes = scene->getRootNode()->numChildren();
    auto own = std::make_unique<OvWeatherSys>(scene.get(), "weather.xml");
    EXPECT_EQ(scene->getRootNode()->numChildren(), nodes + 2);
    ASSERT_TRUE(own->addWeather("snow"));
    ASSERT_TRUE(own->addWeather(rain));
    EXPECT_EQ(library().GetActiveSceneEffectCount(), 2);
    own.reset();
    EXPECT_EQ(sceneEffects(), 0u);
    EXPECT_EQ(library().GetActiveSceneEffectCount(), 0);
    EXPECT_EQ(scene->getRootNode()->numChildren(), nodes);
    advance(3);
}

TEST_F(WeatherTest, RainRunsOnlyWhileItsTypeIsOn) {
    CSceneRain sceneRain;
    ASSERT_TRUE(weather().addWeather(rain));
    // The test never hands this object to the weather system, yet sees it switched off below: the
    // rain's state is shared between CSceneRain objects.
    sceneRain.SetActive(true);
    weather().update(0, Vector3::ZERO, Vector3::ZERO);
    EXPECT_TRUE(sceneRain.IsActive());
    ASSERT_TRUE(weather().removeWeather(rain));
    weather().update(0, Vector3::ZERO, Vector3::ZERO);
    EXPECT_FALSE(sceneRain.IsActive());
}

TEST_F(WeatherTest, ARainRegionTurnsTheRainOnOnceAndPlacesIt) {
    OrvelEngine::OvLocalEnvironment& environment = rainRegion();
    const CSceneRain sceneRain;

    const Vector3 inside(105, 0, 5);
    environment.update(inside, 0.1f, nullptr);
    // The second update inside must not ask again: two requests would leave one over after the
    // single removal on leaving, and the rain would go on.
    environment.update(inside, 0.1f, nullptr);
    ASSERT_EQ(weather().getActivedWeatherTypeList().size(), 1u);
    EXPECT_EQ(sceneEffects(), 1u);
    // On the ground the effect library is given: this scene has no terrain, so only the library's lift above 0.
    const Vector3 rainAt = sceneRain.GetPosition();
    EXPECT_EQ(Ogre::Vector2(rainAt.x, rainAt.z), Ogre::Vector2(105, 10));
    EXPECT_FLOAT_EQ(rainAt.y, effects().GetTerrainHeightGetter()->GetTerrainHeight(105, 10));
    EXPECT_LT(rainAt.y, 1.0f) << "not the box's centre";
    // Half the radius of the ground rectangle about its own centre, wherever the region lies.
    EXPECT_FLOAT_EQ(sceneRain.GetRadius(), Vector3(5, 0, 10).length() / 2);
    EXPECT_FLOAT_EQ(sceneRain.GetDensity(), 0.5f);
    // One request: leaving turns it off.
    environment.update(Vector3(50, 0, 50), 0.1f, nullptr);
    EXPECT_TRUE(weather().getActivedWeatherTypeList().empty());
    EXPECT_FALSE(weather().removeWeather(rain));
}

TEST_F(WeatherTest, AReimportWhileInTheRainTakesTheRegionsRequestBack) {
    OrvelEngine::OvLocalEnvironment& environment = rainRegion();
    const CSceneRain sceneRain;
    const Vector3 inside(105, 0, 5);
    environment.update(inside, 0.1f, nullptr);
    ASSERT_EQ(weather().getActivedWeatherTypeList().size(), 1u);
    // The import must give back the old region's request itself. Otherwise the next update would
    // make it two, leaving would take back one, and the rain would stay on with no region to end
    // it.
    environment.importFromScene(scene.get());
    EXPECT_TRUE(weather().getActivedWeatherTypeList().empty());
    // Still inside, the new region turns it on again; leaving turns it off for good.
    environment.update(inside, 0.1f, nullptr);
    EXPECT_EQ(weather().getActivedWeatherTypeList().size(), 1u);
    environment.update(Vector3(50, 0, 50), 0.1f, nullptr);
    EXPECT_TRUE(weather().getActivedWeatherTypeList().empty());
}

} // namespace
