// Weapon strips: samples, the smoothed ribbon, layers, fading and the distortion ribbon.
#include "EngineFixture.h"

#include <OrvelEngine/effect/OvStripEffect.h>
#include <OrvelEngine/scene/OvScene.h>

#include <rk/render/CManualObject.h>

#include <OgreSceneNode.h>

#include <gtest/gtest.h>

#include <type_traits>

using namespace OrvelEngine;

namespace {

static_assert(!std::is_copy_constructible_v<OvStripEffect> && !std::is_copy_assignable_v<OvStripEffect>,
              "a strip owns its manual objects");

class StripEffectTest : public rktest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // A fatal failure here leaves scene and strip null. GoogleTest then skips the test body
        // but still calls TearDown, which copes because resetting a null pointer does nothing.
        ASSERT_TRUE(startEngine());
        scene = std::make_unique<OvScene>("strips", "", nullptr);
        strip = std::make_unique<OvStripEffect>(scene->getSceneMgr(), scene->getRootNode(), "blade");
    }
    void TearDown() override {
        // The strip was built on the scene's manager and root node, so it goes before the scene,
        // and both go before the fixture shuts the engine down.
        strip.reset();
        scene.reset();
        EngineFixture::TearDown();
    }
    /// Sweeps the edge along x, one unit a sample.
    void sweep(int samples, float from = 0.0f) {
        for (int i = 0; i < samples; ++i) {
            // sweep(4, 3.0f) feeds x = 3, 4, 5 and 6, with the first point at y 0 and the second
            // at y 1.
            const float x = from + static_cast<float>(i);
            strip->update(Ogre::Vector3(x, 0, 0), Ogre::Vector3(x, 1, 0), false);
        }
    }

    std::unique_ptr<OvScene> scene;
    std::unique_ptr<OvStripEffect> strip;
};

TEST_F(StripEffectTest, ResetKeepsThreeToThirtyTwoSamples) {
    // The asked count is clamped to 3..32, control adds 4 and smoothed is 3 * (points + 1). Asking
    // for 40 gives 32 points, 36 control samples and 3 * 33 = 99 smoothed ones.
    const struct {
        int asked, points, control, smoothed;
    } cases[] = {{2, 3, 7, 12}, {3, 3, 7, 12}, {10, 10, 14, 33}, {40, 32, 36, 99}};
    for (const auto& c : cases) {
        strip->reset(c.asked);
        EXPECT_EQ(strip->getPointCount(), c.points) << c.asked;
        EXPECT_EQ(strip->getControlCount(), c.control) << c.asked;
        EXPECT_EQ(strip->getSmoothedCount(), c.smoothed) << c.asked;
    }
}

TEST_F(StripEffectTest, TheFirstSampleCollapsesTheRibbonAtTheWeaponAndLaterOnesSweepIt) {
    strip->setTexture("trail.png", 0);
    strip->reset(6);
    strip->setVisible(true, true);
    strip->update(Ogre::Vector3(2, 0, 0), Ogre::Vector3(2, 1, 0), false);
    // With a single sample since the reset, every smoothed point must sit on that sample. Side A
    // follows the second argument of update, hence y 1 here, and side B the first.
    for (const Ogre::Vector3& point : strip->getSmoothedA())
        EXPECT_TRUE(point.positionEquals(Ogre::Vector3(2, 1, 0), 1e-4f)) << point;
    sweep(4, 3.0f);
    // The newest end is at the weapon, the ribbon trails behind it toward the old samples.
    EXPECT_NEAR(strip->getSmoothedA().front().x, 6.0f, 0.5f);
    EXPECT_LT(strip->getSmoothedA().back().x, strip->getSmoothedA().front().x);
    EXPECT_NEAR(strip->getSmoothedB().front().y, 0.0f, 1e-4f);
    CManualObject* layer = strip->getManualObjSlash(0);
    ASSERT_EQ(layer->getNumSections(), 1u);
    EXPECT_TRUE(layer->getVisible());
}

TEST_F(StripEffectTest, OnlyTexturedLayersInsideTheFiveShow) {
    strip->reset(4);
    strip->setTexture("a.png", 1);
    // Valid layers are 0 to 4, so 5 and 0xFFFFFFFF must both be ignored without touching a
    // neighbouring layer.
    strip->setTexture("b.png", 5);
    strip->setTexture("c.png", 0xFFFFFFFFu);
    // Layer 2 gets a blend mode but no texture, so it must stay hidden in the loop below.
    strip->setBlendMode(2, 7);
    EXPECT_EQ(strip->getManualObjSlash(5), nullptr);
    EXPECT_EQ(strip->getManualObjSlash(-1), nullptr);
    strip->setManualObjSlashVisible(true);
    for (int layer = 0; layer < OvStripEffect::COUNT_SLASH_TEXTURES; ++layer)
        EXPECT_EQ(strip->getManualObjSlash(layer)->getVisible(), layer == 1) << layer;
    EXPECT_TRUE(strip->getManualObjSlashVisible());
}

TEST_F(StripEffectTest, HidingFadesOverAsManyUpdatesAsSamplesUnlessImmediate) {
    strip->setTexture("a.png", 0);
    strip->setEnableDistort(true);
    strip->reset(3); // 7 control samples
    strip->setVisible(true, false);
    EXPECT_TRUE(strip->getManualObjDistort()->getVisible());
    sweep(3);
    strip->setVisible(false, false);
    // The countdown starts at the control count, 3 + 4 = 7, not at the three samples asked for.
    EXPECT_EQ(strip->getFadeCounter(), 7);
    strip->setVisible(false, false);
    EXPECT_EQ(strip->getFadeCounter(), 7) << "a second hide changes nothing";
    sweep(1, 3.0f);
    EXPECT_FALSE(strip->getManualObjDistort()->getVisible()) << "no distortion while fading";
    EXPECT_TRUE(strip->getManualObjSlashVisible());
    strip->setVisible(true, false);
    EXPECT_EQ(strip->getFadeCounter(), 0) << "showing cancels the fade";
    // The cancelled fade leaves nothing behind: this hide starts again from 7, so it takes seven
    // more updates to finish.
    strip->setVisible(false, false);
    sweep(7, 4.0f);
    EXPECT_EQ(strip->getFadeCounter(), 0);
    EXPECT_FALSE(strip->getManualObjSlashVisible());
    EXPECT_FALSE(strip->getManualObjSlash(0)->getVisible());
    strip->setVisible(true, true);
    // The second argument skips the countdown, so no update is needed before the check.
    strip->setVisible(false, true);
    EXPECT_FALSE(strip->getManualObjSlashVisible()) << "immediate hides at once";
}

} // namespace
