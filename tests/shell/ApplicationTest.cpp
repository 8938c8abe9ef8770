/*
 * Runs the application through EngineFixture to check start-up, shutdown and what is left behind.
 * The tests start the engine with and without a resource file and with no render system available,
 * then look at the hook counters, the devices and the singleton pointers. Several of them end a
 * run by hand inside the test body, so the same process goes through more than one start.
 */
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

TEST_F(EngineFixture, StartsRunsAndStopsTwiceInOneProcess) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Expecting one initialized call in both rounds means the counts start afresh with each
        // start.
        ASSERT_TRUE(startEngine());
        EXPECT_EQ(host->initializedCalls, 1);
        EXPECT_EQ(host->getRenderDevice()->getEventHandler(), host.get());
        EXPECT_EQ(OrvelEngine::OvRenderDevice::getSingletonPtr(), host->getRenderDevice());
        EXPECT_EQ(OrvelEngine::OvMiniResDependceManager::getSingletonPtr(), host->getMaterialMappingMgr());
        EXPECT_NE(host->getMaterialMappingMgr(), nullptr);
        EXPECT_EQ(mode.width, kWindowWidth);
        EXPECT_EQ(mode.height, kWindowHeight);
        EXPECT_EQ(host->runFrames(3), 3);
        // Called by hand to end the round; gtest calls it once more after the test, so it must
        // cope with an engine already stopped.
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

    // The temporary stream closes at the end of this statement, so the file is complete before the
    // engine reads it.
    std::ofstream("resources.cfg") << "[General]\n";
    ASSERT_TRUE(startEngine("resources.cfg"));
    EXPECT_EQ(host->resourceHookCalls, 0);
    EXPECT_EQ(host->resourceFiles, std::vector<OrvelEngine::String>{"resources.cfg"});
}

TEST_F(EngineFixture, FailingRenderDeviceStopsStartUpAndTearsDownCleanly) {
    // Gives a plugin folder but lists no plugin, so Ogre has no render system to load.
    std::ofstream("plugins.cfg") << "PluginFolder=" << RK_OGRE_PLUGIN_DIR << "\n";
    EXPECT_FALSE(startEngine());
    EXPECT_EQ(host->initializedCalls, 0);
    EXPECT_EQ(host->getRenderDevice()->getRenderWindow(), nullptr);
    EXPECT_EQ(host->getInputDevice()->getInputMgr(), nullptr);
    host.reset();
    EXPECT_EQ(OrvelEngine::OvRenderDevice::getSingletonPtr(), nullptr);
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
