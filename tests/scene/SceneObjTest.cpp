/*
 * Checks the base behaviour of a scene object through ProbeObj: flags and their reports, the
 * reference count, uids and the world box. Probes on the stack stay outside the scene's tables,
 * while those from addProbe belong to the scene.
 */
#include "SceneFixture.h"

#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

namespace {

using OrvelEngine::SceneObjFlag::Collidable;
using OrvelEngine::SceneObjFlag::LowBits;
using OrvelEngine::SceneObjFlag::PauseAnimation;
using OrvelEngine::SceneObjFlag::ShowBoundingBox;
using OrvelEngine::SceneObjType::Timer;
using scenetest::ProbeObj;

class SceneObjTest : public scenetest::SceneOnRoot {};

TEST_F(SceneObjTest, NamedFlagsSetTheirBitAndReportIt) {
    ProbeObj probe(nullptr, Timer, "probe", nullptr);
    struct Case {
        void (ProbeObj::*set)(bool);
        bool (ProbeObj::*get)() const;
        unsigned long bit;
    };
    const Case cases[] = {
        {&ProbeObj::setCollidable, &ProbeObj::getCollidable, 2},
        {&ProbeObj::setCastShadow, &ProbeObj::getCastShadow, 4},
        {&ProbeObj::setShowBoundingBox, &ProbeObj::getShowBoundingBox, 8},
        {&ProbeObj::setPauseAnimation, &ProbeObj::getPauseAnimation, 16},
    };
    // Each round starts with all flags clear, so comparing the whole flag word also shows that no
    // other bit was touched.
    for (const Case& c : cases) {
        probe.reports.clear();
        (probe.*c.set)(true);
        EXPECT_TRUE((probe.*c.get)());
        EXPECT_EQ(probe.getFlags(), c.bit);
        (probe.*c.set)(false);
        EXPECT_FALSE((probe.*c.get)());
        EXPECT_EQ(probe.getFlags(), 0u);
        // Switching on and switching off report the same bit: a report names what changed, not the
        // new value.
        EXPECT_EQ(probe.reports, (std::vector<unsigned long>{c.bit, c.bit}));
    }
}

TEST_F(SceneObjTest, MasksSetClearResetAndCheck) {
    ProbeObj probe(nullptr, Timer, "probe", nullptr);
    // 0x102 is 0x100 plus 2, so clearing 0x100 leaves 2, the Collidable bit.
    probe.setFlag(0x102);
    probe.clearFlag(0x100);
    EXPECT_EQ(probe.getFlags(), Collidable);
    EXPECT_TRUE(probe.checkFlag(6)); // either of bits 2 and 4
    EXPECT_FALSE(probe.checkFlag(PauseAnimation | ShowBoundingBox));
    // A reset reports the LowBits mask, although Collidable was the only bit still set.
    probe.resetFlag(0);
    EXPECT_EQ(probe.getFlags(), 0u);
    EXPECT_EQ(probe.reports, (std::vector<unsigned long>{0x102, 0x100, LowBits}));
}

// The count may drop to 0 and below without deleting anything; the scene alone decides how long
// the object lives.
TEST_F(SceneObjTest, ReferenceCountNeverDestroys) {
    ProbeObj* probe = addProbe(Timer, "counted");
    EXPECT_EQ(probe->getRef(), 1);
    EXPECT_EQ(probe->decRef(), 0);
    EXPECT_EQ(probe->decRef(), -1);
    EXPECT_EQ(probe->incRef(), 0);
    EXPECT_TRUE(destroyed.empty());
    EXPECT_EQ(scene->findObj(Timer, "counted"), probe);
}

TEST_F(SceneObjTest, UidRegistersOnlyWithAScene) {
    // Without a scene the uid is merely stored, so 7 is still free for the placed probe below.
    ProbeObj loose(nullptr, Timer, "loose", nullptr);
    loose.setUID(7);
    EXPECT_EQ(loose.getUID(), 7u);
    EXPECT_EQ(scene->findObj(7u), nullptr);

    ProbeObj* placed = addProbe(Timer, "placed");
    placed->setUID(7);
    EXPECT_EQ(scene->findObj(7u), placed);
}

TEST_F(SceneObjTest, WorldBoxIsTheNodesOrNone) {
    ProbeObj detached(nullptr, Timer, "detached", nullptr);
    EXPECT_TRUE(detached.getWorldBoundingBox().isNull());

    Ogre::SceneNode* node = scene->getRootNode()->createChildSceneNode("boxed");
    ProbeObj placed(scene.get(), Timer, "placed", nullptr);
    placed.setSceneNode(node);
    EXPECT_EQ(placed.getSceneNode(), node);
    // Compares addresses: the object hands out the node's own box, not a copy.
    EXPECT_EQ(&placed.getWorldBoundingBox(), &node->_getWorldAABB());
}

} // namespace
