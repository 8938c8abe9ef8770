/*
 * Drives scene groups on a real window and renderer: building from a resource, batching, animation
 * time, fading, switches and deletion. The fixture first writes its models to a scratch folder,
 * from where the resource system finds them by file name. The animation tests place groups, call
 * advanceGroupAnimationTime with a fixed step and read the avatar's time back, so the amount it
 * moved tells how the pass treated the group. The main role's position and the scenario mode are
 * kept by the scene, so the order of steps within a test matters.
 */
#include "EngineFixture.h"
#include "ModelFactory.h"
#include "TestSupport.h"

#include <OrvelEngine/avatar/OvAvatarAppearance.h>
#include <OrvelEngine/scenario/OvScenarioController.h>
#include <OrvelEngine/scene/OvScene.h>
#include <OrvelEngine/scene/group/OvGroup.h>
#include <OrvelEngine/scene/group/OvGroupResource.h>
#include <OrvelEngine/scene/group/OvSceneNodeResource.h>

#include <rk/render/RkAvatar.h>
#include <rk/render/RkRender.h>

#include <OgreCamera.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <cmath>

namespace {

using OrvelEngine::OvGroup;
using OrvelEngine::OvGroupResource;
using OrvelEngine::OvScene;
using OrvelEngine::OvSceneNodeResource;
using ResourcePtr = Ogre::SharedPtr<OvGroupResource>;

// Goes into the written rig and into the frame arithmetic of the random start test, so both must
// use this one value.
constexpr float kMillLength = 2.0f;

/// A scene on a real window with the renderer, a default camera at the origin looking down -z (far clip 100), and
/// two models: a plain hut and a mill whose skeleton "mill.skl" has the animation "mill".
class SceneGroupTest : public rktest::EngineFixture {
protected:
    // The engine comes first, because the material and resource calls need Ogre running. The
    // models are written before their folder is added, since Ogre lists a folder's files when the
    // location is added.
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(startEngine());
        rktest::makeMaterial("Test/Grey", Ogre::ColourValue(0.5f, 0.5f, 0.5f));
        const rktest::BoxSpec box{Ogre::Vector3(0, 1, 0), Ogre::Vector3(1, 1, 1), rktest::kRootBone};
        rktest::writeModel(content.path() / "hut.mdl", {box}, "Test/Grey", "");
        rktest::writeRig(content.path() / "mill.skl", "mill", kMillLength);
        rktest::writeModel(content.path() / "mill.mdl", {box}, "Test/Grey", "mill.skl");
        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.addResourceLocation(content.path().string(), "FileSystem", Ogre::RGN_DEFAULT);
        groups.initialiseResourceGroup(Ogre::RGN_DEFAULT);

        scene = std::make_unique<OvScene>("groups", "", nullptr);
        camera = scene->createCamera("main", true);
        camera->setPosition(0, 0, 0);
        camera->lookAt(0, 0, -1);
        camera->setFarClipDistance(100.0f);
        render = std::make_unique<RkRender>(scene->getSceneMgr(), camera);
    }
    // The base class goes last, as scene and renderer stand on the engine it started. The scene
    // may already be empty here: the last test drops it itself, and resetting an empty pointer
    // does nothing.
    void TearDown() override {
        scene.reset();
        render.reset();
        EngineFixture::TearDown();
    }

    // Each call makes a fresh resource, so settings changed for one group do not carry over to
    // another.
    static ResourcePtr resource(const std::string& file) { return ResourcePtr(new OvGroupResource(file)); }

