#include "EngineFixture.h"
#include "MixFixture.h"
#include "ModelFactory.h"
#include "SlopeScene.h"

#include <OrvelEngine/avatar/OvAvatar.h>
#include <OrvelEngine/character/OvCharacter.h>
#include <OrvelEngine/character/OvCharacterManager.h>
#include <OrvelEngine/scenario/OvScenarioController.h>
#include <OrvelEngine/scene/OvScene.h>
#include <OrvelEngine/scene/camera/OvArcCamera.h>
#include <OrvelEngine/scene/environment/OvLocalEnvironment.h>
#include <OrvelEngine/scene/group/OvGroup.h>
#include <OrvelEngine/scene/group/OvGroupResource.h>
#include <OrvelEngine/scene/object/OvLogicObj.h>
#include <OrvelEngine/scene/task/SceneTask.h>

#include <rk/audio/OvAudioDevice.h>
#include <rk/os/Text.h>
#include <rk/render/CObjectDraw.h>
#include <rk/render/RkAvatar.h>
#include <rk/render/RkRender.h>
#include <rk/terrain/OvTerrainSceneManager.h>

#include <OgreCamera.h>
#include <OgreManualObject.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneNode.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

using Ogre::Vector3;
using namespace OrvelEngine;

namespace {

/// What a host gives its tasks.
struct Host : SceneTaskInterface {
    void onSceneTaskNotice() override {}
    Ogre::Camera* getCamera() override { return camera; }
    OvScene* getScene() override { return scene; }
    OvArcCamera* getArcCamera() override { return arc; }
    OvCharacter* getControlledCharacter() override { return character; }
    OvAudioDevice* getAudioDevice() override { return audio; }

    Ogre::Camera* camera = nullptr;
    OvAudioDevice* audio = nullptr;
    OvScene* scene = nullptr;
    OvArcCamera* arc = nullptr;
    OvCharacter* character = nullptr;
};

/// Tasks on a started engine with the renderer: a scene (on the slope for the collision), its camera followed by
/// an orbit camera, and a character without an avatar.
class SceneTaskTest : public rktest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(startEngine());
        rktest::makeMaterial("Test/Stone", Ogre::ColourValue(0.5f, 0.5f, 0.5f));
        const rktest::BoxSpec box{Vector3(0, 2, 0), Vector3(1, 2, 1), -1};
        rktest::writeModel(content.path() / "wall.mdl", {box}, "Test/Stone", "");
        content.write("Characters.xml", R"(<Characters><Character Id="5" AvatarName="hero" HasSkeleton="0" )"
                                        R"(BoundsRadius="0.5 1.5 0.5" BoundsOffset="0 0.5 0" CamOffset="0.25"/>)"
                                        "</Characters>");
        content.write("tasks.zon", "<Zones/>");
        Ogre::ResourceGroupManager::getSingleton().addResourceLocation(content.path().string(), "FileSystem",
                                                                       Ogre::RGN_DEFAULT);
    }
    void TearDown() override {
        hero.reset();
        character.reset();
        arc.reset();
        scene.reset();
        render.reset();
        EngineFixture::TearDown();
    }

    void makeScene(bool slope) {
        if (slope) {
            objecttest::writeSlopeTerrain(slopeData);
            scene = std::make_unique<OvScene>("tasks", Ogre::OvTerrainSceneManager::TYPE_NAME, nullptr);
            scene->getSceneMgr()->setWorldGeometry("slope.cfg");
        } else {
            scene = std::make_unique<OvScene>("tasks", "", nullptr);
        }
        camera = scene->createCamera("eye", false);
        render = std::make_unique<RkRender>(scene->getSceneMgr(), camera);
        arc = std::make_unique<OvArcCamera>(camera);
        character = std::make_unique<OvCharacter>(1, 0, nullptr);
        host.camera = camera;
        host.scene = scene.get();
        host.arc = arc.get();
        host.character = character.get();
    }
    /// A wall group whose models may turn transparent.
    OvGroup* wall(const std::string& name, const Vector3& position) {
        Ogre::SharedPtr<OvGroupResource> resource(new OvGroupResource("wall.mdl"));
        resource->entityTransparentEnabled = true;
        OvGroup* group = scene->createGroupFromResource(resource, name, "", false);
        group->getSceneNode()->setPosition(position);
        group->updateWorldBoundingBox();
        return group;
    }

    /// The player: a character of kind 5 (bounds radius y 1.5, bounds offset y 0.5, camera offset 0.25) on an
    /// avatar without files, standing at `position`, in place of the character without an avatar.
    OvCharacter* player(const Vector3& position) {
        EXPECT_TRUE(OvCharacterManager::getSingleton().loadXMLFile("Characters.xml"));
        OvAvatar* avatar = scene->createAvatar("hero", "", OvAvatarAppearance(), "", false, 0, true);
        hero = std::make_unique<OvCharacter>(2, 5, avatar);
        hero->setPosition(position, true);
        host.character = hero.get();
        return hero.get();
    }

    rktest::ScratchDir content;
    rktest::ScratchDir slopeData;
    std::unique_ptr<OvScene> scene;
    Ogre::Camera* camera = nullptr;
    std::unique_ptr<RkRender> render;
    std::unique_ptr<OvArcCamera> arc;
    std::unique_ptr<OvCharacter> character;
    std::unique_ptr<OvCharacter> hero;
    Host host;
};

