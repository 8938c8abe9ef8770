/*
 * Plays cut-scenes through a scene's controller on a real window and checks what the host hears,
 * where the camera and the props stand and what is left behind. The fixture wires a Host to the
 * controller as state listener and GUI callback; enter writes an XML file and starts it, play
 * steps the time until the mode ends. The host's callbacks become lines that tests compare, and
 * its hook lets a test leave or start a cut-scene from inside a callback. Lines and hook last for
 * the whole test, so loops that count lines clear them first.
 */
#include "EngineFixture.h"
#include "ModelFactory.h"
#include "TestSupport.h"

#include <OrvelEngine/scenario/CameraController.h>
#include <OrvelEngine/scenario/OvScenario.h>
#include <OrvelEngine/scenario/OvScenarioController.h>
#include <OrvelEngine/scenario/TimeLine.h>
#include <OrvelEngine/scene/OvScene.h>
#include <OrvelEngine/scene/group/OvGroup.h>

#include <rk/audio/OvAudioDevice.h>
#include <rk/os/MessageBox.h>
#include <rk/os/Text.h>
#include <rk/render/CBasaltEngine.h>
#include <rk/render/RkRender.h>

#include <OgreCamera.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace OrvelEngine;

// One step moves the time line by one frame at play speed 1. The float is rounded, so after many
// steps the sum may lie slightly off a frame's time.
constexpr float kFrame = 1.0f / 30.0f;

/// Records the host callbacks as lines of text; a hook may act from inside any of them.
class Host : public OvScenarioStateListener, public OvGUIActionCallback {
public:
    void beforeEnterScenario(OvScenarioController*) override { note("enter"); }
    void afterLoadXml(OvScenarioController*, bool hideNpc) override { note(hideNpc ? "loaded hide" : "loaded"); }
    void afterLeaveScenario(OvScenarioController*) override { note("left"); }
    void showScreenText(float x, float y, int showType, const char* text, float seconds) override {
        note("text " + std::string(text) + " " + Ogre::StringConverter::toString(x) + " " +
             Ogre::StringConverter::toString(y) + " " + std::to_string(showType) + " " +
             Ogre::StringConverter::toString(seconds));
    }
    // Fades go to a list of their own and do not run the hook, so tests can compare lines in full
    // without fades in between.
    void setScreenFade(int, float alpha) override { fades.push_back(alpha); }
    void onScenarioLeave() override { note("leave"); }
    void setScreenBackground(const char* file) override { note("background " + std::string(file)); }

    int count(const std::string& prefix) const {
        int n = 0;
        // rfind with start 0 can match only at the beginning of the line, and the comparison adds
        // 1 or 0.
        for (const std::string& line : lines)
            n += line.rfind(prefix, 0) == 0;
        return n;
    }

    std::vector<std::string> lines;
    std::vector<float> fades;
    std::function<void(const std::string&)> hook;

private:
    void note(const std::string& line) {
        // The line is stored before the hook runs, so callbacks set off by the hook land after it
        // and the list keeps the order in which the calls began.
        lines.push_back(line);
        if (hook)
            hook(line);
    }
};

