#include "EngineFixture.h"
#include "ModelFactory.h"
#include "SlopeScene.h"

#include <OrvelEngine/character/OvCharacter.h>
#include <OrvelEngine/scenario/OvScenarioController.h>
#include <OrvelEngine/scene/OvScene.h>
#include <OrvelEngine/scene/camera/OvArcCamera.h>
#include <OrvelEngine/scene/group/OvGroup.h>
#include <OrvelEngine/scene/group/OvGroupResource.h>
#include <OrvelEngine/scene/task/SceneTask.h>

#include <rk/render/CObjectDraw.h>
#include <rk/render/RkAvatar.h>
#include <rk/render/RkRender.h>
#include <rk/terrain/OvTerrainSceneManager.h>

#include <OgreCamera.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneNode.h>

#include <gtest/gtest.h>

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
    OvAudioDevice* getAudioDevice() override { return nullptr; }

    Ogre::Camera* camera = nullptr;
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
        Ogre::ResourceGroupManager::getSingleton().addResourceLocation(content.path().string(), "FileSystem",
                                                                       Ogre::RGN_DEFAULT);
    }
    void TearDown() override {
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

    rktest::ScratchDir content;
    rktest::ScratchDir slopeData;
    std::unique_ptr<OvScene> scene;
    Ogre::Camera* camera = nullptr;
    std::unique_ptr<RkRender> render;
    std::unique_ptr<OvArcCamera> arc;
    std::unique_ptr<OvCharacter> character;
    Host host;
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

TEST_F(SceneTaskTest, TheLookAtFollowsTheCharacterOnlyWithAnAvatar) {
    makeScene(false);
    CameraLookAtCtrl lookAt;
    arc->setLookAt(Vector3(1, 2, 3), true);
    lookAt.updateTask(&host, 0.1f);
    EXPECT_EQ(arc->getLookAt(), Vector3(1, 2, 3));
    NotifyCameraPos notify;
    notify.updateTask(&host, 5.0f); // not a terrain scene: nothing to tell
}

} // namespace