/// The loudness of the next `seconds` of an offline device's mix.
double loudness(OvAudioDevice& audio, double seconds) {
    std::vector<float> mix(static_cast<std::size_t>(seconds * rktest::kMixRate) * 2);
    EXPECT_TRUE(audio.renderMix(mix.data(), static_cast<int>(mix.size() / 2)));
    double sum = 0.0;
    for (const float sample : mix)
        sum += double(sample) * sample;
    return std::sqrt(sum / double(mix.size()));
}

/// Records where the character light was put.
struct LightNotifier : OvRenderEngineNotifier {
    void notifyCharacter(OvCharacter*) override {}
    void getLinkPointWorldPos(const String&, OvCharacter*, Ogre::Vector3&) override {}
    void setCharacterLightPos(const Ogre::Vector3& position) override { light = position, ++calls; }
    Vector3 light = Vector3::ZERO;
    int calls = 0;
};

TEST(SceneTaskNameTest, EachKindNamesItsClass) {
    EXPECT_EQ(SceneTask().getTaskName(), "");
    EXPECT_EQ(ObjectTransparentCtrl().getTaskName(), "ObjectTransparentCtrl");
    EXPECT_EQ(CameraCollisionCtrl().getTaskName(), "CameraCollisionCtrl");
    EXPECT_EQ(TerrainCullingCtrl().getTaskName(), "TerrainCullingCtrl");
    SceneTask task;
    EXPECT_TRUE(task.isTaskActive());
    task.activeTask(false);
    EXPECT_FALSE(task.isTaskActive());
}

TEST_F(SceneTaskTest, AnObjectInTheWayFadesToAQuarterAndBack) {
    makeScene(false);
    OvGroup* inWay = wall("in way", Vector3(0, 0, 5));
    wall("aside", Vector3(8, 0, 5));
    arc->setLookAt(Vector3(0, 1, 0), true);
    arc->setPitch(Ogre::Math::HALF_PI, true);
    arc->update(0);
    ASSERT_GT(camera->getPosition().z, 10.0f);
    SceneInst& instance = CObjectDraw::Instance()->_sceneInst(*inWay->getRkAvatar());

    ObjectTransparentCtrl fader;
    // The first test runs once 0.2 s have passed; from there 0.375 s take the alpha to a quarter.
    fader.updateTask(&host, 0.2f);
    EXPECT_FLOAT_EQ(instance.getAlpha(), 1.0f - 2.0f * 0.2f);
    fader.updateTask(&host, 0.175f);
    EXPECT_FLOAT_EQ(instance.getAlpha(), ObjectTransparentCtrl::kMinAlpha);
    fader.updateTask(&host, 0.1f);
    EXPECT_FLOAT_EQ(instance.getAlpha(), ObjectTransparentCtrl::kMinAlpha);

    // Out of the way it comes back at the same speed.
    inWay->getSceneNode()->setPosition(-8, 0, 5);
    inWay->updateWorldBoundingBox();
    for (int frame = 0; frame < 12; ++frame)
        fader.updateTask(&host, 0.05f);
    EXPECT_FLOAT_EQ(instance.getAlpha(), 1.0f);

    // A faded object deleted from the scene is not touched again.
    inWay->getSceneNode()->setPosition(0, 0, 5);
    inWay->updateWorldBoundingBox();
    fader.updateTask(&host, 0.25f);
    scene->deleteObj(inWay);
    fader.updateTask(&host, 0.25f);
}

