// Real input and window changes sent through the window system. These tests run alone: another test's
// window could take the keyboard focus while the keys are on their way.
#include "EngineFixture.h"

#include <OrvelEngine/shell/OvRenderDevice.h>

#include <OgreRenderWindow.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using rktest::EngineFixture;
using rktest::runCommand;

// Input and resizes arrive through the window system; the loop runs until they do, within a bound.
constexpr int kFramesForEvents = 300;

// `T` is deduced from both arguments, so the value must have exactly the element type; a pair of
// ints would not match `resizes`.
template <class T>
bool contains(const std::vector<T>& values, T value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

TEST_F(EngineFixture, KeyAndClickReachTheHost) {
    ASSERT_TRUE(startEngine());
    {
        OrvelEngine::OvInputDevice* input = host->getInputDevice();
        ASSERT_NE(input->getKeyboard(), nullptr);
        ASSERT_NE(input->getMouse(), nullptr);
        EXPECT_EQ(input->getListener(), host.get());
        EXPECT_EQ(input->getMouse()->getMouseState().width, kWindowWidth);
        // Indexes just outside the range on either side give null instead of a device.
        EXPECT_EQ(input->getJoyStick(-1), nullptr);
        EXPECT_EQ(input->getJoyStick(OrvelEngine::OvInputDevice::kMaxJoySticks), nullptr);
    }
    host->runFrames(2);
    // One command moves, types and clicks; `--sync` waits for the pointer to move before the key
    // is sent.
    ASSERT_EQ(runCommand("xdotool mousemove --sync --window " + renderWindowId() + " 40 30 key a click 1"), 0);
    // The release is the last event sent, so waiting for it and the key covers the press and the
    // move too.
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
    // A reference to the live state: later reads see what the frames have changed.
    const OIS::MouseState& state = host->getInputDevice()->getMouse()->getMouseState();

    host->holdMouseButtons = true;
    const int startX = state.X.abs;
    ASSERT_EQ(runCommand("xdotool mousemove --sync --window " + renderWindowId() + " 50 60 mousedown 1"), 0);
    host->runFrames(kFramesForEvents, [&] { return state.X.abs != startX; });
    // The button goes down after the move, so a few more frames give its event time to arrive and
    // be held back.
    host->runFrames(3);
    EXPECT_NE(state.X.abs, startX);
    EXPECT_TRUE(host->buttonsPressed.empty());
    EXPECT_FALSE(state.buttonDown(OIS::MB_Left));

    host->holdMouseButtons = false;
    // The held press must come out in the first capture that is no longer held.
    host->runFrames(1);
    EXPECT_EQ(host->buttonsPressed, std::vector<OIS::MouseButtonID>{OIS::MB_Left});
    EXPECT_TRUE(state.buttonDown(OIS::MB_Left));

    ASSERT_EQ(runCommand("xdotool mouseup 1"), 0);
    host->runFrames(kFramesForEvents, [&] { return !host->buttonsReleased.empty(); });
    EXPECT_EQ(host->buttonsReleased, std::vector<OIS::MouseButtonID>{OIS::MB_Left});
    EXPECT_FALSE(state.buttonDown(OIS::MB_Left));
    // Still one: the held press was not reported a second time.
    EXPECT_EQ(host->buttonsPressed.size(), 1u);
}

// The size travels from the host window's events through `TestHost::onFrameStarted` to the render
// window, and must also show in the host's callback and the mouse area.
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

} // namespace