/// A scene on a real window with the renderer, its camera and its cut-scene player wired to a recording host.
class ScenarioPlayTest : public rktest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // A fatal failure here skips the test body but not TearDown, which therefore has to cope
        // with an engine that did not start.
        ASSERT_TRUE(startEngine());
        rktest::makeMaterial("Test/Grey", Ogre::ColourValue(0.5f, 0.5f, 0.5f));
        const rktest::BoxSpec box{Ogre::Vector3(0, 1, 0), Ogre::Vector3(1, 1, 1), -1};
        rktest::writeModel(content.path() / "hut.mdl", {box}, "Test/Grey", "");
        Ogre::ResourceGroupManager::getSingleton().addResourceLocation(content.path().string(), "FileSystem",
                                                                       Ogre::RGN_DEFAULT);
        scene = std::make_unique<OvScene>("cut", "", host->getAudioDevice());
        camera = scene->createCamera("main", true);
        camera->setPosition(1, 2, 3);
        camera->lookAt(0, 0, -10);
        camera->setFOVy(Ogre::Degree(60));
        camera->setFarClipDistance(500.0f);
        render = std::make_unique<RkRender>(scene->getSceneMgr(), camera);
        controller = scene->getScenarioController();
        // The controller gets a plain pointer. recorder is declared after scene and would be
        // destroyed before it, so TearDown has to drop the scene while recorder still lives.
        controller->setScenarioStateListener(&recorder);
        controller->setGUIActionCallback(&recorder);
        // Messages are collected instead of presented. The lambda holds this, so TearDown puts the
        // previous presenter back before the fixture goes.
        previousPresenter = rk::os::setMessagePresenter([this](const rk::os::Message& m) { messages.push_back(m); });
    }
    void TearDown() override {
        rk::os::setMessagePresenter(previousPresenter);
        // The renderer's old-movie quad hangs in the scene's graph: it goes before the scene manager.
        if (CBasaltEngine* engine = CBasaltEngine::Instance())
            engine->_dropScene();
        scene.reset();
        render.reset();
        EngineFixture::TearDown();
    }

    /// Writes a scenario file where the resource groups find it.
    void write(const std::string& name, const std::string& xml) {
        content.write(name, xml);
        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.removeResourceLocation(content.path().string(), Ogre::RGN_DEFAULT);
        groups.addResourceLocation(content.path().string(), "FileSystem", Ogre::RGN_DEFAULT);
    }
    OvScenario* enter(const std::string& name, const std::string& xml) {
        write(name, xml);
        // Callers have to ask isScenarioMode(): a failed load still returns the current scenario,
        // and a hook may have left the mode on the way in.
        return controller->enterScenarioMode(name, camera);
    }
    /// Plays frames of 1/30 s; returns how many ran before the mode ended.
    int play(int frames) {
        for (int i = 0; i < frames; ++i) {
            // The mode is asked before a step, not after it. A cut-scene that ends in the last
            // step asked for still gives frames, so a smaller result proves the end but an equal
            // one does not disprove it.
            if (!controller->isScenarioMode())
                return i;
            controller->update(kFrame);
        }
        return frames;
    }
    static bool skyBoxShown() { return CBasaltEngine::Instance()->GetShowSkyBox(); }
    std::size_t nodeCount() const {
        std::size_t count = 0;
        std::function<void(Ogre::Node*)> walk = [&](Ogre::Node* node) {
            ++count;
            for (Ogre::Node* child : node->getChildren())
                walk(child);
        };
        walk(scene->getSceneMgr()->getRootSceneNode());
        return count;
    }

    rktest::ScratchDir content;
    std::unique_ptr<OvScene> scene;
    // The camera and the controller come from the scene and are not to be used after
    // scene.reset().
    Ogre::Camera* camera = nullptr;
    std::unique_ptr<RkRender> render;
    OvScenarioController* controller = nullptr;
    Host recorder;
    std::vector<rk::os::Message> messages;
    rk::os::MessagePresenter previousPresenter;
};

/// Two camera moves, 1 s and 2 s in, and the field of view.
const char* const kCameraScenario = R"(<Scenario CanEsc="0" HideNPC="1"><TimeLine FrameCount="200">
    <KeyFrame Val="0"><CameraFovy FovyTo="40"/></KeyFrame>
    <KeyFrame Val="30"><CameraMove MoveTo="0 5 0" ToDir="0 0 -1"/></KeyFrame>
    <KeyFrame Val="60"><CameraMove MoveTo="10 5 0" ToDir="0 0 -1"/></KeyFrame>
</TimeLine></Scenario>)";

TEST_F(ScenarioPlayTest, ACutSceneMovesTheCameraEndsAtItsLastKeyFrameAndGivesTheCameraBack) {
    const Ogre::Vector3 position = camera->getPosition();
    const Ogre::Quaternion orientation = camera->getOrientation();
    enter("camera.xml", kCameraScenario);
    ASSERT_TRUE(controller->isScenarioMode());
    EXPECT_FALSE(skyBoxShown());
    // Order on entering: the host hears of it, the background is cleared, then the file is read;
    // HideNPC="1" gives the "hide".
    EXPECT_EQ(recorder.lines[0], "enter");
    EXPECT_EQ(recorder.lines[1], "background ");
    EXPECT_EQ(recorder.lines[2], "loaded hide");

    play(15);
    // Half a second in, before the first move at frame 30, the camera already holds that move's
    // place instead of travelling there from its own.
    EXPECT_TRUE(camera->getPosition().positionEquals(Ogre::Vector3(0, 5, 0), 1e-3f));
    EXPECT_NEAR(camera->getFOVy().valueDegrees(), 40.0f, 1e-3f);
    play(30); // 1.5 s: the window's mean lags the plain blend by 0.05 s
    // The second move covers 10 units in the second from frame 30 to 60. At frame 45 a plain blend
    // stands at 5, and 0.05 s of lag takes off 0.5.
    EXPECT_NEAR(camera->getPosition().x, 4.5f, 0.05f);
    // The last key frame stands at frame 60: the cut-scene ends there, though FrameCount says 200.
    const int frames = play(100);
    // 45 steps are done. The 15th of this call reaches frame 60 and the one after passes it, which
    // ends the cut-scene; rounding may cost one step more.
    EXPECT_GE(frames, 16);
    EXPECT_LE(frames, 17);
    EXPECT_FALSE(controller->isScenarioMode());
    EXPECT_TRUE(skyBoxShown());
    EXPECT_EQ(recorder.lines.back(), "left");
    EXPECT_EQ(recorder.count("leave"), 1);
    EXPECT_TRUE(camera->getPosition().positionEquals(position));
    EXPECT_TRUE(camera->getOrientation().equals(orientation, Ogre::Degree(0.01f)));
    EXPECT_NEAR(camera->getFOVy().valueDegrees(), 60.0f, 1e-3f);
    EXPECT_EQ(recorder.fades.back(), 0.0f);
}