    /// A mill placed at `position` whose animation starts at 0.
    OvGroup* placeMill(const std::string& name, const Ogre::Vector3& position) {
        // With the random start off the time counts from 0, so a test can compare it with whole
        // multiples of its step.
        ResourcePtr mill = resource("mill.mdl");
        mill->animationType = OvGroupResource::kSkeletalAnimation;
        mill->randomStart = false;
        mill->animationLoop = true;
        OvGroup* group = scene->createGroupFromResource(mill, name, "", /*resetAnimation=*/true);
        group->getSceneNode()->setPosition(position);
        return group;
    }
    /// An animated mill in `target` at `position`.
    OvGroup* placeGroup(OvScene& target, const std::string& name, const Ogre::Vector3& position) {
        // The last test fills scenes of its own, hence the target parameter. Unlike placeMill this
        // leaves randomStart at its default, so do not rely on the start time of these groups.
        ResourcePtr mill = resource("mill.mdl");
        mill->animationType = OvGroupResource::kSkeletalAnimation;
        mill->animationLoop = true;
        OvGroup* group = target.createGroupFromResource(mill, name, "", /*resetAnimation=*/true);
        group->getSceneNode()->setPosition(position);
        return group;
    }
    // Goes through the avatar without a null check, so it is meant only for groups built from a
    // model.
    static float timeOf(OvGroup* group) { return group->getRkAvatar()->getAnimationCurrTime(); }

    // Declared first, so it is destroyed after the scene and the renderer.
    rktest::ScratchDir content;
    std::unique_ptr<OvScene> scene;
    // Belongs to the scene that created it and must not be used once that scene is gone.
    Ogre::Camera* camera = nullptr;
    std::unique_ptr<RkRender> render;
};

// The resource lists door and sign side by side under the top, with the knob inside the door. The
// sign's parentName then moves it, so the built tree is top, door, and below the door both knob
// and sign.
TEST_F(SceneGroupTest, ANodeTreeIsBuiltFromTheResource) {
    ResourcePtr hut = resource("hut.mdl");
    hut->rootNode.name = "top";
    hut->playSpeed = 2.0f;
    hut->hideInGame = true;
    auto door = std::make_unique<OvSceneNodeResource>();
    door->name = "door";
    door->position = Ogre::Vector3(1, 0, 0);
    auto knob = std::make_unique<OvSceneNodeResource>();
    knob->name = "knob";
    door->childNodes.push_back(std::move(knob));
    auto sign = std::make_unique<OvSceneNodeResource>();
    sign->name = "sign";
    sign->parentName = "door"; // hangs under the door, not under the top
    hut->rootNode.childNodes.push_back(std::move(door));
    hut->rootNode.childNodes.push_back(std::move(sign));

    OvGroup* group = scene->createGroupFromResource(hut, "hut", "", false);
    ASSERT_NE(group, nullptr);
    Ogre::SceneNode* top = group->getSceneNode();
    // The top node carries the group's name, "hut", in Ogre, while findChildNode still knows it by
    // the resource's name, "top".
    EXPECT_EQ(top->getName(), "hut");
    EXPECT_EQ(top->getParentSceneNode(), scene->getRootNode());
    // Lookup uses the plain resource name, but the Ogre node gets a numbered one, "door-0", so
    // several groups can be built from one resource without a clash of node names.
    Ogre::SceneNode* doorNode = group->findChildNode("door");
    ASSERT_NE(doorNode, nullptr);
    EXPECT_EQ(doorNode->getName(), "door-0");
    EXPECT_EQ(doorNode->getPosition(), Ogre::Vector3(1, 0, 0));
    EXPECT_EQ(group->findChildNode("top"), top);
    EXPECT_EQ(group->findChildNode("sign")->getParentSceneNode(), doorNode);
    // The model is loaded although the hut has no skeleton and asks for no animation.
    EXPECT_NE(group->getRkAvatar(), nullptr);
    EXPECT_EQ(group->GetPlaySpeed(), 2.0f);
    EXPECT_TRUE(group->GetHideInGame());
    // A managed group is found both by kind and name and by its index in the group list; an index
    // past the end gives null.
    EXPECT_EQ(scene->findObj(OrvelEngine::SceneObjType::Group, "hut"), group);
    EXPECT_EQ(scene->_getGroup(0), group);
    EXPECT_EQ(scene->_getGroup(1), nullptr);

    // Child names: a node of the group, a plain node below one, and nodes of no group.
    Ogre::SceneNode* knobNode = group->findChildNode("knob");
    // Made directly through Ogre, so the group's resource has no name for it; the lookup answers
    // with the group node above it.
    Ogre::SceneNode* below = knobNode->createChildSceneNode("below knob");
    EXPECT_EQ(scene->getGroupChildName(knobNode), "knob");
    EXPECT_EQ(scene->getGroupChildName(below), "knob");
    EXPECT_EQ(scene->getGroupChildName(top), "top");
    EXPECT_EQ(scene->getGroupChildName(scene->getRootNode()->createChildSceneNode("loose")), "");
    EXPECT_EQ(scene->getGroupChildName(nullptr), "");

    // The group the caller owns stands in no table.
    std::unique_ptr<OvGroup> own(scene->_createGroupFromResourceWithoutManage(resource("hut.mdl"), "own", ""));
    // The caller has to delete this group. The unique_ptr does so at the end of the test body,
    // before TearDown drops the scene. The count of 1 below is the managed hut alone.
    ASSERT_TRUE(own);
    EXPECT_EQ(scene->findObj(OrvelEngine::SceneObjType::Group, "own"), nullptr);
    EXPECT_EQ(scene->_getGroupNum(), 1);
}