TEST_F(SceneTaskTest, AWallBetweenLookAtAndCameraFadesAndTheCameraGoesBackBehindIt) {
    makeScene(false);
    OvGroup* inWay = wall("in way", Vector3(0, 0, 5));
    arc->setLookAt(Vector3(0, 1, 0), true);
    arc->setPitch(Ogre::Math::HALF_PI, true);
    arc->update(0);
    const float wanted = arc->getRealDistance();
    ASSERT_GT(wanted, 10.0f);
    const SceneInst& instance = CObjectDraw::Instance()->_sceneInst(*inWay->getRkAvatar());

    // The host's order: the collision places the camera, the orbit eases it, then the fading looks along it.
    CameraCollisionCtrl collision;
    ObjectTransparentCtrl fader;
    const auto frames = [&](int count) {
        for (int frame = 0; frame < count; ++frame) {
            collision.updateTask(&host, 0.05f);
            arc->update(0.05f);
            fader.updateTask(&host, 0.05f);
        }
    };
    // The wall's face first pulls the camera in; the camera on it still sees the wall, which fades.
    frames(1);
    EXPECT_LT(arc->getRealDistance(), 5.0f);
    frames(4);
    EXPECT_LT(instance.getAlpha(), 1.0f);
    // A fading wall holds the camera back no more: it goes back to its distance, behind the wall, which stays faded.
    frames(400);
    EXPECT_FLOAT_EQ(instance.getAlpha(), ObjectTransparentCtrl::kMinAlpha);
    EXPECT_FLOAT_EQ(arc->getDistance(), wanted);
    EXPECT_NEAR(arc->getRealDistance(), wanted, 0.01f);
    EXPECT_GT(camera->getPosition().z, 6.0f);

    // The player steps clear: the wall comes back, and the camera stays where it is.
    arc->setLookAt(Vector3(4, 1, 0), true);
    frames(20);
    EXPECT_FLOAT_EQ(instance.getAlpha(), 1.0f);
    EXPECT_NEAR(arc->getRealDistance(), wanted, 0.01f);
}

TEST_F(SceneTaskTest, FadeListHoldsQualifyingGroupsOnceAndDropsDeletedOnes) {
    makeScene(false);
    OvGroup* fading = wall("fading", Vector3::ZERO);
    OvGroup* plain = scene->createGroup("plain", "");
    UpdateFadeObject task;
    task.addGroupToFadeList(fading);
    task.addGroupToFadeList(fading);
    task.addGroupToFadeList(plain);
    fading->setFadeSpeed(-1.0f, 0.5f, 1.0f);
    task.updateTask(&host, 0.25f);
    EXPECT_FLOAT_EQ(fading->getFadeAlpha(), 0.75f);
    task.refreshGroupFadeList(&host);
    task.updateTask(&host, 0.25f);
    EXPECT_FLOAT_EQ(fading->getFadeAlpha(), 0.5f);
    const OvGroup* freed = fading;
    scene->deleteObj(fading);

    // A group made at the freed address before the next frame is another group: it was never listed, so its fade
    // does not run.
    OvGroup* newcomer = nullptr;
    for (int i = 0; i < 64 && !newcomer; ++i)
        if (OvGroup* made = wall("newcomer" + std::to_string(i), Vector3::ZERO); made == freed)
            newcomer = made;
    if (!newcomer)
        GTEST_SKIP() << "no new group took the freed address";
    newcomer->setFadeSpeed(-1.0f, 0.5f, 1.0f);
    task.updateTask(&host, 0.25f);
    EXPECT_FLOAT_EQ(newcomer->getFadeAlpha(), 1.0f);
}

