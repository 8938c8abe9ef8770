#include "EngineFixture.h"

#include <OrvelEngine/launcher/OvMiniResDependceManager.h>
#include <OrvelEngine/shell/OvRenderDevice.h>

#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

using rktest::EngineFixture;
using rktest::runCommand;

// Input and resizes arrive through the window system; the loop runs until they do, within a bound.
constexpr int kFramesForEvents = 300;

template <class T>
bool contains(const std::vector<T>& values, T value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

TEST_F(EngineFixture, StartsRunsAndStopsTwiceInOneProcess) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(startEngine());
        EXPECT_EQ(host->initializedCalls, 1);
        EXPECT_EQ(host->getRenderDevice()->getEventHandler(), host.get());
        EXPECT_EQ(OrvelEngine::OvRenderDevice::getSingletonPtr(), host->getRenderDevice());
        EXPECT_EQ(OrvelEngine::OvMiniResDependceManager::getSingletonPtr(), host->getMaterialMappingMgr());
        EXPECT_NE(host->getMaterialMappingMgr(), nullptr);
        EXPECT_EQ(mode.width, kWindowWidth);
        EXPECT_EQ(mode.height, kWindowHeight);
        EXPECT_EQ(host->runFrames(3), 3);
        TearDown();
        EXPECT_EQ(OrvelEngine::OvRenderDevice::getSingletonPtr(), nullptr);
        EXPECT_EQ(OrvelEngine::OvMiniResDependceManager::getSingletonPtr(), nullptr);
    }
}

TEST_F(EngineFixture, ResourceLocationsComeFromTheFileOrTheHook) {
    ASSERT_TRUE(startEngine());
    EXPECT_EQ(host->resourceHookCalls, 1);
    EXPECT_TRUE(host->resourceFiles.empty());
    TearDown();

    std::ofstream("resources.cfg") << "[General]\n";
    ASSERT_TRUE(startEngine("resources.cfg"));
    EXPECT_EQ(host->resourceHookCalls, 0);
    EXPECT_EQ(host->resourceFiles, std::vector<OrvelEngine::String>{"resources.cfg"});
}

TEST_F(EngineFixture, FailingRenderDeviceStopsStartUpAndTearsDownCleanly) {
    std::ofstream("plugins.cfg") << "PluginFolder=" << RK_OGRE_PLUGIN_DIR << "\n";
    EXPECT_FALSE(startEngine());
    EXPECT_EQ(host->initializedCalls, 0);
    EXPECT_EQ(host->getRenderDevice()->getRenderWindow(), nullptr);
    EXPECT_EQ(host->getInputDevice()->getInputMgr(), nullptr);
    host.reset();
    EXPECT_EQ(OrvelEngine::OvRenderDevice::getSingletonPtr(), nullptr);
}

TEST_F(EngineFixture, KeyAndClickReachTheHost) {
    ASSERT_TRUE(startEngine());
    {
        OrvelEngine::OvInputDevice* input = host->getInputDevice();
        ASSERT_NE(input->getKeyboard(), nullptr);
        ASSERT_NE(input->getMouse(), nullptr);
        EXPECT_EQ(input->getListener(), host.get());
        EXPECT_EQ(input->getMouse()->getMouseState().width, kWindowWidth);
        EXPECT_EQ(input->getJoyStick(-1), nullptr);
        EXPECT_EQ(input->getJoyStick(OrvelEngine::OvInputDevice::kMaxJoySticks), nullptr);
    }
    host->runFrames(2);
    ASSERT_EQ(runCommand("xdotool mousemove --sync --window " + renderWindowId() + " 40 30 key a click 1"), 0);
    host->runFrames(kFramesForEvents, [&] { return !host->keysPressed.empty() && !host->buttonsReleased.empty(); });
    EXPECT_TRUE(contains(host->keysPressed, OIS::KC_A));
    EXPECT_TRUE(contains(host->buttonsPressed, OIS::MB_Left));
    EXPECT_TRUE(contains(host->buttonsReleased, OIS::MB_Left));
    EXPECT_GT(host->mouseMoves, 0);
    EXPECT_FALSE(host->getInputDevice()->getMouse()->getMouseState().buttonDown(OIS::MB_Left));
}

TEST_F(EngineFixture, HeldCaptureReportsMovementButNotButtons) {
    ASSERT_TRUE(startEngine());
    host->runFrames(2);
    const OIS::MouseState& state = host->getInputDevice()->getMouse()->getMouseState();

    host->holdMouseButtons = true;
    const int startX = state.X.abs;
    ASSERT_EQ(runCommand("xdotool mousemove --sync --window " + renderWindowId() + " 50 60 mousedown 1"), 0);
    host->runFrames(kFramesForEvents, [&] { return state.X.abs != startX; });
    host->runFrames(3);
    EXPECT_NE(state.X.abs, startX);
    EXPECT_TRUE(host->buttonsPressed.empty());
    EXPECT_FALSE(state.buttonDown(OIS::MB_Left));

    host->holdMouseButtons = false;
    host->runFrames(1);
    EXPECT_EQ(host->buttonsPressed, std::vector<OIS::MouseButtonID>{OIS::MB_Left});
    EXPECT_TRUE(state.buttonDown(OIS::MB_Left));

    ASSERT_EQ(runCommand("xdotool mouseup 1"), 0);
    host->runFrames(kFramesForEvents, [&] { return !host->buttonsReleased.empty(); });
    EXPECT_EQ(host->buttonsReleased, std::vector<OIS::MouseButtonID>{OIS::MB_Left});
    EXPECT_FALSE(state.buttonDown(OIS::MB_Left));
    EXPECT_EQ(host->buttonsPressed.size(), 1u);
}

TEST_F(EngineFixture, HostWindowResizeReachesTheHostAndTheMouse) {
    ASSERT_TRUE(startEngine());
    host->runFrames(2);
    ASSERT_EQ(runCommand("xdotool windowsize --sync " + hostWindowId() + " 400 300"), 0);
    const std::pair<unsigned int, unsigned int> resized{400, 300};
    host->runFrames(kFramesForEvents, [&] { return contains(host->resizes, resized); });
    EXPECT_TRUE(contains(host->resizes, resized));
    const OIS::MouseState& state = host->getInputDevice()->getMouse()->getMouseState();
    EXPECT_EQ(state.width, 400);
    EXPECT_EQ(state.height, 300);
    EXPECT_EQ(host->getRenderDevice()->getRenderWindow()->getWidth(), 400u);
}

TEST_F(EngineFixture, InputDeviceWithoutWindowStaysEmpty) {
    OrvelEngine::OvInputDevice input;
    EXPECT_FALSE(input.initialize(0, false, false, true));
    input.capture(false);
    input.setEventListener(nullptr);
    input.finalize();
    input.finalize();
    EXPECT_EQ(input.getInputMgr(), nullptr);
    EXPECT_EQ(input.getNumJoySticks(), 0);
}

} // namespace