// A batched group is built from the resource's child nodes. A resource without any gives null, and
// neither a list entry nor a scene node named after the group may stay behind.
TEST_F(SceneGroupTest, ABatchWithNothingToHangPlacesNothing) {
    std::list<OrvelEngine::String> names;
    EXPECT_EQ(scene->createBatchedGroupFromResource(resource("hut.mdl"), "empty", "", true, Ogre::Vector3::ZERO,
                                                    Ogre::Quaternion::IDENTITY, Ogre::Vector3::UNIT_SCALE, names),
              nullptr);
    EXPECT_EQ(scene->_getGroupNum(), 0);
    EXPECT_FALSE(scene->getSceneMgr()->hasSceneNode("empty"));

    // One child node, even with nothing set on it, is enough for the group to be placed and
    // counted.
    ResourcePtr tree = resource("hut.mdl");
    tree->rootNode.childNodes.push_back(std::make_unique<OvSceneNodeResource>());
    OvGroup* placed = scene->createBatchedGroupFromResource(
        tree, "tree", "", true, Ogre::Vector3(5, 0, 0), Ogre::Quaternion::IDENTITY, Ogre::Vector3::UNIT_SCALE, names);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->getSceneNode()->getName(), "tree");
    EXPECT_EQ(scene->_getGroupNum(), 1);
}

// The animation splits into 60 frames at play speed 1, so a start time is a multiple of 2 / 60. A
// start at 0.5, for example, gives 0.5 * 60 / 2 = frame 15, a whole number.
TEST_F(SceneGroupTest, ARandomStartFallsOnAFrameOfThePlaySpeed) {
    ResourcePtr mill = resource("mill.mdl");
    mill->animationType = OvGroupResource::kSkeletalAnimation;
    // The start is drawn anew for each group, so several are made from the one resource to cover
    // more than a single draw.
    for (int i = 0; i < 8; ++i) {
        OvGroup* group = scene->createGroupFromResource(mill, "mill" + std::to_string(i), "", true);
        ASSERT_TRUE(group->hasAnimation());
        const float frame = timeOf(group) * 60.0f / kMillLength; // 60 frames at play speed 1
        // The tolerance is wider than for plain times because the float time has been multiplied
        // by 30, and its rounding error with it.
        EXPECT_NEAR(frame, std::round(frame), 1e-3f);
        // Strictly below the length: frame 60 would already be the end of the animation.
        EXPECT_LT(timeOf(group), kMillLength);
    }
    ResourcePtr still = resource("hut.mdl");
    still->animationType = OvGroupResource::kSkeletalAnimation; // but there is no "hut.skl"
    EXPECT_FALSE(scene->createGroupFromResource(still, "still", "", true)->hasAnimation());
}

