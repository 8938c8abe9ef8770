/*
 * Loads small scenario XML files from a scratch folder and checks what the loader makes of them:
 * key frames and their nodes, default values, settings, the camera's start, text replacement and
 * the static list of files by id. Tests write a file and load it by name through Ogre's resource
 * groups, then read the time line back through nodesAt and typesAt. Nothing is played. Loads
 * within one test go into the same scenario, so a setting can carry over from the load before.
 */
#include "TestSupport.h"

#include <OrvelEngine/scenario/CameraController.h>
#include <OrvelEngine/scenario/OvScenario.h>
#include <OrvelEngine/scenario/OvScenarioController.h>
#include <OrvelEngine/scenario/TimeLine.h>

#include <rk/os/Text.h>

#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>

#include <gtest/gtest.h>

namespace {

using namespace OrvelEngine;

/// Scenario files in a folder of the resource groups, loaded into the scenario of a controller without a scene.
class ScenarioFileTest : public ::testing::Test {
protected:
    /// Writes a file where the resource groups find it.
    void write(const std::string& name, const std::string& xml) {
        files.write(name, xml);
        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        // Ogre lists a FileSystem location's files when the location is added, so a file written
        // later is found only after the folder is taken out and added again.
        groups.removeResourceLocation(files.path().string(), Ogre::RGN_DEFAULT);
        groups.addResourceLocation(files.path().string(), "FileSystem", Ogre::RGN_DEFAULT);
    }
    /// Writes the file and loads it.
    bool load(const std::string& name, const std::string& xml) {
        write(name, xml);
        return scenario().loadFromXml(name);
    }
    OvScenario& scenario() { return *controller.getCurrScenario(); }
    TimeLine& timeLine() { return *scenario().getTimeLine(); }
    /// The nodes of the key frame at `frame`, in order.
    std::vector<KeyFrameNode*> nodesAt(unsigned int frame) {
        // A frame without a key frame gives an empty list. The pointers are borrowed and hold only
        // as long as the key frame's nodes do.
        std::vector<KeyFrameNode*> nodes;
        if (KeyFrame* keyFrame = timeLine().getKeyFrame(frame))
            for (const auto& node : keyFrame->getKeyFrameNodeList())
                nodes.push_back(node.get());
        return nodes;
    }
    std::vector<int> typesAt(unsigned int frame) {
        std::vector<int> types;
        for (KeyFrameNode* node : nodesAt(frame))
            types.push_back(node->getType());
        return types;
    }

