// Groups on a real window: their models, fades, node tables, teardown and animation.
#include "EngineFixture.h"
#include "ModelFactory.h"
#include "TestSupport.h"

#include <OrvelEngine/scene/OvScene.h>
#include <OrvelEngine/scene/group/OvGroup.h>
#include <OrvelEngine/scene/group/OvGroupResource.h>

#include <rk/render/RkAvatar.h>
#include <rk/render/RkRender.h>

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreMeshManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

using namespace OrvelEngine;

namespace {

// Passed to writeRig for the mill's animation. The animation test reaches 1.25, which is below
// this, so its looping animation does not wrap round to the start.
constexpr float kMillSeconds = 2.0f;

// Gives each test a started engine, one scene, two small models on disk and a resource that the
// groups of the test share.
class GroupTest : public rktest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // A failed assertion leaves SetUp early. Google Test then skips the test body but still
        // runs TearDown, where resetting an empty unique_ptr does nothing.
        ASSERT_TRUE(startEngine());
        scene = std::make_unique<OvScene>("groups", "", nullptr);
        // Borrowed from the scene, as the camera is from the scene manager, so both raw pointers
        // are for use only while scene lives.
        sceneManager = scene->getSceneMgr();
        camera = sceneManager->createCamera("group camera");
        render = std::make_unique<RkRender>(sceneManager, camera);
        // The last argument names the skeleton: empty here, so the box has none, while the mill
        // below refers to the rig written for it.
        rktest::writeModel(content.path() / "box.mdl", {{Ogre::Vector3::ZERO, Ogre::Vector3(1, 1, 1)}}, "BaseWhite",
                           "");
        rktest::writeRig(content.path() / "mill.skl", "mill", kMillSeconds);
        rktest::writeModel(content.path() / "mill.mdl", {{Ogre::Vector3::ZERO, Ogre::Vector3(1, 1, 1), 1}}, "BaseWhite",
                           "mill.skl");
        // The models are written before the folder is added, because Ogre lists a location's files
        // at that moment and would not find later ones.
        Ogre::ResourceGroupManager::getSingleton().addResourceLocation(content.path().string(), "FileSystem",
                                                                       "GroupTest");
        resource.reset(new OvGroupResource("mill.grp"));
    }
    void TearDown() override {
        // render was built on the scene's manager, so it goes before the scene, and both go before
        // the engine beneath them is shut down.
        render.reset();
        scene.reset();
        EngineFixture::TearDown();
    }

    /// A group on a new child of the root node, with a child node "door" entered in its table.
    std::unique_ptr<OvGroup> makeGroup(const String& name, const String& file) {
        // The node takes the group's name, so names must differ within a test: Ogre throws when a
        // scene node's name is already in use.
        Ogre::SceneNode* top = sceneManager->getRootSceneNode()->createChildSceneNode(name);
        auto group = std::make_unique<OvGroup>(scene.get(), top, name, resource);
        // The scene node's own name carries the group's name to keep it unique in the scene, while
        // the group's table knows it simply as "door".
        group->addChildNode(top->createChildSceneNode(name + "/door"), "door");
        group->setFileName(file);
        return group;
    }

    // Being a member, the folder lasts until the fixture object is destroyed, which is after
    // TearDown has let go of the scene.
    rktest::ScratchDir content;
    std::unique_ptr<OvScene> scene;
    Ogre::SceneManager* sceneManager = nullptr;
    Ogre::Camera* camera = nullptr;
    std::unique_ptr<RkRender> render;
    Ogre::SharedPtr<OvGroupResource> resource;
};

TEST_F(GroupTest, TheDummyFileGivesNoModelAnyOtherFileOneOnTheGroupsNode) {
    std::unique_ptr<OvGroup> dummy = makeGroup("dummy", OvGroup::kDummyModelFile);
    EXPECT_EQ(dummy->getRkAvatar(), nullptr);
    // This group has no model, so this call and the two fade calls after it have to cope with a
    // null avatar.
    dummy->advanceAnimationTime(1.0f, true);
    dummy->startToFadeIn();
    dummy->updateFadeIn(0.1f);
    EXPECT_EQ(dummy->getFileName(), OvGroup::kDummyModelFile);
    EXPECT_EQ(dummy->getObjType(), SceneObjType::Group);

    std::unique_ptr<OvGroup> box = makeGroup("box", "box.mdl");
    ASSERT_NE(box->getRkAvatar(), nullptr);
    EXPECT_EQ(box->getRkAvatar()->getParentNode(), box->getGroupNode());
    EXPECT_EQ(box->getResource(), resource);
    // Only mill.mdl has a skeleton, so hasSkeleton tells which of the two models is now in place.
    box->setFileName("mill.mdl");
    EXPECT_TRUE(box->getRkAvatar()->hasSkeleton()) << "a second file replaces the model";
    EXPECT_EQ(host->runFrames(2), 2);
}

