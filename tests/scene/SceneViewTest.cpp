/*
 * Drives an OvScene in a started engine and checks what reaches the Ogre camera, viewport and
 * scene manager behind it. A fresh scene without a camera is made before each test and dropped
 * before the engine is torn down. Settings travel from an XML string through a scratch file and a
 * resource location into loadEnvironmentXMLFile, and are then read back from Ogre rather than from
 * the scene. Field of view is in radians in the settings file and on the Ogre camera, but in
 * degrees in the scene's own calls.
 */
#include "EngineFixture.h"
#include "TestSupport.h"

#include <OrvelEngine/scene/OvScene.h>
#include <OrvelEngine/scene/environment/OvLocalEnvironment.h>

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreViewport.h>

#include <limits>

namespace {

using OrvelEngine::OvScene;

class SceneViewTest : public rktest::EngineFixture {
protected:
    void SetUp() override {
        // The engine must be up before the scene is constructed, because the scene makes its Ogre
        // scene manager through it.
        EngineFixture::SetUp();
        ASSERT_TRUE(startEngine());
        scene = std::make_unique<OvScene>("view", "", nullptr);
    }
    void TearDown() override {
        // Releases the scene while Ogre still runs; after the base TearDown there would be no
        // engine left to destroy its objects in.
        scene.reset();
        EngineFixture::TearDown();
    }

    Ogre::Viewport* viewport() { return host->getRenderDevice()->getViewport(); }

    /// A settings file in a resource location of its own.
    void writeSettings(const std::string& name, const std::string& text) {
        data.write(name, text);
        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        // A second file written by the same test lands in the directory that is already
        // registered, so the location is added only once per test.
        if (!groups.resourceLocationExists(data.path().string(), "SceneViewTest"))
            groups.addResourceLocation(data.path().string(), "FileSystem", "SceneViewTest");
    }