// Two checks decide whether a group advances: its distance from the main role against the camera's
// far clip of 100, and the camera's view. The positions are chosen so that each group fails at
// most one thing the test is after.
TEST_F(SceneGroupTest, TheGroupPassTestsDistanceAndView) {
    constexpr float kStep = 0.1f;
    OvGroup* ahead = placeMill("ahead", Ogre::Vector3(0, 0, -20));
    OvGroup* behind = placeMill("behind", Ogre::Vector3(0, 0, 20));
    OvGroup* decor = placeMill("decor", Ogre::Vector3(0, 0, 20));
    // This user string exempts a group from the view check but not from the distance check, which
    // is why one decor group stands at 20 and the other at 500.
    decor->setUserString("Decor");
    OvGroup* farDecor = placeMill("far decor", Ogre::Vector3(0, 0, 500));
    farDecor->setUserString("Decor");
    OvGroup* paused = placeMill("paused", Ogre::Vector3(0, 0, -20));
    paused->setPauseAnimation(true);
    host->runFrames(1);

    // Until the main role has a position, every animated group advances as visible.
    scene->advanceGroupAnimationTime(kStep);
    for (OvGroup* group : {ahead, behind, decor, farDecor})
        EXPECT_NEAR(timeOf(group), kStep, 1e-5f) << group->getName();
    // Compared exactly, since a paused group must not have been advanced at all, not even by a
    // tiny amount.
    EXPECT_EQ(timeOf(paused), 0.0f);

    // From here on the distance and view checks apply. Times add up over the passes: a group
    // advanced again reaches 0.1 + 0.1 = 0.2, one left out stays at 0.1.
    scene->setMainRolePos(Ogre::Vector3(0, 0, 0));
    scene->advanceGroupAnimationTime(kStep);
    EXPECT_NEAR(timeOf(ahead), 2 * kStep, 1e-5f);
    EXPECT_FALSE(ahead->getRkAvatar()->IsCullOut());
    // At 20 the group is well within the distance, so only the view check can have held it back,
    // and the avatar's cull flag confirms that.
    EXPECT_NEAR(timeOf(behind), kStep, 1e-5f) << "outside the view: not visible";
    EXPECT_TRUE(behind->getRkAvatar()->IsCullOut());
    EXPECT_NEAR(timeOf(decor), 2 * kStep, 1e-5f) << "decor is not camera-tested";
    EXPECT_NEAR(timeOf(farDecor), kStep, 1e-5f) << "beyond the far clip distance";

    // Still ahead of the camera and near, so hiding is the one thing that changed; the time stays
    // at 0.2.
    ahead->setVisible(false);
    scene->advanceGroupAnimationTime(kStep);
    EXPECT_NEAR(timeOf(ahead), 2 * kStep, 1e-5f) << "a hidden group is advanced as not visible";
}

// Both groups stand straight ahead at 500, so only distance can rule them out. The main role's
// position is set before the first pass, which keeps their times at 0 until the cut scene begins.
TEST_F(SceneGroupTest, DuringACutSceneGroupsBeyondTheFarClipDistanceAreAdvancedToo) {
    constexpr float kStep = 0.1f;
    OvGroup* farDecor = placeMill("far decor", Ogre::Vector3(0, 0, -500));
    farDecor->setUserString("Decor");
    OvGroup* farAhead = placeMill("far ahead", Ogre::Vector3(0, 0, -500));
    host->runFrames(1);
    scene->setMainRolePos(Ogre::Vector3(0, 0, 0));
    scene->advanceGroupAnimationTime(kStep);
    // The distance check comes before the view check. A group that fails it is skipped whole, so
    // its cull flag is left as it was, false.
    EXPECT_EQ(timeOf(farDecor), 0.0f);
    EXPECT_FALSE(farAhead->getRkAvatar()->IsCullOut()) << "not even camera-tested";

    OrvelEngine::OvScenarioController& player = *scene->getScenarioController();
    // Scenario mode lifts the distance check. The decor, exempt from the view check, now advances
    // from 0 to 0.1, while the other group reaches the camera, is culled by the far plane at 100
    // and stays at 0.
    player.enterScenarioMode(camera);
    ASSERT_TRUE(player.isScenarioMode());
    scene->advanceGroupAnimationTime(kStep);
    EXPECT_NEAR(timeOf(farDecor), kStep, 1e-5f) << "decor, without a camera test";
    EXPECT_TRUE(farAhead->getRkAvatar()->IsCullOut()) << "camera-tested: beyond the far clip plane";
    EXPECT_EQ(timeOf(farAhead), 0.0f);

    // Leaving the mode brings the distance check back, so the decor keeps the 0.1 it had gained.
    player.leaveScenarioMode();
    scene->advanceGroupAnimationTime(kStep);
    EXPECT_NEAR(timeOf(farDecor), kStep, 1e-5f);
}

