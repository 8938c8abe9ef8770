#pragma once
// The one fixture that starts the engine: a host application on a small window of the test's own.

#include "HostWindow.h"
#include "TestSupport.h"

#include <OrvelEngine/shell/OvApplication.h>
#include <OrvelEngine/shell/OvInputDevice.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rktest {

/// Writes an Ogre plug-in list naming the GL render system, particles and the PNG codec of the installed Ogre.
void writePluginList(const std::filesystem::path& file);

/// Runs a shell command (xdotool, for input) and returns its exit status.
int runCommand(const std::string& command);

/// A host application for tests. Each frame it reads its window's events (a resize resizes the render window,
/// a close request quits) and captures the input; it records what reaches it.
class TestHost : public OrvelEngine::OvApplication {
public:
    /// `window` is borrowed and may be null.
    explicit TestHost(HostWindow* window) : m_window(window) {}

    /// Runs the frame loop for at most `frames` frames, or until `done` holds after a frame. Returns the frames run.
    int runFrames(int frames, std::function<bool()> done = {});

    /// Passed to the input device's capture each frame.
    bool holdMouseButtons = false;

    std::vector<OIS::KeyCode> keysPressed;
    std::vector<OIS::MouseButtonID> buttonsPressed;
    std::vector<OIS::MouseButtonID> buttonsReleased;
    int mouseMoves = 0;
    std::vector<std::pair<unsigned int, unsigned int>> resizes;
    int resourceHookCalls = 0;
    std::vector<OrvelEngine::String> resourceFiles;
    int initializedCalls = 0;

    bool onFrameStarted(float) override;
    bool onFrameEnded(float) override;
    void onWindowResized(unsigned int width, unsigned int height, unsigned int colourDepth, int left, int top) override;
    bool keyPressed(const OIS::KeyEvent& event) override;
    bool mouseMoved(const OIS::MouseEvent& event) override;
    bool mousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID id) override;
    bool mouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID id) override;
    void setupResources(const OrvelEngine::String& resourceFile) override;
    void onInitializeResourceLocation() override { ++resourceHookCalls; }
    bool onInitialized() override { return ++initializedCalls, true; }

private:
    HostWindow* m_window;
    int m_framesLeft = 0;
    std::function<bool()> m_done;
};

/// A square window with a started TestHost on it and the scene defaults added, for programs without a test fixture
/// (the benchmarks). Writes "plugins.cfg" into the working folder first; the host goes before its window.
struct StartedHost {
    StartedHost(int side, const char* title);
    std::unique_ptr<HostWindow> window;
    std::unique_ptr<TestHost> host;
};

/// Writes "plugins.cfg" into the working folder; startEngine() then makes a host window and a TestHost on it.
class EngineFixture : public ::testing::Test {
protected:
    static constexpr int kWindowWidth = 320;
    static constexpr int kWindowHeight = 240;

    void SetUp() override;
    void TearDown() override;

    /// Initialises the host with `resourceFile` (empty: the hook); false when initialize failed.
    bool startEngine(const OrvelEngine::String& resourceFile = "");
    /// The host window's X11 id as text, for xdotool.
    std::string hostWindowId() const { return std::to_string(window->handle()); }
    std::string renderWindowId() const;

    std::unique_ptr<HostWindow> window;
    std::unique_ptr<TestHost> host;
    OrvelEngine::OvRenderDevice::DisplayMode mode{kWindowWidth, kWindowHeight, 32, false, 60, 0};
};

} // namespace rktest