TEST_F(SceneTaskTest, TheCameraRisesAgainstASlopeAtItsMinimumDistance) {
    makeScene(true);
    // The camera stands uphill of the look-at point, nearly level: further out it would be in the ground.
    ASSERT_NEAR(scene->getTerrainHeight(4, 4, false), objecttest::SlopeScene::ground(4, 4), 1e-3f);
    arc->setDistanceRange(2, 24);
    arc->setLookAt(Vector3(4, objecttest::SlopeScene::ground(4, 4) + 0.5f, 4), true);
    arc->setYaw(Ogre::Math::PI * 0.25f, true);
    arc->forceSetDistance(2, true);
    arc->setPitch(Ogre::Math::HALF_PI * 0.95f, true);
    arc->update(0);
    CameraCollisionCtrl collision;
    collision.setCameraDistance(6.0f);
    collision.updateTask(&host, 0.1f);
    arc->update(0);
    // At its minimum distance it cannot come closer: it rises by tenths until the view is clear.
    EXPECT_GT(arc->getUpOffset(), 1.0f);
    EXPECT_NEAR(std::fmod(arc->getUpOffset() + 1e-4f, CameraCollisionCtrl::kStep), 0.0f, 1e-3f);
    const Vector3 eye = camera->getPosition();
    EXPECT_GT(eye.y, objecttest::SlopeScene::ground(eye.x, eye.z));

    // Without a character nothing moves.
    const float up = arc->getUpOffset();
    host.character = nullptr;
    collision.updateTask(&host, 0.1f);
    EXPECT_FLOAT_EQ(arc->getUpOffset(), up);
}

