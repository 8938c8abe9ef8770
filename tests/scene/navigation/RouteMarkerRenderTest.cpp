#include "EngineFixture.h"
#include "SlopeScene.h"

#include <OrvelEngine/scene/OvScene.h>
#include <OrvelEngine/scene/navigation/OvRouteMarker.h>

#include <rk/terrain/OvTerrainSceneManager.h>

#include <OgreCamera.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreImage.h>
#include <OgreRenderTexture.h>
#include <OgreSceneNode.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>

#include <gtest/gtest.h>

#include <list>
#include <memory>

using Ogre::Vector3;
using OrvelEngine::OvRouteMarker;

namespace {

// Route markers drawn by the GL render system on the slope, seen from straight above.
class RouteMarkerRenderTest : public rktest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(startEngine());
        objecttest::writeSlopeTerrain(data);
        scene = std::make_unique<OrvelEngine::OvScene>("route", Ogre::OvTerrainSceneManager::TYPE_NAME, nullptr);
        scene->getSceneMgr()->setWorldGeometry("slope.cfg");
        camera = scene->createCamera("eye", /*makeDefault=*/false);
        camera->setProjectionType(Ogre::PT_ORTHOGRAPHIC);
        camera->setOrthoWindowHeight(kViewHeight);
        camera->setPosition(8.0f, 30.0f, 8.01f);
        camera->lookAt(8.0f, 0.0f, 8.0f);
        camera->setAspectRatio(1.0f);
        // Drawn into a texture of its own: other tests' windows on the display cannot cover it.
        target =
            Ogre::TextureManager::getSingleton().createManual("route-view", Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, kSide,
                                                              kSide, 0, Ogre::PF_BYTE_RGBA, Ogre::TU_RENDERTARGET);
        Ogre::RenderTarget* view = target->getBuffer()->getRenderTarget();
        view->setAutoUpdated(false);
        view->addViewport(camera)->setBackgroundColour(Ogre::ColourValue::Black);
    }
    void TearDown() override {
        Ogre::TextureManager::getSingleton().remove(target);
        target.reset();
        scene.reset();
        EngineFixture::TearDown();
    }

    /// Draws once and counts the red pixels, with their mean position in world x and z.
    int redPixels(Ogre::Vector2& centre) {
        Ogre::RenderTarget* view = target->getBuffer()->getRenderTarget();
        view->update();
        std::vector<Ogre::uint8> frame(static_cast<std::size_t>(kSide) * kSide * 4);
        Ogre::PixelBox box(kSide, kSide, 1, Ogre::PF_BYTE_RGBA, frame.data());
        view->copyContentsToMemory(box, box);
        int count = 0;
        centre = Ogre::Vector2::ZERO;
        for (std::size_t p = 0; p < frame.size(); p += 4) {
            if (frame[p] < 200 || frame[p + 1] > 60 || frame[p + 2] > 60)
                continue;
            ++count;
            const float column = static_cast<float>((p / 4) % kSide);
            const float row = static_cast<float>((p / 4) / kSide);
            centre += Ogre::Vector2(8.0f + (column - kSide / 2.0f) / kPixelsPerUnit,
                                    8.0f + (row - kSide / 2.0f) / kPixelsPerUnit);
        }
        if (count > 0)
            centre /= static_cast<float>(count);
        return count;
    }

    static constexpr float kViewHeight = 20.0f;
    static constexpr unsigned int kSide = 240;
    static constexpr float kPixelsPerUnit = kSide / kViewHeight;
    rktest::ScratchDir data;
    std::unique_ptr<OrvelEngine::OvScene> scene;
    Ogre::Camera* camera = nullptr;
    Ogre::TexturePtr target;
};

TEST_F(RouteMarkerRenderTest, MarkersShowAlongTheRouteAndGoAsThePlayerPasses) {
    OvRouteMarker route(scene.get(), "BaseWhiteNoLighting", scene->getRootNode()->createChildSceneNode(), 2.0f);
    // A red arrow first, so that the route takes its colour.
    route.setNewDirction(Vector3(2, 0, 8), Vector3(3, 0, 8), Ogre::ColourValue::Red);
    std::list<Vector3> points{Vector3(2, 0, 8), Vector3(14, 0, 8)};
    route.setNewRoute(points);

    Ogre::Vector2 centre;
    const int all = redPixels(centre);
    // Seven unit squares (the slope is seen a little shortened).
    EXPECT_GT(all, 6 * kPixelsPerUnit * kPixelsPerUnit * 0.8f);
    EXPECT_LT(all, 7 * kPixelsPerUnit * kPixelsPerUnit * 1.05f);
    EXPECT_NEAR(centre.y, 8.0f, 0.2f);
    const float allCentre = centre.x;

    // Standing at the middle of the route takes its first half.
    EXPECT_FALSE(route.update(Vector3(8, 0, 8)));
    const int half = redPixels(centre);
    EXPECT_LT(half, all * 0.7f);
    EXPECT_GT(centre.x, allCentre + 2.0f);

    route.clearAll();
    EXPECT_EQ(redPixels(centre), 0);
}

} // namespace
