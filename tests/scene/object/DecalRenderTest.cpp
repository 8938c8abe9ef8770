#include "EngineFixture.h"
#include "SlopeScene.h"

#include <OrvelEngine/scene/object/OvDecalFan.h>
#include <OrvelEngine/scene/object/OvDecalPlane.h>
#include <OrvelEngine/scene/object/OvDecalShadow.h>
#include <OrvelEngine/shell/OvRenderDevice.h>

#include <rk/render/CManualObject.h>
#include <rk/terrain/OvTerrainSceneManager.h>

#include <OgreCamera.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreRenderTexture.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace OrvelEngine;

namespace {

// Decals drawn by the GL render system over the slope, seen from above, and counted in the picture read back.
class DecalRenderTest : public rktest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(startEngine());
        objecttest::writeSlopeTerrain(data);
        scene = std::make_unique<OvScene>("decals", Ogre::OvTerrainSceneManager::TYPE_NAME, nullptr);
        scene->getSceneMgr()->setWorldGeometry("slope.cfg");
        camera = scene->createCamera("eye", /*makeDefault=*/true);
        // Straight down without perspective, so that a decal's pixels measure its area.
        camera->setProjectionType(Ogre::PT_ORTHOGRAPHIC);
        camera->setOrthoWindowHeight(kViewHeight);
        camera->setPosition(8.0f, 30.0f, 8.01f);
        camera->lookAt(8.0f, 0.0f, 8.0f);
        material.materialName = "BaseWhiteNoLighting";
        // Drawn into a texture of its own: other tests' windows on the display cannot cover it.
        target =
            Ogre::TextureManager::getSingleton().createManual("decal-view", Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, kSide,
                                                              kSide, 0, Ogre::PF_BYTE_RGBA, Ogre::TU_RENDERTARGET);
        Ogre::RenderTarget* view = target->getBuffer()->getRenderTarget();
        view->setAutoUpdated(false);
        view->addViewport(camera)->setBackgroundColour(Ogre::ColourValue::Black);
        camera->setAspectRatio(1.0f);
    }
    void TearDown() override {
        Ogre::TextureManager::getSingleton().remove(target);
        target.reset();
        scene.reset();
        EngineFixture::TearDown();
    }

    using Pick = std::function<bool(int, int, int)>;
    struct Share {
        int pixels = 0;
        /// Mean pixel position of the picked pixels.
        Ogre::Vector2 centre = Ogre::Vector2::ZERO;
    };

    /// Draws the view once and reads it back.
    void renderFrame() {
        Ogre::RenderTarget* view = target->getBuffer()->getRenderTarget();
        view->update();
        frame.assign(static_cast<std::size_t>(kSide) * kSide * 4, 0);
        Ogre::PixelBox box(kSide, kSide, 1, Ogre::PF_BYTE_RGBA, frame.data());
        view->copyContentsToMemory(box, box);
    }
    /// The pixels of the last frame that `pick` accepts (red, green, blue bytes).
    Share count(const Pick& pick) const {
        Share share;
        for (std::size_t p = 0; p < frame.size(); p += 4) {
            if (!pick(frame[p], frame[p + 1], frame[p + 2]))
                continue;
            ++share.pixels;
            const std::size_t index = p / 4;
            share.centre += Ogre::Vector2(static_cast<float>(index % kSide), static_cast<float>(index / kSide));
        }
        if (share.pixels > 0)
            share.centre /= static_cast<float>(share.pixels);
        return share;
    }
    static bool reddish(int r, int g, int b) { return r > 200 && g < 60 && b < 60; }
    static bool greenish(int r, int g, int b) { return g > 200 && r < 60 && b < 60; }
    static bool whitish(int r, int g, int b) { return r > 200 && g > 200 && b > 200; }

    /// World units seen across the frame's height.
    static constexpr float kViewHeight = 20.0f;
    static constexpr unsigned int kSide = 240;
    Ogre::TexturePtr target;
    std::vector<Ogre::uint8> frame;
    rktest::ScratchDir data;
    std::unique_ptr<OvScene> scene;
    Ogre::Camera* camera = nullptr;
    SMaterial material;
};

TEST_F(DecalRenderTest, PlaneAndFanAreSeenFromAboveOnlyInFramesTheyAreAskedFor) {
    OvDecalPlane plane(scene.get(), scene->getRootNode(), "plane");
    plane.Create(4.0f, 4.0f, material);
    plane.SetColor(Ogre::ColourValue::Red);
    plane.SetPos(5.0f, 8.0f, 0.05f);
    OvDecalFan fan(scene.get(), scene->getRootNode(), "fan");
    fan.Create(4.0f, 90.0f, material);
    fan.SetColor(Ogre::ColourValue::Green);
    fan.SetDir(Ogre::Vector3::UNIT_X);
    fan.SetPos(10.0f, 8.0f, 0.05f);

    plane.CullRender(*camera);
    fan.CullRender(*camera);
    renderFrame();
    const Share red = count(reddish);
    const Share green = count(greenish);
    // A quarter disc of radius 4 covers π/4 of a 4 x 4 square.
    EXPECT_GT(red.pixels, 100);
    EXPECT_GT(green.pixels, red.pixels * 0.6);
    EXPECT_LT(green.pixels, red.pixels * 0.95);
    // Opening toward +x, the fan's middle is 7.4 units from the plane's; toward -x it would be 2.6.
    const float pixelsPerUnit = kSide / kViewHeight;
    EXPECT_GT(red.centre.distance(green.centre), 6.0f * pixelsPerUnit);

    renderFrame();
    EXPECT_EQ(count(reddish).pixels + count(greenish).pixels, 0) << "not asked for this frame";
}

TEST_F(DecalRenderTest, ShadowsAreDrawnWhereTheyWereAddedAndGoAtTheNextBuild) {
    renderFrame();
    const int ground = count(whitish).pixels;
    OvDecalShadow shadow(scene.get(), scene->getRootNode(), "blobs");
    shadow.Create(material);
    shadow.AddShadow(6.0f, 6.0f, 2.0f, 2.0f);
    shadow.AddShadow(10.0f, 10.0f, 2.0f, 2.0f);
    shadow.BuildMesh(0.05f);
    shadow.Render(*camera);
    renderFrame();
    const int two = count(whitish).pixels - ground;
    EXPECT_GT(two, 50);

    shadow.AddShadow(6.0f, 6.0f, 2.0f, 2.0f);
    shadow.BuildMesh(0.05f);
    shadow.Render(*camera);
    renderFrame();
    const int one = count(whitish).pixels - ground;
    EXPECT_NEAR(one, two / 2, two / 8);
}

} // namespace