TEST_F(ScenarioPlayTest, TheCameraIsGivenBackOnceForEachCutScene) {
    // A camera of another scene outlives this scene's player.
    OvScene other("other", "", nullptr);
    Ogre::Camera* outside = other.createCamera("outside", false);
    outside->setPosition(1, 1, 1);
    write("camera.xml", kCameraScenario);
    for (int run = 0; run < 2; ++run) {
        controller->enterScenarioMode("camera.xml", outside);
        play(40);
        EXPECT_FALSE(outside->getPosition().positionEquals(Ogre::Vector3(1, 1, 1)));
        controller->leaveScenarioMode();
        EXPECT_TRUE(outside->getPosition().positionEquals(Ogre::Vector3(1, 1, 1))) << run;
    }
    // A cut-scene that does not start, or a camera only handed over, leaves the camera alone, then and later.
    controller->enterScenarioMode("absent.xml", outside);
    controller->setCurrCamera(outside);
    // The camera is moved after the controller last got it. Were an old pose still held for it,
    // destroying the scene could put the camera back to 1 1 1.
    outside->setPosition(7, 7, 7);
    // The scene goes early in this test, so the renderer lets go of it first, as in TearDown,
    // whose own scene.reset() then finds nothing left.
    CBasaltEngine::Instance()->_dropScene();
    scene.reset();
    EXPECT_TRUE(outside->getPosition().positionEquals(Ogre::Vector3(7, 7, 7)));
}

TEST_F(ScenarioPlayTest, TheCameraCutsAtABarrierInsteadOfTravelling) {
    enter("barrier.xml", R"(<Scenario CanEsc="0"><Arranges><CameraArrange Fovy="45"/></Arranges><TimeLine>
        <KeyFrame Val="30"><CameraMove MoveTo="0 5 0" ToDir="0 0 -1"/></KeyFrame>
        <KeyFrame Val="45" Barrier="true"/>
        <KeyFrame Val="60"><CameraMove MoveTo="10 5 0" ToDir="0 0 -1"/></KeyFrame>
        <KeyFrame Val="120"/>
    </TimeLine></Scenario>)");
    for (int frame = 1; frame < 90; ++frame) {
        controller->update(kFrame);
        const float x = camera->getPosition().x;
        ASSERT_TRUE(std::abs(x) < 1e-3f || std::abs(x - 10.0f) < 1e-3f) << "frame " << frame << " x " << x;
        // Frame 50 lies past the barrier and still shows the first place, and frame 62 shows the
        // second. The cut falls in between; its exact frame is left open.
        if (frame == 50) {
            EXPECT_NEAR(x, 0.0f, 1e-3f);
        }
        if (frame == 62) {
            EXPECT_NEAR(x, 10.0f, 1e-3f);
        }
    }
}

TEST_F(ScenarioPlayTest, ABlinkMoveCutsToItsPlaceForTheSpanBeforeIt) {
    enter("blink.xml", R"(<Scenario CanEsc="0"><TimeLine>
        <KeyFrame Val="30"><CameraMove MoveTo="0 5 0" ToDir="0 0 -1"/></KeyFrame>
        <KeyFrame Val="60"><CameraMove MoveTo="20 5 0" ToDir="0 0 -1" IsBlink="1"/></KeyFrame>
        <KeyFrame Val="90"/>
    </TimeLine></Scenario>)");
    play(10);
    EXPECT_NEAR(camera->getPosition().x, 0.0f, 1e-3f);
    // Goes to frame 36, just past the first move. A plain move would have covered about a fifth of
    // the 20 units; the blink move is already there, 24 frames before its own key frame.
    play(26);
    EXPECT_NEAR(camera->getPosition().x, 20.0f, 1e-3f);
}

