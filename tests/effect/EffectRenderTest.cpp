// Effects drawn by the GL render system: the particles of a live effect are seen, a hidden one is not.
#include "EffectFixture.h"

#include <rk/effects/OrvelEffect.h>

#include <OgreCamera.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreImage.h>
#include <OgreRenderTexture.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>

#include <gtest/gtest.h>

using namespace OrvelEngine;

namespace {

class EffectRender : public effecttest::EffectFixture {
protected:
    void SetUp() override {
        EffectFixture::SetUp();
        camera = scene->createCamera("eye", /*makeDefault=*/true);
        camera->setPosition(0.0f, 0.0f, 12.0f);
        camera->lookAt(0.0f, 0.0f, 0.0f);
        camera->setAspectRatio(1.0f);
        // A texture of its own: other tests' windows on the display cannot cover it.
        target = Ogre::TextureManager::getSingleton().createManual("effect-view", Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D,
                                                                   kSide, kSide, 0, Ogre::PF_BYTE_RGBA,
                                                                   Ogre::TU_RENDERTARGET);
        target->getBuffer()->getRenderTarget()->addViewport(camera)->setBackgroundColour(
            Ogre::ColourValue(0.0f, 0.0f, 0.3f));
    }
    void TearDown() override {
        Ogre::TextureManager::getSingleton().remove(target);
        target.reset();
        EffectFixture::TearDown();
    }

    /// Red pixels of the view, read back after the last frame.
    int redPixels() {
        target->getBuffer()->getRenderTarget()->update();
        frame.assign(static_cast<std::size_t>(kSide) * kSide * 4, 0);
        Ogre::PixelBox box(kSide, kSide, 1, Ogre::PF_BYTE_RGBA, frame.data());
        target->getBuffer()->getRenderTarget()->copyContentsToMemory(box, box);
        int red = 0;
        for (std::size_t p = 0; p < frame.size(); p += 4)
            red += frame[p] > 150 && frame[p + 1] < 80 && frame[p + 2] < 80;
        return red;
    }
    /// Frames of the engine's loop, each advancing the effect system, until `done` or the limit.
    void runUntil(const std::function<bool()>& done, int limit = 240) {
        host->runFrames(limit, [&] {
            effects().Update(1.0f / 30.0f);
            return done();
        });
    }

    static constexpr unsigned int kSide = 128;
    Ogre::Camera* camera = nullptr;
    Ogre::TexturePtr target;
    std::vector<Ogre::uint8> frame;
};

TEST_F(EffectRender, ALiveEffectsParticlesAreDrawnAndAHiddenOnesAreNot) {
    OrvelEffect::IEffect* left = make("spark");
    left->GetEffectNode()->SetPosition(Ogre::Vector3(-3, 0, 0));
    OrvelEffect::IEffect* right = make("twin");
    right->GetEffectNode()->SetPosition(Ogre::Vector3(3, 0, 0));
    runUntil([&] { return redPixels() > 300; });
    const int shown = redPixels();
    Ogre::Image picture;
    picture.loadDynamicImage(frame.data(), kSide, kSide, Ogre::PF_BYTE_RGBA);
    picture.save("effect-render.png");
    EXPECT_GT(shown, 300);

    // The particles sit where the effects are: left and right of the middle, none in it.
    int middle = 0;
    for (unsigned int y = 0; y < kSide; ++y)
        for (unsigned int x = kSide / 2 - 4; x < kSide / 2 + 4; ++x)
            middle += frame[(y * kSide + x) * 4] > 150;
    EXPECT_EQ(middle, 0);

    effects().SetVisible(false);
    runUntil([&] { return redPixels() == 0; }, 10);
    EXPECT_EQ(redPixels(), 0);
    effects().SetVisible(true);
    left->SetActive(false);
    right->SetActive(false);
    // Ended, the particles die out and the effects end.
    runUntil([&] { return !left->IsAlive() && !right->IsAlive(); });
    EXPECT_FALSE(left->IsAlive() || right->IsAlive());
    runUntil([&] { return redPixels() == 0; }, 10);
    EXPECT_EQ(redPixels(), 0);
}

} // namespace