    // Ogre's root is declared before the controller, so it is built first and destroyed last, and
    // the controller has it for its whole life.
    rktest::OgreRootOnly root;
    rktest::ScratchDir files;
    OvScenarioController controller;
};

TEST_F(ScenarioFileTest, MissingBrokenAndForeignFilesFail) {
    EXPECT_FALSE(scenario().loadFromXml("absent.xml"));
    EXPECT_EQ(scenario().getName(), rk::os::toGbk("未命名"));
    EXPECT_FALSE(load("broken.xml", "<Scenario><TimeLine>"));
    // The name is taken over before the parse can fail: a broken file renames the scenario, while
    // the absent one above left the placeholder name.
    EXPECT_EQ(scenario().getName(), "broken.xml");
    EXPECT_FALSE(load("other.xml", "<Other/>"));
}

TEST_F(ScenarioFileTest, SettingsAndTheEscapeTip) {
    ASSERT_TRUE(load("a.xml", R"(<Scenario CanEsc="0" ViewDist="80" HideNPC="0">
        <TimeLine FrameCount="90"/></Scenario>)"));
    EXPECT_FALSE(scenario().isCanEscaped());
    EXPECT_FALSE(scenario().getIsHideNPC());
    EXPECT_EQ(scenario().getCustomViewDist(), 80.0f);
    EXPECT_EQ(timeLine().getFrameCount(), 90u);
    EXPECT_TRUE(nodesAt(0).empty());

    // A file without CanEsc keeps the last one's setting: still no escape tip. ViewDist goes back to -1.
    ASSERT_TRUE(load("b.xml", R"(<Scenario><TimeLine/></Scenario>)"));
    EXPECT_TRUE(nodesAt(0).empty());
    EXPECT_EQ(scenario().getCustomViewDist(), -1.0f);

    ASSERT_TRUE(load("c.xml", R"(<Scenario CanEsc="1"><TimeLine FrameCount="120">
        <KeyFrame Val="0"><ScreenFade Alpha="1"/></KeyFrame></TimeLine></Scenario>)"));
    // CanEsc puts the escape tip on frame 0 ahead of the file's own fade. The assertion also
    // guards the index and the cast below, which rely on the type.
    ASSERT_EQ(typesAt(0), (std::vector<int>{NT_SCREEN_TIP, NT_SCREEN_FADE}));
    int showType = -1;
    Ogre::Vector2 position;
    String text;
    unsigned int stay = 0;
    static_cast<ScreenTipKeyFrameNode*>(nodesAt(0)[0])->getScreenTip(showType, position, text, stay);
    EXPECT_EQ(showType, 0);
    EXPECT_EQ(position, Ogre::Vector2(0.3f, 0.1f));
    EXPECT_EQ(text, rk::os::toGbk("您可以按ESC键退出剧情~~~"));
    EXPECT_EQ(stay, 120u);
}

TEST_F(ScenarioFileTest, NodeElementsTheirDefaultsAndConditions) {
    // Thirteen elements leave nine nodes. Dropped are the CameraMove without ToDir, the ActorMove
    // of actor 0, the ActorTalk without a text and the OldMovie without Visible; the others get
    // defaults for what they leave out.
    ASSERT_TRUE(load("nodes.xml", R"(<Scenario CanEsc="0"><TimeLine><KeyFrame Val="5">
        <SndAction WaveFileName="bell.wav" Loop="1"/>
        <CameraMove MoveTo="1 2 3"/>
        <CameraMove MoveTo="1 2 3" ToDir="0 0 -1" IsBlink="1"/>
        <CameraFovy FovyTo="0"/>
        <ActorMove ActorId="2"/>
        <ActorMove ActorId="0" MoveTo="5 5 5"/>
        <ActorAction ActorId="2"/>
        <ActorTalk ActorId="2"/>
        <ScreenTip Text="hello"/>
        <ScreenBgChange BgFile=""/>
        <OldMovie/>
        <StagePropMove PropId="4"/>
        <EfxAction EfxId="7" Scale="2"/>
    </KeyFrame></TimeLine></Scenario>)"));
    // Kinds in their fixed reading order, whatever the document order.
    EXPECT_EQ(typesAt(5),
              (std::vector<int>{NT_CAMERA_MOVE, NT_CAMERA_FOVY, NT_ACTOR_MOVE, NT_ACTOR_ACTION, NT_STAGEPROP_MOVE,
                                NT_EFX_ACTION, NT_SCREEN_TIP, NT_SCREEN_BG_CHANGE, NT_SND_ACTION}));
    const std::vector<KeyFrameNode*> nodes = nodesAt(5);

    bool blink = false;
    static_cast<CameraMoveKeyFrameNode*>(nodes[0])->getIsBlinkMove(blink);
    EXPECT_TRUE(blink);

    unsigned int id = 0;
    Ogre::Vector3 position;
    unsigned int action = 0;
    // Starts opposite to the expected result, so a getter that wrote nothing would fail the test;
    // blink, autoBack and stop are set up alike.
    bool air = true;
    static_cast<ActorMoveKeyFrameNode*>(nodes[2])->getActorMoveTo(id, position, action, air);
    EXPECT_EQ(position, Ogre::Vector3::ZERO);
    EXPECT_EQ(action, 2u);
    EXPECT_FALSE(air);

    unsigned int motion = 0;
    bool loop = true;
    bool autoBack = false;
    static_cast<ActorActionKeyFrameNode*>(nodes[3])->getDoMotion(id, motion, loop, autoBack);
    EXPECT_EQ(motion, 1u);
    EXPECT_FALSE(loop);
    EXPECT_TRUE(autoBack);

    static_cast<StagePropMoveKeyFrameNode*>(nodes[4])->getStagePropMoveTo(id, position);
    EXPECT_EQ(id, 4u);
    // Defaults differ by kind: a missing place reads as zero for an actor, -100 on each axis for a
    // stage prop and -1000 for a sound.
    EXPECT_EQ(position, Ogre::Vector3(-100, -100, -100));

    String file = "x";
    static_cast<ScreenBgChangeKeyFrameNode*>(nodes[7])->getScreenBgChange(file);
    EXPECT_EQ(file, "");

    float minDistance = -1.0f;
    float maxDistance = -1.0f;
    bool stop = true;
    static_cast<SndActionKeyFrameNode*>(nodes[8])->getDoSndAction(file, position, minDistance, maxDistance, loop, stop);
    EXPECT_EQ(file, "bell.wav");
    EXPECT_EQ(position, Ogre::Vector3(-1000, -1000, -1000));
    EXPECT_TRUE(loop);
    EXPECT_FALSE(stop);
}

TEST_F(ScenarioFileTest, KeyFramesOfOneFrameMergeAndTakeTheirSettingsAsWritten) {
    scenario()._registerTextReplace("abc", "whole");
    ASSERT_TRUE(load("frames.xml", R"(<Scenario CanEsc="0"><TimeLine>
        <KeyFrame Val="40" Comment="abc first" PlaySpeed="0.5"><ScreenTip Text="xabcx"/></KeyFrame>
        <KeyFrame Comment="no Val"><ScreenFade/></KeyFrame>
        <KeyFrame Val="40" Comment="abc second" Barrier="true"><ScreenFade Alpha="1"/></KeyFrame>
    </TimeLine></Scenario>)"));
    // Both elements for frame 40 share one key frame, and the one without Val is dropped together
    // with its fade.
    ASSERT_EQ(timeLine().getKeyFrames().size(), 1u);
    KeyFrame* keyFrame = timeLine().getKeyFrame(40);
    // The second element overwrites the settings it writes and no others: it gives Comment and
    // Barrier, so PlaySpeed keeps the first one's 0.5. Comments are not run through the text
    // replacement, or this would read "whole".
    EXPECT_EQ(keyFrame->getComment(), "abc second");
    EXPECT_TRUE(keyFrame->getSceneBarrier());
    EXPECT_EQ(keyFrame->getPlaySpeed(), 0.5f);
    EXPECT_EQ(typesAt(40), (std::vector<int>{NT_SCREEN_TIP, NT_SCREEN_FADE}));
    int showType = 0;
    Ogre::Vector2 position;
    String text;
    unsigned int stay = 0;
    static_cast<ScreenTipKeyFrameNode*>(nodesAt(40)[0])->getScreenTip(showType, position, text, stay);
    // A key found anywhere replaces the whole text: "xabcx" becomes "whole", not "xwholex".
    EXPECT_EQ(text, "whole");
    EXPECT_EQ(position, Ogre::Vector2(-1, -1));
    EXPECT_EQ(stay, 60u);
    // Without FrameCount the length follows from the last key frame: 40 + 1.
    EXPECT_EQ(timeLine().getFrameCount(), 41u);
}

TEST_F(ScenarioFileTest, TextReplacementTakesTheFirstKeyInByteOrder) {
    OvScenario& s = scenario();
    s._registerTextReplace("b", "B");
    s._registerTextReplace("a", "A");
    s._registerTextReplace("a", "A2");
    // Both keys occur in the text. Key "b" comes first in it and was registered first, yet "a"
    // wins by byte order, with the value of its second registration.
    EXPECT_EQ(s._filterText("xbax"), "A2");
    EXPECT_EQ(s._filterText("xbx"), "B");
    EXPECT_EQ(s._filterText("none"), "none");
    s._registerTextReplace("", "any");
    EXPECT_EQ(s._filterText("none"), "any");
    s._clearAllTextReplace();
    EXPECT_EQ(s._filterText("a"), "a");
}

TEST_F(ScenarioFileTest, ArrangesGiveTheCameraItsStartAndTheLastOneWins) {
    ASSERT_TRUE(load("arr.xml", R"(<Scenario><Arranges>
        <CameraArrange Pos="1 2 3" Dir="0 0 -1" Rot="10" Fovy="50"/>
        <CameraArrange Pos="4 5 6"/>
    </Arranges></Scenario>)"));
    Ogre::Vector3 position;
    Ogre::Vector3 direction;
    Ogre::Vector3 roll;
    float fovy = 0.0f;
    scenario().getCameraController()->getInitializeCameraData(position, direction, roll, fovy);
    EXPECT_EQ(position, Ogre::Vector3(4, 5, 6));
    // The second arrangement replaces the first as a whole; Dir, Rot and Fovy are not carried over
    // from it.
    EXPECT_EQ(direction, Ogre::Vector3::ZERO);
    EXPECT_EQ(roll, Ogre::Vector3::ZERO);
    EXPECT_EQ(fovy, 0.0f);
}

TEST_F(ScenarioFileTest, ACameraGivenNoDirectionOrFieldOfViewIsNotLoggedAsOutOfBounds) {
    rktest::LogLines log;
    ASSERT_TRUE(load("none.xml", R"(<Scenario><Arranges><CameraArrange Pos="1 2 3" Dir="0 0 0" Fovy="0"/></Arranges>
        <TimeLine><KeyFrame Val="5"><CameraMove MoveTo="1 2 3" ToDir="0 0 0"/><CameraFovy FovyTo="0"/></KeyFrame>
        <KeyFrame Val="9"><CameraMove MoveTo="1 2 3" ToDir="0 0 -1e-30"/><CameraFovy FovyTo="180"/></KeyFrame>
        </TimeLine></Scenario>)"));
    // Both lines come from frame 9: a direction that is not zero but only 1e-30 long, and a field
    // of view of 180. Exact zeros count as not given and are not logged.
    EXPECT_EQ(log.countWith({"none.xml", "is not"}), 2) << ::testing::PrintToString(log.lines);
    EXPECT_EQ(log.countWith({"none.xml", "ToDir", "is not"}), 1);
    EXPECT_EQ(log.countWith({"none.xml", "FovyTo", "is not"}), 1);
    Ogre::Vector3 position;
    Ogre::Vector3 direction(1, 1, 1);
    Ogre::Vector3 roll;
    float fovy = -1.0f;
    scenario().getCameraController()->getInitializeCameraData(position, direction, roll, fovy);
    EXPECT_EQ(direction, Ogre::Vector3::ZERO);
    EXPECT_EQ(fovy, 0.0f);
}

TEST_F(ScenarioFileTest, TheScenarioListKeepsTheFirstFileOfAnId) {
    write("list.xml", R"(<ScenarioList>
        <Scenario Id="3" FileName="three.xml"/><Scenario Id="3" FileName="again.xml"/>
        <Scenario Id="0" FileName="zero.xml"/><Scenario Id="4"/><Other Id="5" FileName="x.xml"/>
    </ScenarioList>)");
    // One entry survives: the second file for id 3, the id 0, the entry without FileName and the
    // element of another name are skipped.
    ASSERT_TRUE(OvScenarioController::loadScenarioFileListXml("list.xml"));
    EXPECT_EQ(OvScenarioController::getScenarioFileById(3), "three.xml");
    EXPECT_EQ(OvScenarioController::getScenarioFileById(4), "");
    // The list is static and outlives the fixture. Asking for the unknown id 4 above added no
    // entry to it.
    EXPECT_EQ(OvScenarioController::s_scenarioFileList.size(), 1u);
    write("notalist.xml", "<Scenario/>");
    EXPECT_FALSE(OvScenarioController::loadScenarioFileListXml("notalist.xml"));
    EXPECT_FALSE(OvScenarioController::loadScenarioFileListXml("absent.xml"));
    EXPECT_EQ(OvScenarioController::getScenarioFileById(3), "three.xml");
}

} // namespace