TEST_F(ScenarioPlayTest, ABlinkStateWithoutACameraMoveOfItsOwnCutsNowhere) {
    enter("lateblink.xml", R"(<Scenario CanEsc="0"><TimeLine>
        <KeyFrame Val="30"><CameraMove MoveTo="0 5 0" ToDir="0 0 -1"/></KeyFrame>
        <KeyFrame Val="60"><CameraMove MoveTo="20 5 0" ToDir="0 0 -1"/></KeyFrame>
        <KeyFrame Val="120"/>
    </TimeLine></Scenario>)");
    // Added in code: no camera move stands at its index, so the camera travels as if it were not there.
    controller->getCurrScenario()->getCameraController()->addBlinkState(90, true);
    // Frame 75 lies after the last move at 60 and before the blink state at 90, so a cut to a
    // missing move would show in this span.
    play(75);
    EXPECT_TRUE(camera->getPosition().positionEquals(Ogre::Vector3(20, 5, 0), 1e-3f)) << camera->getPosition();
    EXPECT_TRUE(camera->getDirection().positionEquals(Ogre::Vector3(0, 0, -1), 1e-3f)) << camera->getDirection();
}

TEST_F(ScenarioPlayTest, WithoutAFieldOfViewTheCameraKeepsItsOwn) {
    enter("nofov.xml", R"(<Scenario CanEsc="0"><TimeLine>
        <KeyFrame Val="30"><CameraMove MoveTo="0 5 0" ToDir="0 0 -1"/><CameraFovy FovyTo="-5"/></KeyFrame>
    </TimeLine></Scenario>)");
    play(10);
    EXPECT_NEAR(camera->getFOVy().valueDegrees(), 60.0f, 1e-3f);
    EXPECT_TRUE(camera->getPosition().positionEquals(Ogre::Vector3(0, 5, 0), 1e-3f));
}

TEST_F(ScenarioPlayTest, TheScreenTrackFadesTipsAndChangesTheBackground) {
    // The time line runs 90 frames, so the escape tip is announced for 90 / 30 = 3 s; StayFrame 15
    // gives the other tip 0.5 s.
    enter("screen.xml", R"(<Scenario><Arranges><ScreenFadeArrage Alpha="0.25"/></Arranges><TimeLine FrameCount="90">
        <KeyFrame Val="0"><ScreenFade Alpha="1"/></KeyFrame>
        <KeyFrame Val="30"><ScreenFade Alpha="0"/><ScreenTip Text="tip" ScreenPos="0.5 0.25" StayFrame="15"/>
            <ScreenBgChange BgFile="sky.png"/></KeyFrame>
        <KeyFrame Val="45"><ScreenBgChange BgFile="0"/><OldMovie Visible="1"/></KeyFrame>
        <KeyFrame Val="60"><OldMovie Visible="0"/></KeyFrame>
    </TimeLine></Scenario>)");
    // The escape tip of a skippable cut-scene shows at once for the whole time line.
    EXPECT_EQ(recorder.count("text " + rk::os::toGbk("您可以按ESC键退出剧情~~~") + " 0.3 0.1 0 3"), 1);
    play(15);
    EXPECT_NEAR(recorder.fades.back(), 0.5f, 0.02f);
    play(20);
    EXPECT_EQ(recorder.count("text tip 0.5 0.25 0 0.5"), 1);
    EXPECT_EQ(recorder.count("background sky.png"), 1);
    // Up to frame 47: frame 45 turned the old-movie look on, and its BgFile "0" cleared the
    // background, which the host hears as an empty name.
    play(12);
    EXPECT_TRUE(CBasaltEngine::Instance()->GetOldMovie());
    EXPECT_EQ(recorder.lines.back(), "background ");
    play(18);
    EXPECT_FALSE(CBasaltEngine::Instance()->GetOldMovie());
    EXPECT_EQ(recorder.count("text tip"), 1);
    // Left while the old-movie look is on: the scene does not stay in it.
    controller->leaveScenarioMode();
    controller->update(kFrame);
    controller->enterScenarioMode("screen.xml", camera);
    play(50);
    ASSERT_TRUE(CBasaltEngine::Instance()->GetOldMovie());
    controller->leaveScenarioMode();
    EXPECT_FALSE(CBasaltEngine::Instance()->GetOldMovie());
}

TEST_F(ScenarioPlayTest, AFileThatIsMissingOrNoScenarioEndsTheModeAtOnce) {
    const Ogre::Vector3 position = camera->getPosition();
    // The host hears of the end while the mode is still on; it is off when the call returns.
    std::vector<bool> modeWhenLeft;
    recorder.hook = [&](const std::string& line) {
        if (line == "left")
            modeWhenLeft.push_back(controller->isScenarioMode());
    };
    for (const std::string name : {"absent.xml", "foreign.xml"}) {
        write("foreign.xml", "<NotAScenario/>");
        recorder.lines.clear();
        modeWhenLeft.clear();
        EXPECT_EQ(controller->enterScenarioMode(name, camera), controller->getCurrScenario());
        EXPECT_FALSE(controller->isScenarioMode()) << name;
        EXPECT_TRUE(skyBoxShown()) << name;
        EXPECT_EQ(recorder.lines, (std::vector<std::string>{"enter", "background ", "left"})) << name;
        EXPECT_EQ(modeWhenLeft, (std::vector<bool>{true})) << name;
        EXPECT_TRUE(camera->getPosition().positionEquals(position));
    }
}

