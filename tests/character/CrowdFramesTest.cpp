// A small crowd run frame by frame through the manager's passes: every walker where its speed has brought it,
// every motion event heard on the frame its time falls in, a fade and a slip on their frames.
#include "CharacterWorld.h"

#include <OrvelEngine/avatar/OgreAvatar.h>
#include <OrvelEngine/avatar/OvAvatar.h>
#include <OrvelEngine/character/OvCharacterMotionEvent.h>
#include <OrvelEngine/character/OvCharacterMotionEventListener.h>

#include <algorithm>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

namespace chartest {
namespace {

using namespace OrvelEngine;

using CrowdFramesTest = CharacterWorld;

/// Not a divisor of any event time within the run, so that no event time falls on a frame's edge.
constexpr float kStep = 0.047f;
constexpr int kFrames = 280;
constexpr int kWalkers = 30;
constexpr float kWalkDistance = 3.0f;
constexpr float kArrival = 0.01f;

/// On which frame who heard the event of which action frame.
using Heard = std::tuple<int, unsigned int, int>;

class RecordingListener : public OvCharacterMotionEventListener {
public:
    void onMotionEvent(OvCharacter* character, OvCharacterMotionEvent* event, Ogre::AnimationState*, float) override {
        heard.insert({frame, character->getObjID(), event->ActionFrame});
    }
    int frame = 0;
    std::set<Heard> heard;
};

Ogre::Vector3 onGround(float x, float z) {
    return Ogre::Vector3(x, ground(x, z), z);
}

/// The frames (counted from the motion's start, the first step being 1) in which the loop of `length` seconds
/// passes `seconds` into its play.
std::vector<int> framesAt(float seconds, float length, int steps) {
    std::vector<int> frames;
    for (int n = 1; n <= steps; ++n) {
        const double before = (n - 1) * static_cast<double>(kStep);
        const double after = n * static_cast<double>(kStep);
        for (double at = seconds; at <= after; at += length)
            if (at > before)
                frames.push_back(n);
    }
    return frames;
}

struct Walker {
    OvCharacter* character;
    Ogre::Vector3 from;
    float speed;
    /// The frame before whose step its motion starts.
    int motionFrame;
    unsigned int motion;
};

TEST_F(CrowdFramesTest, EveryWalkerMovesAndHearsItsEventsOnTheFramesTheyFallIn) {
    RecordingListener listener;
    manager().setMotionEventListener(&listener);
    // Put back however the test ends: the listener goes with it.
    const std::unique_ptr<void, void (*)(void*)> unhook(
        &listener, [](void*) { OvCharacterManager::getSingleton().setMotionEventListener(nullptr); });
    std::vector<Walker> walkers;
    for (int i = 0; i < kWalkers; ++i) {
        OvCharacter* character = make(static_cast<unsigned int>(100 + i));
        ASSERT_NE(character, nullptr);
        const Ogre::Vector3 from =
            onGround(1.0f + static_cast<float>(i % 6) * 2.0f, 1.0f + static_cast<float>(i / 6) * 2.5f);
        character->setPosition(from, true);
        // Most walk; one in five plays the motion whose events sit at frames 3 and 0.
        walkers.push_back({character, from, 0.3f + 0.1f * static_cast<float>(i % 5), i % 7,
                           i % 5 == 4 ? kFadeInMotion : kWalkMotion});
    }
    // The last walker slips instead of walking, and the first one fades out while it walks.
    Walker& slipper = walkers.back();
    slipper.speed = 0.0f;
    const Ogre::Vector3 slipTo = slipper.from + Ogre::Vector3(2.0f, 0.0f, 0.0f);
    slipper.character->setSlipTargetPos(onGround(slipTo.x, slipTo.z));
    slipper.character->startLinearSlip(0.5f, slipper.from, onGround(slipTo.x, slipTo.z));
    OvCharacter* fader = walkers.front().character;
    fader->setFadeOut(-0.5f, 0.2f, 1.0f, /*resetOnMotion=*/false);
    for (Walker& walker : walkers)
        if (walker.speed > 0.0f) {
            walker.character->setMoveSpeed(walker.speed);
            walker.character->moveTo(onGround(walker.from.x + kWalkDistance, walker.from.z), false);
        }

    for (int frame = 0; frame < kFrames; ++frame) {
        for (Walker& walker : walkers)
            if (walker.motionFrame == frame) {
                ASSERT_TRUE(walker.character->setMotion(walker.motion, /*loop=*/true, false, false, false));
            }
        listener.frame = frame + 1;
        step(kStep);
        const float time = static_cast<float>(frame + 1) * kStep;
        for (const Walker& walker : walkers) {
            Ogre::Vector3 expected;
            if (walker.speed > 0.0f) {
                // A walker stops where it comes within a hundredth of its target.
                float walked = 0.0f;
                for (int n = 1; n <= frame + 1 && kWalkDistance - walked >= kArrival; ++n)
                    walked = std::min(walker.speed * static_cast<float>(n) * kStep, kWalkDistance);
                const float x = walker.from.x + walked;
                expected = onGround(x, walker.from.z);
            } else {
                const float x = walker.from.x + 2.0f * std::min(time / 0.5f, 1.0f);
                expected = onGround(x, walker.from.z);
            }
            ASSERT_TRUE(walker.character->getPosition().positionEquals(expected, 2e-3f))
                << "walker " << walker.character->getObjID() << " at frame " << frame + 1 << ": "
                << walker.character->getPosition() << " for " << expected;
        }
        // The fade goes down at its speed and ends on its final alpha once its time is up.
        const float alpha = fader->getAvatar()->getOgreAvatar()->getDiffuseAlpha();
        const float expectedAlpha = time < 1.0f - 1e-4f ? std::max(1.0f - 0.5f * time, 0.0f) : 0.2f;
        ASSERT_NEAR(alpha, expectedAlpha, 1e-3f) << "frame " << frame + 1;
    }

    std::set<Heard> expected;
    for (const Walker& walker : walkers) {
        const int steps = kFrames - walker.motionFrame;
        const auto add = [&](int actionFrame, float seconds) {
            for (const int n : framesAt(seconds, kWalkSeconds, steps))
                expected.insert({walker.motionFrame + n, walker.character->getObjID(), actionFrame});
        };
        if (walker.motion == kWalkMotion) {
            add(kStepFrame, static_cast<float>(kStepFrame) / 30.0f);
        } else {
            add(3, 3.0f / 30.0f);
            // An event at the start fires on the first step and each time the loop comes round.
            expected.insert({walker.motionFrame + 1, walker.character->getObjID(), 0});
            add(0, kWalkSeconds);
        }
    }
    EXPECT_EQ(listener.heard, expected);
}

} // namespace
} // namespace chartest