    rktest::ScratchDir data;
    std::unique_ptr<OvScene> scene;
};

TEST_F(SceneViewTest, DefaultCameraTakesTheViewportAndGoesWithTheScene) {
    // A camera made with false gets the near clip but becomes neither the scene's default camera
    // nor the viewport's.
    Ogre::Camera* aside = scene->createCamera("aside", false);
    EXPECT_FLOAT_EQ(aside->getNearClipDistance(), OvScene::kCameraNearClip);
    EXPECT_EQ(scene->getDefaultCamera(), nullptr);
    EXPECT_NE(viewport()->getCamera(), aside);

    Ogre::Camera* main = scene->createCamera("main", true);
    EXPECT_EQ(scene->getDefaultCamera(), main);
    EXPECT_EQ(viewport()->getCamera(), main);
    // The casts keep the division in floating point; the camera must take its aspect ratio from
    // the window when it gets the viewport.
    EXPECT_FLOAT_EQ(main->getAspectRatio(), float(kWindowWidth) / float(kWindowHeight));
    EXPECT_EQ(host->runFrames(2), 2);

    // The viewport outlives the scene and must not show its camera afterwards.
    scene.reset();
    EXPECT_EQ(viewport()->getCamera(), nullptr);
    EXPECT_EQ(host->runFrames(2), 2);
}

TEST_F(SceneViewTest, SettingsFileSetsFogAmbientAndTheViewportCamera) {
    Ogre::Camera* camera = scene->createCamera("main", true);
    writeSettings("village.xml", R"(<Settings>
        <Light Name="sun" r="1" g="1" b="1" x="0" y="-1" z="0"/>
        <Fog r="0.5" g="0.25" start="10" end="900" density="0.5" mode="3"/>
        <Ambient r="0.2" g="0.3" b="0.4"/>
        <Sky mode="1" material="Sky/Clear"/>
        <Camera posx="1" posy="20" posz="3" dirx="0" diry="0" dirz="-1" fov="0.5"/>
    </Settings>)");
    ASSERT_TRUE(scene->loadEnvironmentXMLFile("village.xml"));

    Ogre::SceneManager* manager = scene->getSceneMgr();
    EXPECT_EQ(manager->getFogMode(), Ogre::FOG_LINEAR);
    // The Fog element gives no b, so blue keeps its default of 1 while red and green come from the
    // file.
    EXPECT_EQ(manager->getFogColour(), Ogre::ColourValue(0.5f, 0.25f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(manager->getFogStart(), 10.0f);
    EXPECT_FLOAT_EQ(manager->getFogEnd(), 900.0f);
    EXPECT_FLOAT_EQ(manager->getFogDensity(), 0.5f);
    EXPECT_EQ(manager->getAmbientLight(), Ogre::ColourValue(0.2f, 0.3f, 0.4f, 1.0f));
    EXPECT_EQ(camera->getPosition(), Ogre::Vector3(1, 20, 3));
    // Ogre derives the direction from the camera's orientation, so it is compared with a tolerance
    // and not exactly.
    EXPECT_TRUE(camera->getDirection().positionEquals(Ogre::Vector3::NEGATIVE_UNIT_Z));
    EXPECT_FLOAT_EQ(camera->getFOVy().valueRadians(), 0.5f);
}

TEST_F(SceneViewTest, FogDefaultsAndRefusedFiles) {
    writeSettings("fog.xml", R"(<Settings><Fog mode="9"/></Settings>)");
    ASSERT_TRUE(scene->loadEnvironmentXMLFile("fog.xml"));
    Ogre::SceneManager* manager = scene->getSceneMgr();
    EXPECT_EQ(manager->getFogMode(), Ogre::FOG_NONE); // no such mode
    EXPECT_EQ(manager->getFogColour(), Ogre::ColourValue::White);
    EXPECT_FLOAT_EQ(manager->getFogEnd(), 5000.0f);
    EXPECT_FLOAT_EQ(manager->getFogDensity(), 0.001f);

    // The root element is Scene instead of Settings, so the file is refused as a whole. Its mode
    // 3, end 10 and red ambient would show up in the checks below if parts of it were applied
    // before the refusal.
    writeSettings("other.xml", R"(<Scene><Fog mode="3" end="10"/><Ambient r="1"/></Scene>)");
    EXPECT_FALSE(scene->loadEnvironmentXMLFile("other.xml"));
    EXPECT_FALSE(scene->loadEnvironmentXMLFile("missing.xml"));
    EXPECT_EQ(manager->getFogMode(), Ogre::FOG_NONE);
    EXPECT_FLOAT_EQ(manager->getFogEnd(), 5000.0f);
    // Black is left from before: fog.xml has no Ambient element, and the one in other.xml must not
    // get through.
    EXPECT_EQ(manager->getAmbientLight(), Ogre::ColourValue::Black);
}

TEST_F(SceneViewTest, SettingsOutsideTheirMeaningKeepWhatWasThere) {
    Ogre::Camera* camera = scene->createCamera("main", true);
    // Position, direction and field of view start from values that differ from both the defaults
    // and the file, so a setting that was kept can be told from one that was reset.
    camera->setPosition(5, 6, 7);
    camera->setDirection(Ogre::Vector3::UNIT_X);
    camera->setFOVy(Ogre::Radian(0.8f));
    writeSettings("damaged.xml", R"(<Settings>
        <Fog start="-5" end="3e38" density="-1" mode="3"/>
        <Camera posx="3e38" posy="2" posz="-1e7" dirx="1e-30" diry="0" dirz="0" fov="4"/>
    </Settings>)");
    ASSERT_TRUE(scene->loadEnvironmentXMLFile("damaged.xml"));
    Ogre::SceneManager* manager = scene->getSceneMgr();
    // A refused fog value gives the default, so start -5 ends as 0, end 3e38 as 5000 and density
    // -1 as 0.001.
    EXPECT_FLOAT_EQ(manager->getFogStart(), 0.0f);
    EXPECT_FLOAT_EQ(manager->getFogEnd(), 5000.0f);
    EXPECT_FLOAT_EQ(manager->getFogDensity(), 0.001f);
    // Position is judged per component: 3e38 and -1e7 are refused and leave 5 and 7, while the
    // readable 2 replaces 6.
    EXPECT_EQ(camera->getPosition(), Ogre::Vector3(5, 2, 7));
    // A direction of length 1e-30 is too short to aim with, so the camera keeps looking along x.
    EXPECT_TRUE(camera->getDirection().positionEquals(Ogre::Vector3::UNIT_X));
    // A field of view of 4 radians is more than half a turn and is dropped.
    EXPECT_FLOAT_EQ(camera->getFOVy().valueRadians(), 0.8f);

    // Host calls with such values do nothing.
    scene->setDefaultCameraFovy(50.0f);
    for (const float wrong : {0.0f, 180.0f, 250.0f, -3e38f, std::numeric_limits<float>::quiet_NaN()}) {
        scene->setDefaultCameraFovy(wrong);
        scene->setDefaultCameraTargetFovy(wrong);
        // Zero times 1e6 is still zero, which Ogre reads as an infinite far plane, so that pass
        // sends -1 instead. For -3e38 the product overflows to minus infinity, and NaN stays NaN.
        scene->setViewDistance(wrong == 0.0f ? -1.0f : wrong * 1e6f, camera);
    }
    EXPECT_FLOAT_EQ(scene->getDefaultCameraFovy(), 50.0f);
    EXPECT_FLOAT_EQ(scene->getDefaultCameraTargetFovy(), 45.0f);
    // With the target at 90 degrees the easing has somewhere to go, so an unchanged 0.8 shows that
    // the infinite and the negative time step were refused.
    scene->setDefaultCameraTargetFovy(90.0f);
    scene->updateDefaultCameraFovy(std::numeric_limits<float>::infinity());
    scene->updateDefaultCameraFovy(-1.0f);
    EXPECT_FLOAT_EQ(camera->getFOVy().valueRadians(), 0.8f);
    EXPECT_NE(camera->getFarClipDistance(), -1.0f);
}

TEST_F(SceneViewTest, FieldOfViewEasesTowardsItsTarget) {
    EXPECT_FLOAT_EQ(scene->getDefaultCameraFovy(), 45.0f);
    scene->updateDefaultCameraFovy(0.1f); // without a default camera: nothing
    Ogre::Camera* camera = scene->createCamera("main", true);
    // Writes the scene's 45 degrees to the new camera, which gives the easing below a known start.
    scene->resetDefaultCameraFovy();
    EXPECT_FLOAT_EQ(camera->getFOVy().valueDegrees(), 45.0f);

    scene->setDefaultCameraTargetFovy(60.0f);
    scene->updateDefaultCameraFovy(0.02f);
    // A step of 0.02 covers three tenths of the way: 45 + 0.3 * (60 - 45) = 49.5 degrees.
    EXPECT_NEAR(camera->getFOVy().valueDegrees(), 49.5f, 1e-4f);
    scene->updateDefaultCameraFovy(0.1f);
    // The longer step lands on the target and does not overshoot it.
    EXPECT_NEAR(camera->getFOVy().valueDegrees(), 60.0f, 1e-4f);

    scene->setDefaultCameraFovy(30.0f);
    // The reset moves the camera to 30 and the target as well; with the target still at 60 the
    // next update would widen the view again.
    scene->resetDefaultCameraFovy();
    EXPECT_NEAR(camera->getFOVy().valueDegrees(), 30.0f, 1e-4f);
    scene->updateDefaultCameraFovy(0.1f); // the target went back with it
    EXPECT_NEAR(camera->getFOVy().valueDegrees(), 30.0f, 1e-4f);
}

TEST_F(SceneViewTest, ScreenRatioGrowsAsTheObjectComesNear) {
    Ogre::Camera* camera = scene->createCamera("main", true);
    camera->setPosition(0, 0, 0);
    camera->lookAt(0, 0, -1);
    Ogre::SceneManager* manager = scene->getSceneMgr();
    Ogre::Entity* ball = manager->createEntity("ball", Ogre::SceneManager::PT_SPHERE);
    Ogre::SceneNode* node = scene->getRootNode()->createChildSceneNode("ball");
    node->attachObject(ball);

    // Ball and camera share the origin, so there is no depth to divide by and the fixed constant
    // is returned.
    EXPECT_EQ(scene->getObjectScreenRatio(ball, camera), OvScene::kScreenRatioAtCamera);
    node->setPosition(0, 0, -1000);
    const float far = scene->getObjectScreenRatio(ball, camera);
    node->setPosition(0, 0, -500);
    const float near = scene->getObjectScreenRatio(ball, camera);
    EXPECT_GT(far, 0.0f);
    // Halving the depth from 1000 to 500 makes the ratio four times as large.
    EXPECT_NEAR(near / far, 4.0f, 1e-3f); // the squared depth divides

    camera->setProjectionType(Ogre::PT_ORTHOGRAPHIC);
    camera->setOrthoWindow(100.0f, 100.0f);
    const float radius = ball->getBoundingRadius();
    // Without perspective the depth drops out: the disc's area, pi * r * r, is divided by the 100
    // by 100 window.
    EXPECT_NEAR(scene->getObjectScreenRatio(ball, camera), Ogre::Math::PI * radius * radius / 10000.0f, 1e-3f);
}

TEST_F(SceneViewTest, ViewDistanceSetsTheFarClipAndTheTerrainFog) {
    // The first scene is destroyed before its replacement is built; make_unique alone would
    // construct the second one while the first still existed.
    scene.reset();
    scene = std::make_unique<OvScene>("ground", "OvTerrainSceneManager", nullptr);
    Ogre::Camera* camera = scene->createCamera("main", true);
    Ogre::SceneManager* manager = scene->getSceneMgr();
    manager->setFog(Ogre::FOG_LINEAR, Ogre::ColourValue::Red, 0.01f, 50.0f, 1000.0f);
    OrvelEngine::OvLocalEnvironment& environment = *scene->getLocalEnvironment();
    // The live fog and the remembered one get different values in every field, so the checks can
    // tell which of the two a result came from.
    environment.setOriginalFog(Ogre::FOG_EXP, Ogre::ColourValue::Blue, 0.02f, 40.0f, 900.0f);
    scene->setViewDistance(300.0f, camera);
    EXPECT_FLOAT_EQ(camera->getFarClipDistance(), 300.0f);
    EXPECT_FLOAT_EQ(manager->getFogEnd(), 300.0f);
    EXPECT_FLOAT_EQ(manager->getFogStart(), 50.0f);
    EXPECT_EQ(manager->getFogColour(), Ogre::ColourValue::Red);

    // The fog outside the regions keeps all but its end.
    Ogre::FogMode mode = Ogre::FOG_NONE;
    // The start values differ from the expected ones, so an output that getOriginalFog failed to
    // write would be noticed.
    Ogre::ColourValue colour;
    float density = 0.0f, start = 0.0f, end = 0.0f;
    environment.getOriginalFog(mode, colour, density, start, end);
    EXPECT_EQ(mode, Ogre::FOG_EXP);
    EXPECT_EQ(colour, Ogre::ColourValue::Blue);
    EXPECT_FLOAT_EQ(density, 0.02f);
    EXPECT_FLOAT_EQ(start, 40.0f);
    EXPECT_FLOAT_EQ(end, 300.0f);
}

} // namespace
