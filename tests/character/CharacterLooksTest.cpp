// How a character plays motions, fires their events and changes its look over time.
#include "CharacterWorld.h"

#include <OrvelEngine/avatar/OgreAvatar.h>
#include <OrvelEngine/avatar/OvAvatar.h>
#include <OrvelEngine/character/OvCharacterMotionEvent.h>
#include <OrvelEngine/character/OvCharacterMotionEventListener.h>

#include <rk/render/CShaderMgr.h>
#include <rk/render/RkAvatar.h>

#include <vector>

namespace chartest {
namespace {

using namespace OrvelEngine;

/// Reaches the colour change a host's subclass starts.
class Tinted : public OvCharacter {
public:
    using OvCharacter::OvCharacter;
    using OvCharacter::StartChangeColor;

    // Matches the maker createChar takes as its last argument, so the character the manager
    // registers is really a Tinted and a test may cast the returned pointer back to reach
    // StartChangeColor.
    static OvCharacter* make(unsigned int id, unsigned int descId, OvAvatar* avatar) {
        return new Tinted(id, static_cast<int>(descId), avatar);
    }
};

// Replacements get this plus the number of events recorded so far, so three events make 901, 902
// and 903, clear of the ids 1 to 3 the test starts with.
constexpr unsigned int kReplacementIds = 900;

/// Records the events that fire; may destroy the character they fire on and make another in its place.
class EventRecorder : public OvCharacterMotionEventListener {
public:
    // Records the event before anything is destroyed, because the character may not be touched
    // once its id is gone. The record also makes the list longer with each event, which gives
    // every replacement an id of its own.
    void onMotionEvent(OvCharacter* character, OvCharacterMotionEvent* event, Ogre::AnimationState*,
                       float lengthFrames) override {
        fired.push_back({character->getObjID(), event->Type, lengthFrames});
        if (replaceOnEvent) {
            OvCharacterManager& characters = OvCharacterManager::getSingleton();
            // From here on the character pointer may dangle; the next line reads only the
            // recorder's own state.
            characters.destroyChar(character->getObjID());
            characters.createChar(kReplacementIds + static_cast<unsigned int>(fired.size()), kGuard);
        }
    }

    // Holds plain values instead of pointers, since the character may no longer exist when the
    // test looks at the list.
    struct Fired {
        unsigned int id;
        int type;
        float lengthFrames;
    };
    std::vector<Fired> fired;
    bool replaceOnEvent = false;
};

class CharacterLooksTest : public CharacterWorld {
protected:
    void TearDown() override {
        // The manager may still point at the recorder, which is a member of this fixture, so it
        // has to let go before the fixture is destroyed. The pointer is tested because the manager
        // itself may not exist.
        if (auto* characters = OvCharacterManager::getSingletonPtr())
            characters->setMotionEventListener(nullptr);
        CharacterWorld::TearDown();
    }

    // Reads the alpha from the model behind the avatar, so a check sees what reached the drawing
    // side. Both the avatar and its model must exist.
    static float alphaOf(OvCharacter* character) { return character->getAvatar()->getOgreAvatar()->getDiffuseAlpha(); }

