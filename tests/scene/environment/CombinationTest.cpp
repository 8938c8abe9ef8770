/*
 * Exercises the combination manager, which groups scene objects by uid, through export, import,
 * removal and restoring. The file tests send colours and uids through XML in a scratch folder and
 * compare what results. The history tests call update by hand: once while the members exist, then
 * again after the member list is cleared, which turns the combination into a history entry. That
 * order matters, because the entry's members come from what an earlier update saw.
 */
#include "EnvironmentScene.h"

#include <OrvelEngine/scene/environment/OvCombinationMgr.h>

#include <OgreSceneNode.h>

#include <gtest/gtest.h>

#include <filesystem>

using Ogre::ColourValue;
using Ogre::Vector3;
using OrvelEngine::OvCombination;
using OrvelEngine::OvCombinationMgr;

namespace {

class CombinationTest : public envtest::EnvironmentScene {
protected:
    // The base fixture leaves `scene` empty, so it must be built here before combinations() can
    // dereference it.
    void SetUp() override { makeScene(false); }
    OvCombinationMgr& combinations() { return *scene->getCombinationMgr(); }

    /// A logic object with a uid, placed at `position`.
    OrvelEngine::OvLogicObj* placed(const std::string& name, unsigned int uid, const Vector3& position) {
        OrvelEngine::OvLogicObj* object = scene->createLogicObj(name, "");
        // Combinations refer to their members by this number, so it must match the uid given to
        // addCombination.
        object->setUID(uid);
        object->getSceneNode()->setPosition(position);
        return object;
    }
};

TEST_F(CombinationTest, ExportWritesChannelsAsIntegersAndUidsAsSignedInTheDirectory) {
    // Channels are cut off, not rounded: 0.5 * 255 = 127.5 gives 127 and 0.25 * 255 = 63.75 gives
    // 63. The largest unsigned uid has the same 32 bits as -1.
    combinations().addCombination("rocks", {4294967295u, 7}, ColourValue(0.5f, 0.25f, 1.0f));
    // A combination without members is left out of the file, so the expected text holds only
    // "rocks".
    combinations().addCombination("empty", {}, ColourValue::White);
    const auto before = std::filesystem::current_path();
    ASSERT_TRUE(combinations().exportCombinations(files.path().string(), "scene.cmb"));
    EXPECT_EQ(std::filesystem::current_path(), before);
    EXPECT_EQ(files.read("scene.cmb"), "<?xml version=\"1.0\" encoding=\"GB2312\" ?>\n"
                                       "<CombinationList>\n"
                                       "    <Combination Name=\"rocks\" ColorR=\"127\" ColorG=\"63\" ColorB=\"255\" "
                                       "Frozen=\"0\">\n"
                                       "        <Member Uid=\"-1\" />\n"
                                       "        <Member Uid=\"7\" />\n"
                                       "    </Combination>\n"
                                       "</CombinationList>\n");
    EXPECT_FALSE(combinations().exportCombinations((files.path() / "missing").string(), "scene.cmb"));
}

TEST_F(CombinationTest, ImportReplacesAllUnlessTheFileIsIncomplete) {
    // Frozen="2" shows that a value other than 1 also counts as frozen, and the Note element that
    // an entry is taken under another tag, even with no members.
    files.write("good.cmb", R"(<CombinationList>
        <Combination Name="wall" ColorR="255" ColorG="51" ColorB="0" Frozen="2">
            <Member Uid="-1"/><Member Uid="3"/>
        </Combination>
        <Note Name="gate" ColorR="0" ColorG="0" ColorB="0" Frozen="0"/>
    </CombinationList>)");
    // ColorB is missing here, and the next file has a Member without a Uid; either is enough to
    // refuse the whole file.
    files.write("partial.cmb", R"(<CombinationList>
        <Combination Name="wall" ColorR="255" ColorG="51" Frozen="0"><Member Uid="1"/></Combination>
    </CombinationList>)");
    files.write("memberless.cmb", R"(<CombinationList>
        <Combination Name="wall" ColorR="255" ColorG="51" ColorB="1" Frozen="0"><Member/></Combination>
    </CombinationList>)");
    combinations().addCombination("old", {1}, ColourValue::White);

    // "old" must survive each refusal, so the list may not be touched until the file has been read
    // completely.
    for (const char* bad : {"partial.cmb", "memberless.cmb", "absent.cmb"}) {
        EXPECT_FALSE(combinations().importCombinations(files.path().string(), bad)) << bad;
        ASSERT_EQ(combinations().getNumCombinations(), 1) << bad;
        EXPECT_EQ(combinations().getCombination(0)->getName(), "old");
    }
    ASSERT_TRUE(combinations().importCombinations(files.path().string() + "/", "good.cmb"));
    ASSERT_EQ(combinations().getNumCombinations(), 2);
    OvCombination* wall = combinations().getCombination(0);
    EXPECT_EQ(wall->getName(), "wall");
    EXPECT_FLOAT_EQ(wall->getShowColor().r, 1.0f);
    EXPECT_FLOAT_EQ(wall->getShowColor().g, 0.2f);
    EXPECT_TRUE(wall->getFrozen());
    EXPECT_EQ(wall->getMemberList(), (std::vector<unsigned int>{4294967295u, 3}));
    EXPECT_EQ(combinations().getCombination(1)->getName(), "gate");
    EXPECT_EQ(combinations().getCombination(2), nullptr);
    EXPECT_FALSE(combinations().removeCombination(2));
    // Later entries move down after a removal: "gate" goes from index 1 to 0.
    EXPECT_TRUE(combinations().removeCombination(0));
    EXPECT_EQ(combinations().getCombination(0)->getName(), "gate");
}

TEST_F(CombinationTest, AnEmptiedCombinationComesBackOnlyWhenItsObjectsStandAsBefore) {
    placed("a", 11, Vector3(1, 0, 0));
    OrvelEngine::OvLogicObj* b = placed("b", 12, Vector3(2, 0, 0));
    OvCombination* pair = combinations().addCombination("pair", {11, 12}, ColourValue::Red);
    pair->setFrozen(true);
    // This update records where both objects stand, which the later restore compares with.
    combinations().update(0);
    int index = -1;
    EXPECT_EQ(combinations().queryUidBelong(12, index), pair);
    EXPECT_EQ(index, 0);

    // The list is emptied through the returned reference. The next update drops the combination,
    // so `pair` is not used after it.
    pair->getMemberList().clear();
    combinations().update(0);
    EXPECT_EQ(combinations().getNumCombinations(), 0);
    ASSERT_EQ(combinations()._getOperationHistory().size(), 1u);
    EXPECT_EQ(combinations()._getOperationHistory()[0].members.size(), 2u);

    // b moved: not everything is found, the entry waits.
    b->getSceneNode()->setPosition(2, 0, 0.01f);
    combinations().restoreOperation();
    EXPECT_EQ(combinations().getNumCombinations(), 0);
    ASSERT_EQ(combinations()._getOperationHistory().size(), 1u);

    // Back within the tolerance, and a taken by another combination meanwhile.
    b->getSceneNode()->setPosition(2, 0, 0.0005f);
    combinations().addCombination("other", {11}, ColourValue::Blue);
    // Both objects are found in place again, so the entry is used up, but uid 11 stays with
    // "other" and only 12 returns.
    combinations().restoreOperation();
    EXPECT_TRUE(combinations()._getOperationHistory().empty());
    ASSERT_EQ(combinations().getNumCombinations(), 2);
    OvCombination* restored = combinations().getCombination(1);
    EXPECT_EQ(restored->getName(), "pair");
    EXPECT_EQ(restored->getMemberList(), std::vector<unsigned int>{12});
    EXPECT_TRUE(restored->getFrozen());
    EXPECT_EQ(combinations().queryUidBelong(11, index)->getName(), "other");
    EXPECT_EQ(combinations().queryUidBelong(99, index), nullptr);
    EXPECT_EQ(index, -1);
}

TEST_F(CombinationTest, AThinnerSnapshotDoesNotReplaceAFullerOne) {
    placed("a", 21, Vector3(1, 0, 0));
    placed("b", 22, Vector3(2, 0, 0));
    OvCombination* pair = combinations().addCombination("pair", {21, 22}, ColourValue::Red);
    combinations().update(0);
    scene->deleteObj(scene->findObj(22));
    // Only a is found now. Had this update overwritten the record, the history entry would hold
    // one member instead of two.
    combinations().update(0);
    pair->getMemberList().clear();
    combinations().update(0);
    ASSERT_EQ(combinations()._getOperationHistory().size(), 1u);
    EXPECT_EQ(combinations()._getOperationHistory()[0].members.size(), 2u);
}

} // namespace