TEST_F(GroupTest, FadeInStepsFromTheLevelBeforeEachStep) {
    std::unique_ptr<OvGroup> group = makeGroup("fading", "box.mdl");
    RkAvatar& model = *group->getRkAvatar();
    group->startToFadeIn();
    EXPECT_EQ(model.getAlpha(), 0.0f);
    // A step of 0.1 raises the level by 0.5. The first step still shows the level from before it,
    // 0, and leaves 0.5 behind. The second reaches 1, and then the model gets the full alpha at
    // once instead of the earlier 0.5.
    group->updateFadeIn(0.1f);
    EXPECT_EQ(model.getAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(group->getFadeInLevel(), 0.5f);
    group->updateFadeIn(0.1f);
    EXPECT_EQ(model.getAlpha(), 1.0f);
    EXPECT_EQ(group->getFadeInLevel(), 1.0f);
    // An alpha other than 1 reveals any further write by the fade-in.
    group->setDiffuseAlpha(0.3f);
    group->updateFadeIn(0.1f);
    EXPECT_FLOAT_EQ(model.getAlpha(), 0.3f) << "a finished fade-in changes nothing";
}

TEST_F(GroupTest, TimedFadeEndsExactlyAndAnEqualSpeedDoesNotRestartIt) {
    std::unique_ptr<OvGroup> group = makeGroup("fading", "box.mdl");
    // Speed 2 for 0.3 seconds from alpha 0. The update of 1 second is cut to the 0.3 left, so
    // alpha ends at 2 x 0.3 = 0.6 and not at 2.
    group->setFadeSpeed(2.0f, 0.3f, 0.0f);
    group->updateFadeState(1.0f);
    EXPECT_FLOAT_EQ(group->getFadeAlpha(), 0.6f);
    EXPECT_FLOAT_EQ(group->getRkAvatar()->getAlpha(), 0.6f);
    EXPECT_EQ(group->getFadeTimeLeft(), 0.0f);

    // The speed is still 2, so the call is ignored: the time left stays 0 although 5 seconds are
    // asked for.
    group->setFadeSpeed(2.0f, 5.0f, 0.0f);
    EXPECT_EQ(group->getFadeTimeLeft(), 0.0f);
    // A different speed is taken up and starts from 0.5. One second at -1 would give -0.5, which
    // is held at 0, and the second update keeps it there.
    group->setFadeSpeed(-1.0f, 5.0f, 0.5f);
    group->updateFadeState(1.0f);
    group->updateFadeState(1.0f);
    EXPECT_EQ(group->getFadeAlpha(), 0.0f) << "clamped at 0";
}

TEST_F(GroupTest, NodeTablesAnswerByNameAndByPosition) {
    std::unique_ptr<OvGroup> group = makeGroup("tables", OvGroup::kDummyModelFile);
    Ogre::SceneNode* door = group->findChildNode("door");
    ASSERT_NE(door, nullptr);
    // Entered after "door" yet expected at position 0, because positions follow the order of the
    // names. Adding a node can therefore shift the positions of others.
    group->addChildNode(group->getGroupNode()->createChildSceneNode(), "chimney");
    EXPECT_EQ(group->findChildNode(String("window")), nullptr);
    EXPECT_EQ(group->findChildNode(door), "door");
    EXPECT_EQ(group->findChildNode(sceneManager->getRootSceneNode()), "");
    EXPECT_EQ(group->getNumChildNodes(), 2u);
    EXPECT_EQ(group->getChildNodeName(0), "chimney");
    EXPECT_EQ(group->getChildNode(1), door);
    // Two entries take positions 0 and 1, so 2 is the first outside. A position outside gives null
    // for the node and an empty string for the name.
    EXPECT_EQ(group->getChildNode(2), nullptr);
    EXPECT_EQ(group->getChildNodeName(1000), "");
    EXPECT_EQ(group->findBoneNode("Hand"), nullptr);
}

TEST_F(GroupTest, TeardownDestroysTheGroupsNodesAndLeavesForeignOnesDetached) {
    std::unique_ptr<OvGroup> group = makeGroup("leaving", "mill.mdl");
    Ogre::SceneNode* door = group->findChildNode("door");
    // inner hangs below door and both are in the table, so teardown meets a node whose parent it
    // also destroys and must handle each just once.
    Ogre::SceneNode* inner = door->createChildSceneNode("leaving/inner");
    group->addChildNode(inner, "inner");
    // visitor and guest are never entered in the group's table, which makes them foreign. One sits
    // below a table node, the other directly below the group's own node, so both places are
    // covered.
    Ogre::SceneNode* visitor = sceneManager->createSceneNode("visitor");
    door->addChild(visitor);
    Ogre::SceneNode* guest = sceneManager->createSceneNode("guest");
    group->getGroupNode()->addChild(guest);

    // From here door and inner point to destroyed nodes, so the checks ask the scene manager by
    // name.
    group.reset();
    for (const char* gone : {"leaving", "leaving/door", "leaving/inner"})
        EXPECT_FALSE(sceneManager->hasSceneNode(gone)) << gone;
    ASSERT_TRUE(sceneManager->hasSceneNode("visitor"));
    EXPECT_EQ(visitor->getParent(), nullptr);
    EXPECT_EQ(guest->getParent(), nullptr);
    EXPECT_EQ(host->runFrames(2), 2);
}

TEST_F(GroupTest, AnimationPlaysAtThePlaySpeedOnlyWhenVisible) {
    std::unique_ptr<OvGroup> group = makeGroup("mill", "mill.mdl");
    // Starting from false shows that an unknown skeleton file leaves the flag unset, and that the
    // later true comes from transferAnimation.
    group->setHasAnimation(false);
    group->transferAnimation("unknown.skl", true, 0.0f);
    EXPECT_FALSE(group->hasAnimation());

    group->transferAnimation("mill.skl", /*loop=*/true, 0.25f);
    EXPECT_TRUE(group->hasAnimation());
    RkAvatar& model = *group->getRkAvatar();
    EXPECT_EQ(model.getAnimationName(), "mill");
    EXPECT_TRUE(model.getAnimationLoop());
    // Time advances by the step times the speed. The hidden step adds nothing and is not made up
    // later; the visible one adds 0.5 x 2 = 1, so 0.25 becomes 1.25.
    group->SetPlaySpeed(2.0f);
    group->advanceAnimationTime(0.5f, /*visible=*/false);
    EXPECT_FLOAT_EQ(model.getAnimationCurrTime(), 0.25f);
    group->advanceAnimationTime(0.5f, /*visible=*/true);
    EXPECT_FLOAT_EQ(model.getAnimationCurrTime(), 1.25f);
    EXPECT_EQ(host->runFrames(2), 2);
}

TEST_F(GroupTest, VisibilityAndBoundingBoxesReachEveryNode) {
    std::unique_ptr<OvGroup> group = makeGroup("shown", OvGroup::kDummyModelFile);
    Ogre::MeshManager::getSingleton().createPlane("group test plane", "GroupTest",
                                                  Ogre::Plane(Ogre::Vector3::UNIT_Z, 0), 1, 1);
    Ogre::Entity* sign = sceneManager->createEntity("sign", "group test plane");
    // Attached to the child node instead of the group's own, so setVisible has to go down the tree
    // to reach it. The dummy group has no model of its own to look at.
    group->findChildNode("door")->attachObject(sign);

    group->setVisible(false);
    EXPECT_FALSE(group->isVisible());
    EXPECT_FALSE(sign->getVisible());
    group->setVisible(true);
    EXPECT_TRUE(sign->getVisible());

    group->setShowBoundingBox(true);
    EXPECT_TRUE(group->getGroupNode()->getShowBoundingBox());
    EXPECT_TRUE(group->findChildNode("door")->getShowBoundingBox());
    group->resetFlag(0);
    EXPECT_FALSE(group->findChildNode("door")->getShowBoundingBox());
    group.reset();
    // The entity belongs to the scene manager and not to the group. Destroying the door's node
    // only detaches it, so it is destroyed separately here.
    sceneManager->destroyEntity(sign);
}

TEST_F(GroupTest, RefreshResourceWritesTheNodesPlacesBack) {
    // refreshResource pairs the resource's children with the group's nodes by name. "door" matches
    // the node that makeGroup enters, while "window" matches none and keeps its marked position.
    auto door = std::make_unique<OvSceneNodeResource>();
    door->name = "door";
    auto missing = std::make_unique<OvSceneNodeResource>();
    missing->name = "window";
    missing->position = Ogre::Vector3(9, 9, 9);
    resource->rootNode.childNodes.push_back(std::move(door));
    resource->rootNode.childNodes.push_back(std::move(missing));
    std::unique_ptr<OvGroup> group = makeGroup("edited", OvGroup::kDummyModelFile);
    // This moves the live nodes only; the resource keeps its old values until refreshResource
    // copies the new ones into it.
    group->getGroupNode()->setPosition(5, 0, 5);
    group->findChildNode("door")->setScale(1, 2, 1);

    group->refreshResource();
    EXPECT_EQ(resource->rootNode.position, Ogre::Vector3(5, 0, 5));
    EXPECT_EQ(resource->rootNode.childNodes[0]->scale, Ogre::Vector3(1, 2, 1));
    EXPECT_EQ(resource->rootNode.childNodes[1]->position, Ogre::Vector3(9, 9, 9)) << "a node the group lacks stays";
}

} // namespace