    EventRecorder recorder;
};

TEST_F(CharacterLooksTest, AMotionPlaysItsAnimationUnlessItIsUnknownOrAlreadyPlaying) {
    OvCharacter* guard = make(1);
    // An unknown motion is refused and leaves the id at -1, which stands for no motion.
    EXPECT_FALSE(guard->setMotion(99, false, false, false, false));
    EXPECT_EQ(guard->getMotionId(), -1);
    ASSERT_TRUE(guard->setMotion(kWalkMotion, /*loop=*/true, false, false, false));
    EXPECT_EQ(guard->getMotionId(), static_cast<int>(kWalkMotion));
    EXPECT_EQ(modelOf(guard)->getAnimationName(), "walk");

    // Moves the animation off its start, so that a restart by the next setMotion would show as a
    // changed time.
    step(0.3f);
    const float playing = modelOf(guard)->getAnimationCurrTime();
    EXPECT_GT(playing, 0.0f);
    // With sameSkip, asking for the motion that already plays counts as success but does not
    // restart it.
    EXPECT_TRUE(guard->setMotion(kWalkMotion, /*loop=*/true, false, false, /*sameSkip=*/true));
    EXPECT_FLOAT_EQ(modelOf(guard)->getAnimationCurrTime(), playing);

    // A lone animation with a priority keeps the motion that plays.
    EXPECT_TRUE(guard->setMotion(kOverlayMotion, /*loop=*/true, false, false, false));
    EXPECT_EQ(guard->getMotionId(), static_cast<int>(kWalkMotion));

    // A motion with a fade-in event starts transparent and waits for the event.
    ASSERT_TRUE(guard->setMotion(kFadeInMotion, /*loop=*/true, false, false, false));
    EXPECT_EQ(guard->getFadeState(), OvCharacter::kFadeHeldInvisible);
    EXPECT_EQ(alphaOf(guard), 0.0f);
}

TEST_F(CharacterLooksTest, EventsFireOnTheirFrameOnceEachLoopAndNotWhileFrozen) {
    manager().setMotionEventListener(&recorder);
    OvCharacter* guard = make(1);
    ASSERT_TRUE(guard->setMotion(kWalkMotion, /*loop=*/true, false, false, false));
    // Thirty steps of this length make one second, the span each of the three loops below runs.
    const float frame = 1.0f / 30.0f;
    for (int i = 0; i < 30; ++i)
        step(frame);
    ASSERT_EQ(recorder.fired.size(), 1u);
    EXPECT_EQ(recorder.fired[0].type, static_cast<int>(OvMotionEventType::Sound));
    // The listener is told the length in frames at 30 a second, not in seconds.
    EXPECT_NEAR(recorder.fired[0].lengthFrames, 30.0f * kWalkSeconds, 1e-3f);

    guard->setAnimationFrozen(true);
    for (int i = 0; i < 30; ++i)
        step(frame);
    EXPECT_EQ(recorder.fired.size(), 1u);
    // The second spent frozen is not made up for: the next thirty steps add one event, not two.
    guard->setAnimationFrozen(false);
    for (int i = 0; i < 30; ++i)
        step(frame);
    EXPECT_EQ(recorder.fired.size(), 2u);
}

TEST_F(CharacterLooksTest, AListenerMayDestroyTheCharacterAndMakeAnotherWhileEventsFire) {
    manager().setMotionEventListener(&recorder);
    recorder.replaceOnEvent = true;
    for (unsigned int id = 1; id <= 3; ++id)
        ASSERT_TRUE(make(id)->setMotion(kWalkMotion, /*loop=*/true, false, false, false));
    // A third of a second is enough for all three walks to reach their event. The replacements are
    // given no motion, so the count stops at three.
    for (int i = 0; i < 10; ++i)
        step(1.0f / 30.0f);
    EXPECT_EQ(recorder.fired.size(), 3u);
    EXPECT_EQ(manager().getCharMapSize(), 3);
    for (unsigned int id = 1; id <= 3; ++id)
        EXPECT_EQ(manager().findChar(id), nullptr);
}

TEST_F(CharacterLooksTest, AFadeOutRunsFrameByFrameAndEndsOnItsFinalAlpha) {
    OvCharacter* guard = make(1);
    guard->setFadeOut(-2.0f, 0.2f, 0.25f, false);
    // At -2 a second, each tenth takes 0.2 off the alpha: 0.8, then 0.6. The third update brings
    // the time to 0.3, past the 0.25 allowed, so the alpha goes to the final 0.2 where the rate
    // alone would give 0.4.
    const float expected[] = {0.8f, 0.6f, 0.2f};
    for (const float alpha : expected) {
        guard->_updateFadeState(0.1f);
        EXPECT_NEAR(alphaOf(guard), alpha, 1e-5f);
    }
    // Reaching the final alpha does not end the state; the fade is held until resetFadeState makes
    // the character opaque again.
    EXPECT_EQ(guard->getFadeState(), OvCharacter::kFadingOut);
    guard->resetFadeState();
    EXPECT_EQ(alphaOf(guard), 1.0f);
}

TEST_F(CharacterLooksTest, AFlashDimsToTheCharacterLightAndHandsItBackWhenItsTimeIsOut) {
    OvCharacter* guard = make(1);
    RkAvatar& model = *guard->getAvatar()->getOgreAvatar()->getRkAvatar();
    CShaderMgr& shaders = *CShaderMgr::Instance();
    // The light factor belongs to the shared shader manager, so it is kept here and put back at
    // the end for the tests that follow.
    const float light = shaders.GetCharacterLightFactor();
    shaders.SetCharacterLightFactor(2.0f);
    guard->setFlashlight(/*decay=*/10.0f, /*duration=*/0.35f);
    // From 5 down by 10 a second, never below the character light of 2.
    for (const float factor : {4.0f, 3.0f, 2.0f}) {
        guard->_updateFlashlightState(0.1f);
        EXPECT_NEAR(model.GetFlashlightFactor(), factor, 1e-4f);
        EXPECT_TRUE(model.GetFlashlightEnabled());
    }
    // The fourth update brings the time to 0.4, past the duration of 0.35.
    guard->_updateFlashlightState(0.1f);
    EXPECT_FALSE(model.GetFlashlightEnabled());
    EXPECT_EQ(model.GetFlashlightFactor(), 2.0f);
    // Over: further updates write nothing.
    model.SetFlashlightFactor(7.0f, true);
    guard->_updateFlashlightState(0.1f);
    EXPECT_EQ(model.GetFlashlightFactor(), 7.0f);
    shaders.SetCharacterLightFactor(light);
}

TEST_F(CharacterLooksTest, ATimedVisibilityHidesAfterItsTimeAndVeryShortTimesDoNothing) {
    OvCharacter* guard = make(1);
    // Five hundredths of a tenth of a second is below what counts as a delay, so the request is
    // dropped and half a second of frames hides nothing.
    guard->setKeyVisible(0.005f, false);
    for (int i = 0; i < 5; ++i)
        guard->updateFrame(0.1f);
    EXPECT_TRUE(guard->getVisible());
    guard->setKeyVisible(0.25f, false);
    guard->updateFrame(0.1f);
    guard->updateFrame(0.1f);
    EXPECT_TRUE(guard->getVisible());
    // Two frames make 0.2, still short of 0.25; this third one passes it.
    guard->updateFrame(0.1f);
    EXPECT_FALSE(guard->getVisible());
    // Becoming visible does not wait: no frame runs before the check, despite the time of one
    // second.
    guard->setKeyVisible(1.0f, true);
    EXPECT_TRUE(guard->getVisible());
}

TEST_F(CharacterLooksTest, AColourChangeEndsOnItsTargetAndOneWithoutDurationAppliesAtOnce) {
    auto* tinted = static_cast<Tinted*>(manager().createChar(1, kGuard, &Tinted::make));
    ASSERT_NE(tinted, nullptr);
    ASSERT_TRUE(waitLoaded(tinted->getAvatar()));
    const Ogre::ColourValue from(1, 1, 1, 1);
    const Ogre::ColourValue to(1, 0, 0, 1);
    tinted->StartChangeColor(0.0f, from, to);
    EXPECT_EQ(tinted->getAvatar()->getDiffuseColor1(), to);

    tinted->StartChangeColor(0.25f, to, from);
    tinted->updateFrame(0.1f);
    // Green goes from 0 to 1 in 0.25 seconds, so after 0.1 it stands at 0.1 / 0.25 = 0.4.
    EXPECT_NEAR(tinted->getAvatar()->getDiffuseColor1().g, 0.4f, 1e-5f);
    tinted->updateFrame(0.1f);
    // The time is now 0.3, past the end; the colour must be exactly the target, not carried beyond
    // it.
    tinted->updateFrame(0.1f);
    EXPECT_EQ(tinted->getAvatar()->getDiffuseColor1(), from);
    EXPECT_FALSE(tinted->isChangingColor());

    // The change scales the avatar's own colour, and a rebuild of the model keeps both.
    const Ogre::ColourValue grey(0.5f, 0.5f, 0.5f, 1);
    tinted->getAvatar()->setDiffuseColor(grey);
    tinted->StartChangeColor(0.1f, from, to);
    tinted->updateFrame(0.2f);
    tinted->updateAppearance();
    ASSERT_TRUE(waitLoaded(tinted->getAvatar()));
    // The product is taken channel by channel: grey times red gives (0.5, 0, 0, 1).
    EXPECT_EQ(tinted->getAvatar()->getOgreAvatar()->getDiffuseColor(), grey * to);
}

TEST_F(CharacterLooksTest, TheAnimationRateIsWholeFramesASecond) {
    OvCharacter* guard = make(1);
    // The fraction is dropped, not rounded, or 29.9 would become 30.
    guard->setAnimationFps(29.9f);
    EXPECT_FLOAT_EQ(guard->getAnimationFps(), 29.0f);
}

} // namespace
} // namespace chartest
