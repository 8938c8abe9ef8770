#pragma once
// A scene with region markers and data files of the test's own, on an Ogre root without a window.

#include "TestSupport.h"

#include <OrvelEngine/scene/OvScene.h>
#include <OrvelEngine/scene/environment/ILocalEnvListener.h>
#include <OrvelEngine/scene/object/OvLogicObj.h>

#include <rk/terrain/OvOgrePlugin.h>

#include <OgreDefaultHardwareBufferManager.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace OrvelEngine {
class OvAudioDevice;
}

namespace envtest {

/// Keeps what the environment last handed over, and how often.
struct RecordingListener : OrvelEngine::ILocalEnvListener {
    void onEnvironmentNotice() override {}
    void onLayerFog(Ogre::ColourValue& colour, float& value1, float& value2) override {
        layerFog = colour;
        layerValues = {value1, value2};
        ++layerFogCalls;
    }
    void onGlobalFog(Ogre::ColourValue& colour, float& v1, float& v2, float& v3, float& v4) override {
        globalFog = colour;
        globalValues = {v1, v2, v3, v4};
        ++globalFogCalls;
    }
    void onAmbientLight(Ogre::ColourValue& colour) override { light[0] = colour, ++lightCalls; }
    void onLightColour2(Ogre::ColourValue& colour) override { light[1] = colour; }
    void onLightColour3(Ogre::ColourValue& colour) override { light[2] = colour; }
    void onLightColour4(Ogre::ColourValue& colour) override { light[3] = colour; }
    void onLightColour5(Ogre::ColourValue& colour) override { light[4] = colour; }
    void onLightColour6(Ogre::ColourValue& colour) override { light[5] = colour; }

    Ogre::ColourValue layerFog, globalFog;
    std::array<float, 2> layerValues{};
    std::array<float, 4> globalValues{};
    std::array<Ogre::ColourValue, 6> light;
    int layerFogCalls = 0;
    int globalFogCalls = 0;
    int lightCalls = 0;
};

class EnvironmentScene : public ::testing::Test {
protected:
    EnvironmentScene();
    ~EnvironmentScene() override;

    /// A generic scene named "env", or a terrain scene named "ground" on the small terrain of the terrain tests.
    void makeScene(bool terrain, OrvelEngine::OvAudioDevice* audio = nullptr);
    /// A logic object whose type name is the GBK of `keyword`, whose box spans min to max.
    OrvelEngine::OvLogicObj* region(const std::string& name, const std::string& keyword, const std::string& parameters,
                                    const Ogre::Vector3& min, const Ogre::Vector3& max);
    /// Writes a data file into the folder the resource groups search.
    void put(const std::string& name, const std::string& text);

    rktest::OgreRootOnly ogre;
    Ogre::DefaultHardwareBufferManager buffers;
    Ogre::OvOgrePlugin plugin;
    rktest::ScratchDir files;
    std::unique_ptr<OrvelEngine::OvScene> scene;

private:
    void index();
    bool m_indexed = false;
};

} // namespace envtest