TEST_F(ScenarioPlayTest, PlayingWhatTheScenarioHoldsTakesTheCameraBeforeTheHostHearsOfIt) {
    // A cut-scene built in code: one camera move, a second in.
    OvScenario* scenario = controller->getCurrScenario();
    KeyFrame* keyFrame = scenario->getTimeLine()->addKeyFrame(30);
    auto* move = static_cast<CameraMoveKeyFrameNode*>(keyFrame->addKeyFrameNode(NT_CAMERA_MOVE));
    move->setMoveToPos(Ogre::Vector3(0, 5, 0));
    move->setDestDir(Ogre::Vector3(0, 0, -1));
    // Taken before the hook moves the camera to 50 50 50. The last comparison holds only if the
    // controller saved the pose before calling the host.
    const Ogre::Vector3 before = camera->getPosition();
    bool takenWhenHeard = false;
    bool skyHiddenWhenHeard = false;
    recorder.hook = [&](const std::string& line) {
        if (line != "enter")
            return;
        // The host moves its camera as it hears of the cut-scene; the camera is given back as it was before.
        takenWhenHeard = scenario->getCameraController()->getControlledCamera() == camera;
        skyHiddenWhenHeard = !skyBoxShown() && controller->isScenarioMode();
        camera->setPosition(50, 50, 50);
    };
    EXPECT_EQ(controller->enterScenarioMode(camera), scenario);
    EXPECT_TRUE(takenWhenHeard);
    EXPECT_TRUE(skyHiddenWhenHeard);
    ASSERT_TRUE(controller->isScenarioMode());
    // Heard, background cleared, then the action began (its screen reset clears the background again); no load.
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"enter", "background ", "background "}));
    // The action's seek to time 0 placed the camera: before the first move it holds that move's place.
    EXPECT_TRUE(camera->getPosition().positionEquals(Ogre::Vector3(0, 5, 0), 1e-3f)) << camera->getPosition();
    EXPECT_LT(play(60), 60);
    EXPECT_EQ(recorder.lines.back(), "left");
    EXPECT_TRUE(camera->getPosition().positionEquals(before)) << camera->getPosition();
    EXPECT_TRUE(skyBoxShown());
}

TEST_F(ScenarioPlayTest, TheHostMayLeaveFromInsideAPlayStep) {
    // Each callback the host leaves from ends the step right after it: what the step had still to do is not done.
    const struct {
        // Start of the line at which the host leaves; a text line goes on with place, type and
        // time, so it is compared by prefix.
        const char* line;
        // Screen texts heard by then. Frame 3 holds two tips: leaving from the first keeps the
        // second from showing, which gives 1. The background change comes at frame 2, ahead of
        // both, which gives 0, although it stands later in the file.
        int texts;
    } cases[] = {{"text first", 1}, {"background hills.png", 0}};
    for (const auto& leaveAt : cases) {
        recorder.lines.clear();
        recorder.hook = [&](const std::string& line) {
            if (line.rfind(leaveAt.line, 0) == 0)
                controller->leaveScenarioMode();
        };
        enter("leave.xml", R"(<Scenario CanEsc="0"><TimeLine>
            <KeyFrame Val="3"><ScreenTip Text="first"/></KeyFrame>
            <KeyFrame Val="3"><ScreenTip Text="second"/></KeyFrame>
            <KeyFrame Val="2"><ScreenBgChange BgFile="hills.png"/></KeyFrame>
            <KeyFrame Val="30"><StagePropVisible PropId="1" Visible="1"/></KeyFrame>
        </TimeLine><StageProps><StageProp Id="1" ResName="hut.grp"/></StageProps></Scenario>)");
        // Counted while the prop is loaded, so the smaller count after leaving shows that the
        // prop's nodes went with it. Neither hook line occurs during entering, so the mode is
        // still on here.
        const std::size_t nodesDuring = nodeCount();
        play(5);
        EXPECT_FALSE(controller->isScenarioMode()) << leaveAt.line;
        EXPECT_EQ(recorder.count("text"), leaveAt.texts) << leaveAt.line;
        EXPECT_EQ(recorder.count("left"), 1) << leaveAt.line;
        EXPECT_LT(nodeCount(), nodesDuring) << leaveAt.line;
        EXPECT_EQ(controller->getCurrScenario()->getStageProp(1), nullptr) << leaveAt.line;
    }
}