// The fade runs in the same pass as the animation but must not depend on it: the hut has no
// skeleton. The short step shows the level rising, and the long one overshoots, so the level has
// to stop at exactly 1.
TEST_F(SceneGroupTest, FadingGroupsFadeEvenWithoutAnimation) {
    OvGroup* hut = scene->createGroupFromResource(resource("hut.mdl"), "hut", "", true);
    hut->startToFadeIn();
    const float before = hut->getFadeInLevel();
    scene->advanceGroupAnimationTime(0.05f);
    EXPECT_GT(hut->getFadeInLevel(), before);
    scene->advanceGroupAnimationTime(10.0f);
    EXPECT_EQ(hut->getFadeInLevel(), 1.0f);
}

// One group comes from a resource and the other is empty, so a switch that reached only groups
// with a model would be caught.
TEST_F(SceneGroupTest, GroupSwitchesReachEveryGroup) {
    OvGroup* first = scene->createGroupFromResource(resource("hut.mdl"), "first", "", false);
    OvGroup* second = scene->createGroup("second", "");
    scene->setCollectionsVisible(false);
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    scene->setGroupMipmapBias(-1.0f);
    EXPECT_EQ(scene->getGroupMipmapBias(), -1.0f);
    // Deleting the first group closes the gap in the list: the second moves from index 1 to 0. An
    // index is therefore not valid across a deletion.
    EXPECT_TRUE(scene->deleteObj(first));
    EXPECT_EQ(scene->_getGroupNum(), 1);
    EXPECT_EQ(scene->_getGroup(0), second);
}

TEST_F(SceneGroupTest, FilledScenesComeAndGoAgainAndAgain) {
    // Every kind of object, drawn and advanced, then the scene deleted with them: the sanitizer build sees any leak
    // or stale pointer, the counts here see what is left in Ogre.
    Ogre::Root& ogre = Ogre::Root::getSingleton();
    // The renderer must let go of the scene manager and the camera before the scene that owns them
    // is deleted. The same order is kept at the end of each round.
    render->SetSceneManager(nullptr);
    render->SetCamera(nullptr);
    scene.reset();
    for (int round = 0; round < 8; ++round) {
        auto filled = std::make_unique<OvScene>("filled", "", nullptr);
        Ogre::Camera* view = filled->createCamera("view", true);
        view->setPosition(0, 2, 6);
        view->lookAt(0, 1, 0);
        render->SetSceneManager(filled->getSceneMgr());
        render->SetCamera(view);
        // The running number keeps names apart within each kind; objects of different kinds stand
        // in separate tables.
        for (int i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i);
            placeGroup(*filled, "mill" + n, Ogre::Vector3(static_cast<float>(i), 0, 0));
            filled->createGroupFromResource(resource("hut.mdl"), "hut" + n, "", false)->startToFadeIn();
            filled->createLine("line" + n, "", true);
            filled->createWireBox("box" + n, "");
            filled->createDecalPlane("plane" + n, "");
            filled->createDecalFan("fan" + n, "");
            filled->createTimerObj("timer" + n, "");
            filled->createLogicObj("logic" + n, "");
            filled->createExtraLightObj("light" + n, "");
            filled->createAvatar("avatar" + n, "mill.skl", OrvelEngine::OvAvatarAppearance(), "", false, 0, true);
        }
        filled->createGroup("empty", "");
        // Both passes run before each drawn frame, so fades, animations and the other objects are
        // in use when the scene is deleted.
        for (int frame = 0; frame < 3; ++frame) {
            filled->advanceGroupAnimationTime(0.05f);
            filled->advanceAnimationTime(0.05f);
            ogre.renderOneFrame();
        }
        // Three mills, three huts and the empty group make 7; the avatars count under a kind of
        // their own.
        EXPECT_EQ(filled->getNumObjs(OrvelEngine::SceneObjType::Group), 7);
        render->SetSceneManager(nullptr);
        render->SetCamera(nullptr);
        filled.reset();
        // The scene manager bears the scene's name, so it has to be gone before the next round can
        // create "filled" again.
        EXPECT_FALSE(ogre.hasSceneManager("filled"));
    }
}

} // namespace