TEST_F(SceneTaskTest, ACutSceneKeepsTheCameraAndTheFadesAsTheyAre) {
    makeScene(false);
    OvGroup* inWay = wall("in way", Vector3(0, 0, 5));
    arc->setLookAt(Vector3(0, 1, 0), true);
    arc->update(0);
    Ogre::Camera* cutCamera = scene->createCamera("cut", false);
    scene->getScenarioController()->enterScenarioMode(cutCamera);
    ASSERT_TRUE(scene->getScenarioController()->isScenarioMode());
    ObjectTransparentCtrl fader;
    CameraCollisionCtrl collision;
    CameraLookAtCtrl lookAt;
    for (int frame = 0; frame < 4; ++frame) {
        fader.updateTask(&host, 0.1f);
        collision.updateTask(&host, 0.1f);
        lookAt.updateTask(&host, 0.1f);
    }
    EXPECT_FLOAT_EQ(CObjectDraw::Instance()->_sceneInst(*inWay->getRkAvatar()).getAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(arc->getDistance(), 15.0f);
    EXPECT_EQ(arc->getLookAt(), Vector3(0, 1, 0));
    scene->getScenarioController()->leaveScenarioMode();
    fader.updateTask(&host, 0.2f);
    EXPECT_LT(CObjectDraw::Instance()->_sceneInst(*inWay->getRkAvatar()).getAlpha(), 1.0f);
}

TEST_F(SceneTaskTest, TheLookAtAndTheCharacterLightStandAboveTheCharacterByItsBounds) {
    makeScene(false);
    CameraLookAtCtrl lookAt;
    arc->setLookAt(Vector3(1, 2, 3), true);
    lookAt.updateTask(&host, 0.1f);
    EXPECT_EQ(arc->getLookAt(), Vector3(1, 2, 3)) << "a character without an avatar";

    player(Vector3(4, 1, -2));
    lookAt.updateTask(&host, 0.1f);
    EXPECT_EQ(arc->getLookAt(), Vector3(4, 1.75f, -2)) << "raised by the bounds offset and the camera offset";
    arc->update(0.1f);
    EXPECT_EQ(arc->getLookAt(), Vector3(4, 1.75f, -2)) << "without easing";

    UpdateCharLight light;
    LightNotifier notifier;
    light.updateTask(&host, 0.1f); // no notifier: nobody to tell
    OvCharacterManager::getSingleton().renderEngineNotifier = &notifier;
    light.updateTask(&host, 0.1f);
    OvCharacterManager::getSingleton().renderEngineNotifier = nullptr;
    EXPECT_EQ(notifier.calls, 1);
    EXPECT_EQ(notifier.light, Vector3(4, 3, -2)) << "raised by the bounds radius and the bounds offset";
}

TEST_F(SceneTaskTest, TheLocalEnvironmentIsThatOfTheCharactersPlace) {
    makeScene(false);
    OvLogicObj* region = scene->createLogicObj("red light", "");
    region->setLogicTypeName(rk::os::toGbk("局部光照"));
    region->setLogicParameterString("255 0 0 0 0 0");
    region->setPickAABB(Ogre::AxisAlignedBox(Vector3(10, -5, 10), Vector3(20, 5, 20)));
    scene->getLocalEnvironment()->importFromScene(scene.get());
    scene->getSceneMgr()->setAmbientLight(Ogre::ColourValue::White);

    LocalEnvironmentCtrl environment;
    player(Vector3(15, 0, 15));
    environment.updateTask(&host, 1000.0f);
    EXPECT_EQ(scene->getSceneMgr()->getAmbientLight(), Ogre::ColourValue::Red);
    hero->setPosition(Vector3(50, 0, 50), true);
    environment.updateTask(&host, 1000.0f);
    EXPECT_EQ(scene->getSceneMgr()->getAmbientLight(), Ogre::ColourValue::White);
}

TEST_F(SceneTaskTest, TheListenerStandsAtTheCharacterOrTheCameraAndTheAudioMovesOnWithoutACamera) {
    makeScene(false);
    OvAudioDevice audio;
    ASSERT_TRUE(audio.initializeOffline(8, /*streamMusic=*/true, rktest::kMixRate));
    host.audio = &audio;
    const Vector3 far = camera->getDerivedPosition() + Vector3(100, 0, 0);
    player(far);
    // A tone at the character, heard within 30 units of it.
    const int tone = audio.loadSoundFromFile(rktest::writeTone(content, "tone.wav", 1.0), /*positional=*/true);
    const float at[3] = {far.x, far.y, far.z};
    const int playing = audio.playSound(tone, /*loop=*/true, false, 0.0f, 30.0f, at, nullptr, 1);
    AudioUpdateTask listener;
    // Frames of 50 ms; the loudness of the last.
    const auto frames = [&](int count) {
        double last = 0.0;
        for (int frame = 0; frame < count; ++frame) {
            listener.updateTask(&host, 0.05f);
            last = loudness(audio, 0.05);
        }
        return last;
    };
    EXPECT_GT(frames(3), rktest::kHeard);

    // In a cut-scene the listener is at the camera, far from the tone.
    scene->getScenarioController()->enterScenarioMode(scene->createCamera("cut", false));
    EXPECT_LT(frames(3), rktest::kSilent);
    scene->getScenarioController()->leaveScenarioMode();
    audio.stopSound(playing);

    // Without a camera the audio still moves on: a loop that pauses between its drops is started again.
    host.camera = nullptr;
    const int drip = audio.loadSoundFromFile(rktest::writeTone(content, "drip.wav", 0.1), /*positional=*/false);
    const int dripping = audio.playSound(drip, /*loop=*/true, /*relative=*/true, 0.0f, 0.0f, nullptr, nullptr, 1);
    audio.setSoundInterim(dripping, 0.2f, 0.2f);
    frames(4); // the first drop and most of the pause
    double loudest = 0.0;
    for (int frame = 0; frame < 10; ++frame)
        loudest = std::max(loudest, frames(1));
    EXPECT_GT(loudest, rktest::kHeard) << "the next drop";
}

TEST_F(SceneTaskTest, TheTerrainHearsOfTheCameraEveryTwoSecondsAndTheCullingTimerComesRound) {
    makeScene(true);
    const auto visibleManualObjects = [this] {
        int visible = 0;
        for (const auto& [name, object] : scene->getSceneMgr()->getMovableObjects("ManualObject"))
            visible += object->isVisible() ? 1 : 0;
        return visible;
    };
    const int near = visibleManualObjects();
    ASSERT_GT(near, 0);
    NotifyCameraPos notify;
    camera->setPosition(5000, 0, 5000);
    notify.updateTask(&host, 1.9f);
    EXPECT_EQ(visibleManualObjects(), near);
    notify.updateTask(&host, 0.1f);
    EXPECT_LT(visibleManualObjects(), near) << "the ground far from the camera is hidden";
    camera->setPosition(4, 30, 4);
    notify.updateTask(&host, 1.0f);
    EXPECT_LT(visibleManualObjects(), near);
    notify.updateTask(&host, 1.0f);
    EXPECT_EQ(visibleManualObjects(), near);

    EffectObjectCulling culling;
    const struct {
        float seconds;
        float timer;
    } steps[] = {{0.2f, 0.2f}, {0.1f, 0.3f}, {0.04f, 0.0f}, {0.1f, 0.1f}};
    for (const auto& step : steps) {
        culling.updateTask(&host, step.seconds);
        EXPECT_NEAR(culling.getTimer(), step.timer, 1e-6f) << step.seconds;
    }
    host.character = nullptr;
    culling.updateTask(&host, 0.1f);
    EXPECT_NEAR(culling.getTimer(), 0.1f, 1e-6f) << "counts only with a character";
}

} // namespace