TEST_F(ScenarioPlayTest, TheHostMayLeaveWhileEntering) {
    // HideNPC="0" in the file makes the line a bare "loaded"; "loaded hide" would not match the
    // hook's ==.
    for (const std::string leaveAt : {"loaded", "enter"}) {
        recorder.lines.clear();
        recorder.hook = [&](const std::string& line) {
            if (line == leaveAt)
                controller->leaveScenarioMode();
        };
        enter("early.xml", R"(<Scenario CanEsc="0" HideNPC="0"><TimeLine><KeyFrame Val="30"/></TimeLine></Scenario>)");
        EXPECT_FALSE(controller->isScenarioMode()) << leaveAt;
        EXPECT_TRUE(skyBoxShown()) << leaveAt;
        EXPECT_EQ(recorder.count("left"), 1) << leaveAt;
        // Left on hearing of the cut-scene, the file is not even read.
        EXPECT_EQ(recorder.count("loaded"), leaveAt == "loaded" ? 1 : 0) << leaveAt;
    }
}

TEST_F(ScenarioPlayTest, EachCutSceneStartsAtTimeZero) {
    const std::string xml = R"(<Scenario CanEsc="0"><TimeLine><KeyFrame Val="15"/></TimeLine></Scenario>)";
    write("short.xml", xml);
    // The host chains a second cut-scene from the end of the first, with no update outside the mode between.
    int entered = 0;
    recorder.hook = [&](const std::string& line) {
        // entered counts the ends: && reaches the increment only for "left". Just the first end
        // starts another cut-scene, or the chain would go on for good.
        if (line == "left" && entered++ == 0)
            controller->enterScenarioMode("short.xml", camera);
    };
    controller->enterScenarioMode("short.xml", camera);
    // The 16th step passes frame 15 and ends the first cut-scene. The hook starts the second
    // inside that step, so the mode is on again and play counts all 16.
    EXPECT_EQ(play(16), 16);
    ASSERT_EQ(entered, 1);
    ASSERT_TRUE(controller->isScenarioMode());
    // Had the second taken over the first one's time, it would end at once; instead it still runs
    // after 15 steps of its own.
    EXPECT_EQ(play(15), 15);
    EXPECT_TRUE(controller->isScenarioMode());
    EXPECT_LT(play(5), 5);
}

TEST_F(ScenarioPlayTest, PlaySpeedZeroFreezesWithoutLeaving) {
    enter("freeze.xml", R"(<Scenario CanEsc="0"><TimeLine><KeyFrame Val="10"/></TimeLine></Scenario>)");
    controller->setPlaySpeed(0.0f);
    EXPECT_EQ(play(100), 100);
    controller->setPlaySpeed(1.0f);
    EXPECT_LT(play(100), 100);
}

TEST_F(ScenarioPlayTest, HugeAndBrokenFrameTimesEndTheCutSceneInOneStep) {
    for (const float frameTime : {1e30f, std::numeric_limits<float>::quiet_NaN(), -1e30f}) {
        // The last key frame stands at 100000, over 3333 s in, so ordinary steps would not get
        // there.
        enter("long.xml", R"(<Scenario CanEsc="0"><TimeLine><KeyFrame Val="30"><ScreenTip Text="a"/></KeyFrame>
            <KeyFrame Val="100000"/></TimeLine></Scenario>)");
        controller->update(frameTime);
        controller->update(frameTime);
        // Not a number is ignored and the cut-scene goes on; 1e30 ends it. For -1e30 the test asks
        // only that update returns.
        if (std::isnan(frameTime)) {
            EXPECT_TRUE(controller->isScenarioMode());
        } else if (frameTime > 0) {
            EXPECT_FALSE(controller->isScenarioMode());
        }
        controller->leaveScenarioMode();
        controller->update(kFrame);
    }
}

