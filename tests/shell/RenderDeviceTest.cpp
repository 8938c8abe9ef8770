/*
 * Checks the render device from two sides. The first test feeds hand-made option lists to
 * `readDisplayMode` and needs no device; the others start real devices, with GL or without a
 * render system, and look at the window, the log, the singleton and the end of the frame loop. In
 * the loop test `Recorder` is the event handler, counting frames and letting the test decide at a
 * frame's end whether to go on. The plugin list and the log have relative paths, so the current
 * folder is state that these tests share.
 */
#include <OrvelEngine/shell/OvRenderDevice.h>

#include "EngineFixture.h"

#include <OgreLogManager.h>
#include <OgreRenderSystem.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreViewport.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using OrvelEngine::OvRenderDevice;
using DisplayMode = OvRenderDevice::DisplayMode;

namespace {

Ogre::ConfigOption option(const char* name, const char* value, Ogre::StringVector offered = {}) {
    Ogre::ConfigOption result;
    result.name = name;
    result.currentValue = value;
    result.possibleValues = std::move(offered);
    result.immutable = false;
    return result;
}

// One option as a render system would report it, with the mode and window parameters that reading
// it must give when starting from the common `start` mode.
struct ReadBackCase {
    const char* what;
    Ogre::ConfigOption option;
    DisplayMode expected;
    Ogre::NameValuePairList params;
};

TEST(DisplayModeReadBack, FollowsTheOptionsTheRenderSystemLists) {
    const Ogre::StringVector levels = {"None", "Level 2", "Level 4", "NonMaskable 4"};
    const DisplayMode start(800, 600, 16, false, 75, 2);
    // Copies `start` and changes just the named fields, so each case also proves that the
    // remaining fields are left alone.
    auto with = [&](auto change) {
        DisplayMode mode = start;
        change(mode);
        return mode;
    };
    // Anti-aliasing values set both the level and the window parameters: Level 4 gives FSAA 4 and
    // quality 0, while NonMaskable 4 gives level 3, passed as FSAA 1 and quality 3. When the list
    // offers a single value, the level is 0 even though that value says Level 4. Another kind,
    // Quincunx 8, still yields its number but no parameters. VSync and NVPerfHUD reach the
    // parameters alone, and the unlisted option changes nothing.
    const ReadBackCase cases[] = {
        {"level",
         option("Anti aliasing", "Level 4", levels),
         with([](DisplayMode& m) { m.antiAliasLevel = 4; }),
         {{"FSAA", "4"}, {"FSAAQuality", "0"}}},
        {"non-maskable",
         option("Anti aliasing", "NonMaskable 4", levels),
         with([](DisplayMode& m) { m.antiAliasLevel = 3; }),
         {{"FSAA", "1"}, {"FSAAQuality", "3"}}},
        {"none",
         option("Anti aliasing", "None", levels),
         with([](DisplayMode& m) { m.antiAliasLevel = 0; }),
         {{"FSAA", "0"}, {"FSAAQuality", "0"}}},
        {"single offer",
         option("Anti aliasing", "Level 4", {"Level 4"}),
         with([](DisplayMode& m) { m.antiAliasLevel = 0; }),
         {{"FSAA", "0"}, {"FSAAQuality", "0"}}},
        {"other kind",
         option("Anti aliasing", "Quincunx 8", levels),
         with([](DisplayMode& m) { m.antiAliasLevel = 8; }),
         {}},
        {"gl samples",
         option("FSAA", "4", {"0", "4"}),
         with([](DisplayMode& m) { m.antiAliasLevel = 4; }),
         {{"FSAA", "4"}}},
        {"video mode",
         option("Video Mode", "1024 x 768 @ 32-bit colour"),
         with([](DisplayMode& m) {
             m.width = 1024;
             m.height = 768;
             m.colourDepth = 32;
         }),
         {{"colourDepth", "32"}}},
        {"padded mode without depth",
         option("Video Mode", "1280 x  720"),
         with([](DisplayMode& m) {
             // No depth is given, so `colourDepth` keeps the 16 of `start` and no parameter is
             // set; the doubled space must not upset the parsing.
             m.width = 1280;
             m.height = 720;
         }),
         {}},
        {"full screen",
         option("Full Screen", "Yes", {"Yes", "No"}),
         with([](DisplayMode& m) { m.fullScreen = true; }),
         {}},
        {"vsync", option("VSync", "No", {"Yes", "No"}), start, {{"vsync", "No"}}},
        {"perf hud", option("Allow NVPerfHUD", "No", {"Yes", "No"}), start, {{"useNVPerfHUD", "No"}}},
        {"unlisted", option("Colour Depth", "32"), start, {}},
    };
    for (const ReadBackCase& c : cases) {
        SCOPED_TRACE(c.what);
        Ogre::ConfigOptionMap options;
        options[c.option.name] = c.option;
        DisplayMode mode = start;
        Ogre::NameValuePairList params;
        OvRenderDevice::readDisplayMode(options, mode, params);
        EXPECT_EQ(mode, c.expected);
        EXPECT_EQ(params, c.params);
    }
}

struct Recorder : OvRenderDevice::EventHandler {
    int started = 0;
    int ended = 0;
    std::function<bool(int)> endFrame = [](int) { return true; };
    bool onFrameStarted(float) override { return ++started, true; }
    // The count rises before the call, so the first frame is number 1, and it carries on across
    // several `run` calls.
    bool onFrameEnded(float) override { return endFrame(++ended); }
    bool onFrameRenderingQueued(float) override { return true; }
    void onWindowMoved() override {}
    void onWindowResized(unsigned int, unsigned int, unsigned int, int, int) override {}
    void onWindowClosed() override {}
    void onWindowFocusChange() override {}
};

class RenderDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        rktest::keepGraphicsLibrariesLoaded();
        rktest::writePluginList("plugins.cfg");
    }
};

