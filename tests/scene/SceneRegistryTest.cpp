/*
 * Checks how a scene names, stores, finds and deletes its objects, and how its Ogre scene manager
 * comes and goes with it. Objects are kept by kind and name, with a separate lookup by uid and a
 * list of groups, and a deletion has to keep all of these in step. The probes record their names
 * in `destroyed`, which shows what was deleted and in what order.
 */
#include "SceneFixture.h"

#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

namespace {

using OrvelEngine::OvScene;
namespace Kind = OrvelEngine::SceneObjType;
using scenetest::ProbeObj;

class SceneRegistryTest : public scenetest::SceneOnRoot {};

// The rows build on each other. After two calls the "door" counter for nodes stands at 2, but a
// node "door-2" now exists, so the third call skips to "door-3". Entities count separately from 0,
// yet also skip names taken by nodes: with a node "a-0" present, the first entity name is "a-1".
// Asking for a name makes no node, so "b-0" is given out once per category.
TEST_F(SceneRegistryTest, UniqueNamesCountPerCategoryAndSkipNodeNames) {
    struct Call {
        const char* base;
        const char* category;
        const char* makeNode; // a node made before the call, or null
        const char* expected;
    };
    const Call calls[] = {
        {"door", "Node", nullptr, "door-0"},  {"door", "Node", nullptr, "door-1"},
        {"door", "Node", "door-2", "door-3"}, {"door", "Entity", nullptr, "door-0"},
        {"a", "Node", nullptr, "a-0"},        {"a", "Entity", "a-0", "a-1"},
        {"b", "Node", nullptr, "b-0"},        {"b", "Entity", nullptr, "b-0"},
    };
    for (const Call& call : calls) {
        if (call.makeNode)
            scene->getRootNode()->createChildSceneNode(call.makeNode);
        EXPECT_EQ(scene->getUniqueName(call.base, call.category), call.expected) << call.base << " " << call.category;
    }
}

TEST_F(SceneRegistryTest, NameMapsLookUpByKindAndOrder) {
    // Added in reverse, because the index and the iterator go by name and not by order of adding:
    // "a" is at 0.
    ProbeObj* b = addProbe(Kind::Logic, "b");
    ProbeObj* a = addProbe(Kind::Logic, "a");
    addProbe(Kind::Timer, "a");
    EXPECT_EQ(scene->findObj(Kind::Logic, "a"), a);
    EXPECT_EQ(scene->findObj(Kind::Line, "a"), nullptr);
    EXPECT_EQ(scene->findObj(Kind::Logic, "c"), nullptr);
    // Count is one past the last kind. It and -1 are answered with null or 0 like an empty kind.
    EXPECT_EQ(scene->findObj(Kind::Count, "a"), nullptr);
    EXPECT_EQ(scene->getNumObjs(Kind::Logic), 2);
    EXPECT_EQ(scene->getNumObjs(-1), 0);
    EXPECT_EQ(scene->getObj(Kind::Logic, 0), a);
    EXPECT_EQ(scene->getObj(Kind::Logic, 1), b);
    EXPECT_EQ(scene->getObj(Kind::Logic, 2), nullptr);
    EXPECT_EQ(scene->getObj(Kind::Logic, -1), nullptr);

    std::vector<std::string> walked;
    for (OvScene::ObjectIterator it = scene->getSceneObjectIterator(Kind::Logic); it.hasMoreElements();)
        walked.push_back(it.getNext()->getName());
    EXPECT_EQ(walked, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(scene->getSceneObjectIterator(Kind::Count).hasMoreElements());
}

TEST_F(SceneRegistryTest, AnObjectOfNoKindIsRefused) {
    // The scene takes ownership even when it refuses: the object is destroyed inside the call, so
    // the caller must not delete it again.
    EXPECT_EQ(scene->addObj(new ProbeObj(scene.get(), Kind::Count, "stray", &destroyed)), nullptr);
    EXPECT_EQ(destroyed, (std::vector<std::string>{"stray"}));
}

// A second object of the same kind and name takes the first one's place in the map, but the scene
// still owns both.
TEST_F(SceneRegistryTest, DeleteObjDestroysOnlyTheObjectGiven) {
    ProbeObj* first = addProbe(Kind::Logic, "twin");
    ProbeObj* second = addProbe(Kind::Logic, "twin");
    EXPECT_EQ(scene->findObj(Kind::Logic, "twin"), second);

    // The displaced one is still the scene's: it goes, and the one in the map stays.
    EXPECT_TRUE(scene->deleteObj(first));
    EXPECT_EQ(destroyed, (std::vector<std::string>{"twin"}));
    EXPECT_EQ(scene->findObj(Kind::Logic, "twin"), second);
    EXPECT_EQ(scene->getNumObjs(Kind::Logic), 1);

    // Same kind and name as the one in the map, but never added. Deletion goes by the pointer;
    // going by name would destroy the wrong object.
    ProbeObj foreign(scene.get(), Kind::Logic, "twin", nullptr);
    EXPECT_FALSE(scene->deleteObj(&foreign));
    EXPECT_FALSE(scene->deleteObj(nullptr));
    EXPECT_EQ(scene->findObj(Kind::Logic, "twin"), second);

    EXPECT_TRUE(scene->deleteObj(second));
    EXPECT_EQ(scene->findObj(Kind::Logic, "twin"), nullptr);
    EXPECT_EQ(destroyed.size(), 2u);
}

TEST_F(SceneRegistryTest, DisplacedObjectsGoWithTheScene) {
    addProbe(Kind::Line, "twin");
    addProbe(Kind::Line, "twin");
    // Both must go: the one in the map and the one it displaced.
    scene.reset();
    EXPECT_EQ(destroyed.size(), 2u);
}

TEST_F(SceneRegistryTest, DeletedObjectsLeaveNoUidAndTakeNoneFromOthers) {
    // Uid 5 passes from the older object to the newer, while 6 stays with the older. Deleting the
    // older must therefore drop 6 but leave 5, which now leads to the other object.
    ProbeObj* older = addProbe(Kind::Logic, "older");
    ProbeObj* newer = addProbe(Kind::Logic, "newer");
    older->setUID(5);
    older->setUID(6); // the earlier uid stays registered
    newer->setUID(5);
    EXPECT_EQ(scene->findObj(5u), newer);
    EXPECT_EQ(scene->findObj(6u), older);

    EXPECT_TRUE(scene->deleteObj(older));
    EXPECT_EQ(scene->findObj(5u), newer);
    EXPECT_EQ(scene->findObj(6u), nullptr);

    // Setting 0 does not take back the earlier uid, so 5 has to be unregistered by hand.
    newer->setUID(0); // no uid: never looked up
    EXPECT_EQ(scene->findObj(0u), nullptr);
    scene->_unregisterUID(5);
    EXPECT_EQ(scene->findObj(5u), nullptr);
}

// The objects are added out of order on purpose. Timers go first, by name within the kind, and the
// rest follow by kind. "logic" appears twice because the displaced object is deleted too.
TEST_F(SceneRegistryTest, DeleteAllObjsGoesTimersFirstThenByKind) {
    addProbe(Kind::DecalFan, "fan");
    addProbe(Kind::Logic, "logic");
    addProbe(Kind::Timer, "timer b");
    addProbe(Kind::Group, "group");
    addProbe(Kind::Timer, "timer a");
    addProbe(Kind::Avatar, "avatar");
    addProbe(Kind::Logic, "logic")->setUID(3); // displaces the first "logic"
    EXPECT_EQ(scene->_getGroupNum(), 1);

    scene->deleteAllObjs();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"timer a", "timer b", "avatar", "group", "logic", "logic", "fan"}));
    for (int kind = 0; kind < Kind::Count; ++kind)
        EXPECT_EQ(scene->getNumObjs(kind), 0);
    EXPECT_EQ(scene->_getGroupNum(), 0);
    EXPECT_EQ(scene->findObj(3u), nullptr);
}