TEST_F(ScenarioPlayTest, NumbersFromTheHostThatAreNotFiniteChangeNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    OvScenario* scenario = enter("host.xml", kCameraScenario);
    CameraController* track = scenario->getCameraController();
    // The one call with finite values throughout. The four after it each spoil one argument; they
    // also give another position, so even a partly accepted call would show.
    track->initializeCamera(Ogre::Vector3(1, 2, 3), Ogre::Vector3(0, 0, -1), 0.0f, 45.0f);
    track->initializeCamera(Ogre::Vector3(nan, 0, 0), Ogre::Vector3(0, 0, -1), 0.0f, 45.0f);
    track->initializeCamera(Ogre::Vector3(0, 0, 0), Ogre::Vector3(inf, 0, 0), 0.0f, 45.0f);
    track->initializeCamera(Ogre::Vector3(0, 0, 0), Ogre::Vector3(0, 0, -1), nan, 45.0f);
    track->initializeCamera(Ogre::Vector3(0, 0, 0), Ogre::Vector3(0, 0, -1), 0.0f, inf);
    Ogre::Vector3 position;
    Ogre::Vector3 direction;
    Ogre::Vector3 roll;
    float fovy = 0.0f;
    track->getInitializeCameraData(position, direction, roll, fovy);
    EXPECT_EQ(position, Ogre::Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(fovy, 45.0f);
    track->addPosState(120, Ogre::Vector3(inf, 0, 0));
    track->addFovyState(120, nan);
    controller->setPlaySpeed(nan);
    EXPECT_FLOAT_EQ(controller->getPlaySpeed(), 1.0f);
    play(40);
    const Ogre::Vector3 at = camera->getPosition();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z)) << at;
    for (const float t : {nan, inf, -inf}) {
        scenario->setTimePosition(t, /*clamp=*/false);
        track->updateTimePosition(0.0f, t, false);
        controller->update(t);
        // Compared exactly, as a refused time is to change nothing at all. Infinity is refused
        // here, while the large but finite 1e30 ends a cut-scene in the test above.
        EXPECT_EQ(camera->getPosition(), at) << t;
        EXPECT_NEAR(camera->getFOVy().valueDegrees(), 40.0f, 1e-3f) << t;
    }
    EXPECT_TRUE(controller->isScenarioMode());
}

TEST_F(ScenarioPlayTest, StagePropsAppearMoveAndGoWithTheCutScene) {
    const std::size_t nodesBefore = nodeCount();
    const int groupsBefore = scene->getNumObjs(SceneObjType::Group);
    // Of four StageProp elements one prop is made: the repeated id 1, the id 0 and the entry
    // without ResName add nothing.
    OvScenario* scenario = enter("props.xml", R"(<Scenario CanEsc="0">
        <StageProps><StageProp Id="1" ResName="hut.grp"/><StageProp Id="1" ResName="hut.grp"/>
            <StageProp Id="0" ResName="hut.grp"/><StageProp Id="3"/></StageProps>
        <Arranges><StagePropArrange Id="1" Pos="1 0 1" Scale="2"/></Arranges>
        <TimeLine>
            <KeyFrame Val="30"><StagePropVisible PropId="1" Visible="1"/><StagePropMove PropId="1" MoveTo="5 0 5"/>
            </KeyFrame>
            <KeyFrame Val="60"><StagePropMove PropId="1" MoveTo="9 0 9"/></KeyFrame>
        </TimeLine></Scenario>)");
    EXPECT_EQ(scenario->getStageProp(0), nullptr);
    EXPECT_EQ(scenario->getStageProp(3), nullptr);
    StagePropDescInst* prop = scenario->getStageProp(1);
    ASSERT_NE(prop, nullptr);
    // The file says hut.grp, the prop ends up with hut.mdl, the one model the fixture writes.
    EXPECT_EQ(prop->desc.ResName, "hut.mdl");
    EXPECT_EQ(scene->getNumObjs(SceneObjType::Group), groupsBefore + 1);
    Ogre::SceneNode* node = prop->group->getSceneNode();
    EXPECT_FALSE(prop->group->isVisible());
    EXPECT_TRUE(node->getPosition().positionEquals(Ogre::Vector3(1, 0, 1)));
    EXPECT_TRUE(node->getScale().positionEquals(Ogre::Vector3(2, 2, 2)));
    play(15);
    EXPECT_FALSE(prop->group->isVisible());
    // Props travel from their arranged place toward the first move: halfway to frame 30, 1 + (5 -
    // 1) / 2 = 3. The camera, by contrast, waits at its first move's place.
    EXPECT_TRUE(node->getPosition().positionEquals(Ogre::Vector3(3, 0, 3), 1e-3f));
    play(30);
    EXPECT_TRUE(prop->group->isVisible());
    EXPECT_TRUE(node->getPosition().positionEquals(Ogre::Vector3(7, 0, 7), 1e-3f));
    play(100);
    EXPECT_FALSE(controller->isScenarioMode());
    // The scenario outlives its props: from here on prop and node point to what is gone.
    EXPECT_EQ(scenario->getStageProp(1), nullptr);
    EXPECT_EQ(scene->getNumObjs(SceneObjType::Group), groupsBefore);
    EXPECT_EQ(nodeCount(), nodesBefore);
}