/// Runs a test in a folder of its own: the log's place is relative, and the other tests of this folder, which may run
/// beside it, write and truncate their own "log/engine.log".
class InOwnFolder {
public:
    InOwnFolder() : m_before(std::filesystem::current_path()) { std::filesystem::current_path(m_scratch.path()); }
    // Runs before `m_scratch` is destroyed, so the folder is no longer the current one when it is
    // removed.
    ~InOwnFolder() { std::filesystem::current_path(m_before); }
    InOwnFolder(const InOwnFolder&) = delete;
    InOwnFolder& operator=(const InOwnFolder&) = delete;

private:
    rktest::ScratchDir m_scratch;
    std::filesystem::path m_before;
};

TEST_F(RenderDeviceTest, ChoosesTheRenderSystemAndWritesTheLog) {
    // Declared ahead of the device, so the device is destroyed before the folder that holds its
    // log.
    const InOwnFolder folder;
    // `SetUp` wrote its list into the previous folder; the device needs one in the current folder.
    rktest::writePluginList("plugins.cfg");
    OvRenderDevice device;
    ASSERT_NE(device.getRoot()->getRenderSystem(), nullptr);
    EXPECT_EQ(OvRenderDevice::getSingletonPtr(), &device);

    // The mode is in and out: `initialize` writes back what the window really got, so the level
    // may differ from the 4 asked for.
    DisplayMode mode(320, 240, 32, false, 60, 4);
    ASSERT_TRUE(device.initialize(mode, "device", 0, false, true));
    rktest::keepGraphicsLibrariesLoaded();
    EXPECT_EQ(mode.width, 320);
    EXPECT_EQ(mode.height, 240);
    EXPECT_EQ(mode.colourDepth, 32);
    EXPECT_FALSE(mode.fullScreen);
    // GL takes the level as a sample count it offers.
    const Ogre::ConfigOption& fsaa = device.getRoot()->getRenderSystem()->getConfigOptions().at("FSAA");
    EXPECT_EQ(std::to_string(mode.antiAliasLevel), fsaa.currentValue);

    Ogre::RenderWindow* window = device.getRenderWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_NE(device.getWindowHandle(), 0u);
    ASSERT_EQ(window->getNumViewports(), 1u);
    EXPECT_EQ(device.getViewport()->getBackgroundColour(), Ogre::ColourValue(0.5f, 0.5f, 0.5f, 1.0f));
    int width = 0, height = 0, left = 0, top = 0;
    device.getWindowSize(width, height, left, top);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);

    Ogre::LogManager::getSingleton().getDefaultLog()->logMessage("device test line");
    std::ifstream log("log/engine.log");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("device test line"), std::string::npos);
}

TEST_F(RenderDeviceTest, WithoutRenderSystemCreatesNothing) {
    // The list names a folder but no plugin, so there is no render system to choose.
    std::ofstream("no-renderer.cfg") << "PluginFolder=" << RK_OGRE_PLUGIN_DIR << "\n";
    auto device = std::make_unique<OvRenderDevice>("no-renderer.cfg");
    DisplayMode mode(320, 240, 32, false, 60, 0);
    const DisplayMode before = mode;
    EXPECT_FALSE(device->initialize(mode, "none", 0, false, false));
    EXPECT_EQ(mode, before);
    EXPECT_EQ(device->getRenderWindow(), nullptr);
    EXPECT_EQ(device->getWindowHandle(), 0u);
    device->finalize();
    device.reset();
    EXPECT_EQ(OvRenderDevice::getSingletonPtr(), nullptr);
}

TEST_F(RenderDeviceTest, LoopEndsOnQuitAndOnAClosedWindow) {
    OvRenderDevice device;
    DisplayMode mode(160, 120, 32, false, 60, 0);
    ASSERT_TRUE(device.initialize(mode, "loop", 0, false, false));
    rktest::keepGraphicsLibrariesLoaded();

    Recorder recorder;
    device.setEventHandler(&recorder);
    recorder.endFrame = [&](int frame) {
        if (frame == 3)
            device.quit();
        return true;
    };
    device.run();
    EXPECT_EQ(recorder.ended, 3);

    // A handler's false ends the loop at once.
    recorder.endFrame = [](int frame) { return frame < 5; };
    // The count stands at 3 from the first run: frame 4 returns true and frame 5 false. The
    // earlier `quit` must not carry over into this run.
    device.run();
    EXPECT_EQ(recorder.ended, 5);

    // A window closed during a frame ends the loop at the next frame start, which the handler never sees.
    recorder.endFrame = [&](int) {
        device.getRenderWindow()->destroy();
        return true;
    };
    const int startedBefore = recorder.started;
    device.run();
    EXPECT_EQ(recorder.started, startedBefore + 1);

    // The second call must do no harm. Both come while the recorder, which is destroyed before the
    // device, still exists.
    device.finalize();
    device.finalize();
}

} // namespace