// The group list goes by the reported kind, not by the class, so plain probes are enough here.
TEST_F(SceneRegistryTest, DeletingAGroupTakesItOffTheGroupList) {
    ProbeObj* first = addProbe(Kind::Group, "first");
    addProbe(Kind::Group, "second");
    EXPECT_EQ(scene->_getGroupNum(), 2);
    EXPECT_TRUE(scene->deleteObj(first));
    EXPECT_EQ(scene->_getGroupNum(), 1);
}

// These names form a table of their own: a node's Ogre name is not found through it, and clearing
// it leaves the node itself alone.
TEST_F(SceneRegistryTest, NodeNamesAreTheHostsOwnLookup) {
    Ogre::SceneNode* node = scene->getRootNode()->createChildSceneNode("gate");
    scene->setNodeName("entrance", node);
    EXPECT_EQ(scene->findNodeByName("entrance"), node);
    EXPECT_EQ(scene->findNodeByName("gate"), nullptr);
    scene->clearNodeName();
    EXPECT_EQ(scene->findNodeByName("entrance"), nullptr);
}

TEST_F(SceneRegistryTest, ScenesComeAndGoWithTheirManagers) {
    Ogre::Root& ogre = root.root();
    for (int round = 0; round < 20; ++round) {
        // Switches between the default and the terrain scene manager, so both kinds are created
        // and destroyed under the same name.
        auto other = std::make_unique<OvScene>("round", round % 2 ? "OvTerrainSceneManager" : "", nullptr);
        EXPECT_TRUE(ogre.hasSceneManager("round"));
        for (int kind = 0; kind < Kind::Count; ++kind)
            other->addObj(new ProbeObj(other.get(), kind, "object", &destroyed));
        other->getRootNode()->createChildSceneNode(other->getUniqueName("node", "Node"));
        other.reset();
        EXPECT_FALSE(ogre.hasSceneManager("round"));
    }
    EXPECT_EQ(destroyed.size(), 20u * Kind::Count);
}

// A constructor that throws gets no destructor call, so it must itself remove any manager it has
// already created. The count of managers shows that nothing is left.
TEST_F(SceneRegistryTest, AConstructorThatThrowsLeavesNoManager) {
    const size_t before = root.root().getSceneManagers().size();
    EXPECT_THROW(OvScene("broken", "NoSuchSceneManager", nullptr), Ogre::Exception);
    EXPECT_EQ(root.root().getSceneManagers().size(), before);

    // Without a weather file anywhere in the resource groups.
    Ogre::ResourceGroupManager::getSingleton().destroyResourceGroup("RkTestDefaults");
    EXPECT_THROW(OvScene("no weather", "OvTerrainSceneManager", nullptr), Ogre::FileNotFoundException);
    EXPECT_FALSE(root.root().hasSceneManager("no weather"));
    EXPECT_EQ(root.root().getSceneManagers().size(), before);
}

} // namespace
