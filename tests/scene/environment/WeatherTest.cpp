#include "EnvironmentScene.h"

#include <OrvelEngine/scene/environment/OvWeatherSys.h>
#include <rk/os/Text.h>
#include <rk/render/CSceneRain.h>

#include <OgreMovableObject.h>
#include <OgreParticleSystemManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>

using OrvelEngine::OvWeatherSys;

namespace {

class WeatherTest : public envtest::EnvironmentScene {
protected:
    void SetUp() override {
        for (const char* effect : {"rain_fall", "sky_dome", "snow"})
            Ogre::ParticleSystemManager::getSingleton().createTemplate(effect, Ogre::RGN_DEFAULT);
        put("weather.xml", "<Weather><Note TypeName=\"fog\" EfxFile=\"fog.efx\"/>"
                           "<Weather TypeName=\"" +
                               rain +
                               "\" EfxFile=\"rain_fall.efx\"/>"
                               "<Weather TypeName=\"" +
                               rk::os::toGbk("夜晚天空盒") +
                               "\" EfxFile=\"sky_dome.efx\"/>"
                               "<Other TypeName=\"snow\" EfxFile=\"snow.efx\"/>"
                               "<Weather TypeName=\"hail\"/>"
                               "<Weather TypeName=\"ghost\" EfxFile=\"nothing.efx\"/></Weather>");
        makeScene(false);
    }
    OvWeatherSys& weather() { return *scene->getWeatherSys(); }
    size_t effectsOn(const OrvelEngine::String& type) { return weather()._getWeatherNode(type)->numAttachedObjects(); }

    const OrvelEngine::String rain = OvWeatherSys::RAIN_TYPE_NAME;
};

TEST_F(WeatherTest, TypesRunFromTheFirstWeatherElementAndNeedBothAttributes) {
    const std::list<OrvelEngine::String> types = weather().getExistWeatherTypeList();
    const std::list<OrvelEngine::String> expected{"ghost", "snow", rain, rk::os::toGbk("夜晚天空盒")};
    EXPECT_EQ(std::set<OrvelEngine::String>(types.begin(), types.end()),
              std::set<OrvelEngine::String>(expected.begin(), expected.end()));
    EXPECT_FALSE(weather().addWeather("fog"));
    EXPECT_FALSE(weather().addWeather("hail"));
    // A type whose effect cannot be made is refused and stays off.
    EXPECT_FALSE(weather().addWeather("ghost"));
    EXPECT_TRUE(weather().getActivedWeatherTypeList().empty());
}

TEST_F(WeatherTest, ATypeGoesOffWithItsLastRequest) {
    ASSERT_TRUE(weather().addWeather("snow"));
    ASSERT_TRUE(weather().addWeather("snow"));
    EXPECT_EQ(effectsOn("snow"), 1u);
    EXPECT_TRUE(weather().removeWeather("snow"));
    EXPECT_EQ(effectsOn("snow"), 1u);
    EXPECT_TRUE(weather().removeWeather("snow"));
    EXPECT_EQ(effectsOn("snow"), 0u);
    EXPECT_FALSE(weather().removeWeather("snow"));
}

TEST_F(WeatherTest, SkyHangsOnTheSecondNodeAndBothNodesAreInTheGraph) {
    const OrvelEngine::String sky = rk::os::toGbk("夜晚天空盒");
    Ogre::SceneNode* first = weather()._getWeatherNode("snow");
    Ogre::SceneNode* second = weather()._getWeatherNode(sky);
    EXPECT_NE(first, second);
    EXPECT_EQ(weather()._getWeatherNode(rk::os::toGbk("云")), second);
    EXPECT_EQ(first->getParentSceneNode(), scene->getRootNode());
    EXPECT_EQ(second->getParentSceneNode(), scene->getRootNode());
    ASSERT_TRUE(weather().addWeather(sky));
    EXPECT_EQ(second->numAttachedObjects(), 1u);

    weather().update(0, Ogre::Vector3(1, 2, 3), Ogre::Vector3(4, 5, 6));
    EXPECT_EQ(first->getPosition(), Ogre::Vector3(1, 2, 3));
    EXPECT_EQ(second->getPosition(), Ogre::Vector3(4, 5, 6));
    EXPECT_EQ(second->getScale(), Ogre::Vector3(1.8f, 3.6f, 3.6f));
}

TEST_F(WeatherTest, RainRunsOnlyWhileItsTypeIsOn) {
    CSceneRain sceneRain;
    ASSERT_TRUE(weather().addWeather(rain));
    sceneRain.SetActive(true);
    weather().update(0, Ogre::Vector3::ZERO, Ogre::Vector3::ZERO);
    EXPECT_TRUE(sceneRain.IsActive());
    ASSERT_TRUE(weather().removeWeather(rain));
    weather().update(0, Ogre::Vector3::ZERO, Ogre::Vector3::ZERO);
    EXPECT_FALSE(sceneRain.IsActive());
}

TEST_F(WeatherTest, EffectsGoWithTheSystemBeforeItsNodes) {
    Ogre::SceneManager* manager = scene->getSceneMgr();
    const size_t nodes = scene->getRootNode()->numChildren();
    auto own = std::make_unique<OvWeatherSys>(scene.get(), "weather.xml");
    EXPECT_EQ(scene->getRootNode()->numChildren(), nodes + 2);
    ASSERT_TRUE(own->addWeather("snow"));
    ASSERT_TRUE(own->addWeather(rain));
    EXPECT_EQ(manager->getMovableObjects("ParticleSystem").size(), 2u);
    own.reset();
    EXPECT_TRUE(manager->getMovableObjects("ParticleSystem").empty());
    EXPECT_EQ(scene->getRootNode()->numChildren(), nodes);
}

} // namespace