TEST_F(ScenarioPlayTest, LeavingAtAnyFrameRestoresTheCameraAndTheScene) {
    const std::size_t nodesBefore = nodeCount();
    const Ogre::Vector3 position = camera->getPosition();
    write("any.xml", R"(<Scenario><Arranges><CameraArrange Pos="3 3 3" Dir="1 0 0" Fovy="30"/></Arranges>
        <StageProps><StageProp Id="4" ResName="hut.mdl"/></StageProps><TimeLine>
        <KeyFrame Val="20"><StagePropVisible PropId="4" Visible="1"/><CameraMove MoveTo="0 9 0" ToDir="0 0 1"/>
            <ScreenFade Alpha="1"/></KeyFrame>
        <KeyFrame Val="40"/></TimeLine></Scenario>)");
    // Leaves after 0, 4, 8 up to 44 steps. Run 0 leaves right after entering; run 11 goes past the
    // last key frame at 40, so there leaving comes after the mode has ended by itself.
    for (int run = 0; run < 12; ++run) {
        controller->enterScenarioMode("any.xml", camera);
        play(run * 4);
        controller->leaveScenarioMode();
        EXPECT_EQ(nodeCount(), nodesBefore) << run;
        EXPECT_TRUE(camera->getPosition().positionEquals(position)) << run;
        EXPECT_NEAR(camera->getFOVy().valueDegrees(), 60.0f, 1e-3f) << run;
    }
}

/// A mono 16-bit WAV of a square tone.
void writeWave(const std::filesystem::path& file, double seconds) {
    const std::uint32_t rate = 22050;
    const std::uint32_t samples = static_cast<std::uint32_t>(seconds * rate);
    std::ofstream out(file, std::ios::binary);
    // Writes the bytes in memory order. WAV wants the low byte first, so this holds on
    // little-endian machines.
    const auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The size counts what follows it: 4 bytes for WAVE, 24 for the format chunk, 8 for the data
    // chunk's head and 2 per sample. 5 s make 110250 samples and 36 + 220500 = 220536.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out.write("data", 4);
    u32(samples * 2);
    // The sign flips every 25 samples, so one wave takes 50 and the tone is 22050 / 50 = 441 Hz.
    for (std::uint32_t i = 0; i < samples; ++i)
        u16((i / 25) % 2 ? 8000 : static_cast<std::uint16_t>(-8000));
}

TEST_F(ScenarioPlayTest, SoundActionsStartAndStopSoundsOnTheirFrames) {
    ASSERT_TRUE(host->getAudioDevice()->initializeOffline(8, false, 22050));
    const std::string bell = (content.path() / "bell.wav").string();
    writeWave(bell, 5.0);
    // The raw string is closed and reopened around bell to splice in the full path, the same
    // string the audio device is asked for.
    enter("sound.xml", R"(<Scenario CanEsc="0"><TimeLine>
        <KeyFrame Val="10"><SndAction WaveFileName=")" +
                           bell + R"(" Pos="1 0 1" MinAD="1" MaxAD="30" Loop="1"/>
        </KeyFrame>
        <KeyFrame Val="20"><SndAction WaveFileName=")" +
                           bell + R"(" Stop="1"/></KeyFrame>
        <KeyFrame Val="30"/></TimeLine></Scenario>)");
    OvAudioDevice* audio = host->getAudioDevice();
    // -1 stands for no sound under this file: entering alone starts none.
    EXPECT_EQ(audio->getIdFromStrFile(bell), -1);
    play(12);
    const int playing = audio->getIdFromStrFile(bell);
    ASSERT_NE(playing, -1);
    EXPECT_TRUE(audio->IsActive(playing));
    // Goes to frame 22, past the stop at 20. The wave lasts 5 s and loops, so it did not run out
    // by itself.
    play(10);
    EXPECT_FALSE(audio->IsActive(playing));
    EXPECT_EQ(audio->getIdFromStrFile(bell), -1);
}

TEST_F(ScenarioPlayTest, InScenarioModeTheSceneLeavesTheDefaultCameraToTheCutScene) {
    // Unlike the camera's 60, so a scene that still drove the camera would pull it away in the
    // calls below.
    scene->setDefaultCameraTargetFovy(90.0f);
    enter("fovy.xml", R"(<Scenario CanEsc="0"><TimeLine><KeyFrame Val="30"/></TimeLine></Scenario>)");
    scene->updateDefaultCameraFovy(1.0f);
    scene->resetDefaultCameraFovy();
    EXPECT_NEAR(camera->getFOVy().valueDegrees(), 60.0f, 1e-3f);
    controller->leaveScenarioMode();
    scene->updateDefaultCameraFovy(1.0f);
    EXPECT_NEAR(camera->getFOVy().valueDegrees(), scene->getDefaultCameraFovy(), 1e-3f);
}

} // namespace
