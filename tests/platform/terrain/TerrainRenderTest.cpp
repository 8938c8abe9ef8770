/*
 * Renders the small terrain into a real GL window and judges the result by how much of the frame
 * is not background. The fixture brings up Ogre, window, plugin, terrain, light and camera in that
 * order; drawnShare() then renders a frame and counts pixels. The camera stays where it is
 * throughout, so a change in the share comes from the terrain hiding or dropping its ground.
 */
#include "TerrainFixture.h"
#include "TestSupport.h"

#include <OgreCamera.h>
#include <OgreLight.h>
#include <OgreMaterialManager.h>
#include <OgreRenderSystem.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreSceneNode.h>
#include <OgreViewport.h>

#include <gtest/gtest.h>

namespace {

constexpr unsigned int kWidth = 64;
constexpr unsigned int kHeight = 48;

// Draws the small terrain from above with Ogre's GL render system and reads the frame back.
class TerrainRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        rktest::keepGraphicsLibrariesLoaded();
        m_root = std::make_unique<Ogre::Root>("", "", (m_scratch.path() / "ogre.log").string());
        m_root->loadPlugin(std::string(RK_OGRE_PLUGIN_DIR) + "/RenderSystem_GL");
        m_root->setRenderSystem(m_root->getAvailableRenderers().front());
        m_root->initialise(false);
        // The window comes before the terrain, because the GL render system has no context to
        // create buffers and textures in until a first window exists.
        m_window = m_root->createRenderWindow("terrain", kWidth, kHeight, false);
        rktest::keepGraphicsLibrariesLoaded();
        m_plugin.install();
        m_manager = static_cast<Ogre::OvTerrainSceneManager*>(
            m_root->createSceneManager(Ogre::OvTerrainSceneManager::TYPE_NAME, "terrain"));
        terraintest::writeSmallTerrain(m_data);
        terraintest::addResourceFolder(m_data.path());
        m_manager->setWorldGeometry("small.cfg");

        m_manager->setAmbientLight(Ogre::ColourValue(0.3f, 0.3f, 0.3f));
        Ogre::Light* sun = m_manager->createLight("sun");
        sun->setType(Ogre::Light::LT_DIRECTIONAL);
        sun->setDirection(Ogre::Vector3(0.3f, -1.0f, 0.2f).normalisedCopy());
        m_camera = m_manager->createCamera("camera");
        m_camera->setNearClipDistance(0.1f);
        // A narrow view straight down keeps the whole frame inside the 8 x 8 map.
        m_camera->setFOVy(Ogre::Degree(10.0f));
        // The small offset in z keeps the view direction from being parallel to the camera's fixed
        // up axis. From 30 units up, 10 degrees cover 2 * 30 * tan(5) = 5.2 units in z and, at
        // 4:3, 7 units in x.
        m_camera->setPosition(4.0f, 30.0f, 4.01f);
        m_camera->lookAt(4.0f, 0.0f, 4.0f);
        Ogre::Viewport* viewport = m_window->addViewport(m_camera);
        viewport->setBackgroundColour(Ogre::ColourValue::Black);
        m_camera->setAspectRatio(static_cast<float>(kWidth) / kHeight);
    }
    // The root goes last: the scene manager and the plugin's registration both belong to it.
    void TearDown() override {
        m_root->destroySceneManager(m_manager);
        m_plugin.uninstall();
        m_root.reset();
    }

    /// The share of the frame's pixels that are not the black background.
    double drawnShare() {
        m_root->renderOneFrame();
        std::vector<Ogre::uint8> pixels(kWidth * kHeight * 4);
        Ogre::PixelBox box(kWidth, kHeight, 1, Ogre::PF_BYTE_RGBA, pixels.data());
        m_window->copyContentsToMemory(box, box);
        int drawn = 0;
        // Alpha is left out of the sum, as the black background is opaque and would otherwise
        // count as drawn.
        for (std::size_t p = 0; p < pixels.size(); p += 4)
            drawn += pixels[p] + pixels[p + 1] + pixels[p + 2] > 0 ? 1 : 0;
        return static_cast<double>(drawn) / (kWidth * kHeight);
    }

    rktest::ScratchDir m_scratch;
    rktest::ScratchDir m_data;
    std::unique_ptr<Ogre::Root> m_root;
    Ogre::OvOgrePlugin m_plugin;
    Ogre::RenderWindow* m_window = nullptr;
    Ogre::OvTerrainSceneManager* m_manager = nullptr;
    Ogre::Camera* m_camera = nullptr;
};

TEST_F(TerrainRenderTest, GroundIsDrawnAndFarTilesAreHidden) {
    EXPECT_GT(drawnShare(), 0.9) << "the terrain fills the view from above";

    // This moves the position by which the terrain hides its tiles, not the camera that renders,
    // so the view still points at the same ground.
    m_manager->updateCamPos(Ogre::Vector3(5000.0f, 0.0f, 5000.0f));
    EXPECT_LT(drawnShare(), 0.1) << "a camera far away hides the ground tiles";

    m_manager->updateCamPos(Ogre::Vector3(4.0f, 30.0f, 4.0f));
    EXPECT_GT(drawnShare(), 0.9);
}

TEST_F(TerrainRenderTest, ShutdownRemovesTheGround) {
    m_manager->shutdown();
    EXPECT_LT(drawnShare(), 0.1);
}

} // namespace
