// Flight paths: arrival, the wave, the key-framed path and the parabola, and the flights that divide by nothing.
#include <OrvelEngine/effect/OvCharacterEffect.h>
#include <OrvelEngine/effect/OvEffectTrack.h>

#include <OgreAnimation.h>
#include <OgreAnimationTrack.h>
#include <OgreKeyFrame.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace OrvelEngine;

namespace {

constexpr float kFrame = 1.0f / 30.0f;

bool finite(const Ogre::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// Flies the track from `src` toward a target that stays at `dst`, passing the track's own output back as the
/// current position as the effect system does; the frames until arrival, or -1. Every position must be finite.
int fly(OvEffectBaseTrack& track, const Ogre::Vector3& src, const Ogre::Vector3& dst, float speed,
        Ogre::Vector3* last = nullptr, int frames = 2000) {
    track.init(src, dst, speed, 0.0f);
    Ogre::Vector3 at = src;
    for (int frame = 1; frame <= frames; ++frame) {
        Ogre::Vector3 out;
        const bool arrived = track.update(at, dst, speed, kFrame, out);
        EXPECT_TRUE(finite(out)) << "frame " << frame;
        at = out;
        if (last)
            *last = out;
        if (arrived)
            return frame;
    }
    return -1;
}

/// A key-framed side path of one second: out to x = 1 halfway, back to the line at its end, which lies at `endZ`.
struct SidePath {
    explicit SidePath(float endZ) : animation("side", 1.0f) {
        Ogre::NodeAnimationTrack* created = animation.createNodeTrack(0);
        created->createNodeKeyFrame(0.0f)->setTranslate(Ogre::Vector3::ZERO);
        created->createNodeKeyFrame(0.5f)->setTranslate(Ogre::Vector3(1, 0, endZ / 2));
        created->createNodeKeyFrame(1.0f)->setTranslate(Ogre::Vector3(0, 0, endZ));
        track = created;
    }
    Ogre::Animation animation;
    Ogre::NodeAnimationTrack* track;
};

TEST(EffectTrack, AStraightTrackWithFourZerosArrivesInDistanceOverSpeed) {
    OvCharacterEffect effect;
    effect.SetCustomParamList("");
    OvEffectTrackLinear track;
    track.setCustomParams(effect.GetCustomParams(), effect.GetCustomParamCount());
    const int frames = fly(track, Ogre::Vector3::ZERO, Ogre::Vector3(10, 0, 0), 20.0f);
    // 0.5 s at 30 frames a second, within the last step.
    EXPECT_NEAR(frames, 15, 1);
}

TEST(EffectTrack, AShortParameterListIsNotReadPastItsEnd) {
    // Exactly as many numbers as the list gives: a read past them is caught by the address checker.
    for (const char* list : {"0.5", "0.5 30", "0.5 30 90"}) {
        OvCharacterEffect effect;
        effect.SetCustomParamList(list);
        auto params = std::make_unique<float[]>(effect.GetCustomParamCount());
        std::copy_n(effect.GetCustomParams(), effect.GetCustomParamCount(), params.get());
        OvEffectTrackLinear track;
        track.setCustomParams(params.get(), effect.GetCustomParamCount());
        Ogre::Vector3 last;
        EXPECT_GT(fly(track, Ogre::Vector3::ZERO, Ogre::Vector3(0, 0, 10), 10.0f, &last), 0) << list;
        EXPECT_LT(last.distance(Ogre::Vector3(0, 0, 10)), 0.01f) << list;
    }
}

TEST(EffectTrack, AFewerThanFourParameterTrackStepsFromTheGivenPosition) {
    float one = 0.0f;
    OvEffectTrackLinear track;
    track.setCustomParams(&one, 1);
    track.init(Ogre::Vector3::ZERO, Ogre::Vector3(10, 0, 0), 3.0f, 0.0f);
    Ogre::Vector3 out;
    EXPECT_FALSE(track.update(Ogre::Vector3(5, 0, 0), Ogre::Vector3(10, 0, 0), 3.0f, 1.0f, out));
    EXPECT_EQ(out, Ogre::Vector3(8, 0, 0));
    EXPECT_EQ(track.getCurrentPosition(), OvEffectBaseTrack::kNoPosition) << "the track's own positions stay";
}

TEST(EffectTrack, AWaveLeavesTheLineAndComesBackToTheTarget) {
    std::vector<float> wave{0.2f, 0.0f, 90.0f, 0.0f};
    OvEffectTrackLinear track;
    track.setCustomParams(wave.data(), 4);
    track.init(Ogre::Vector3::ZERO, Ogre::Vector3(0, 0, 10), 5.0f, 0.0f);
    Ogre::Vector3 at = Ogre::Vector3::ZERO, out;
    float widest = 0.0f;
    bool arrived = false;
    for (int frame = 0; frame < 200 && !arrived; ++frame) {
        arrived = track.update(at, Ogre::Vector3(0, 0, 10), 5.0f, kFrame, out);
        widest = std::max(widest, Ogre::Vector2(out.x, out.y).length());
        at = out;
    }
    EXPECT_TRUE(arrived);
    // The amplitude factor times the distance, at half way.
    EXPECT_NEAR(widest, 2.0f, 0.05f);
    EXPECT_NE(track.getPreviousPosition(), OvEffectBaseTrack::kNoPosition);
}

TEST(EffectTrack, FlightsWithoutDistanceOrSidewaysRoomGiveNoNaNAndArrive) {
    std::vector<float> wave{0.3f, 10.0f, 90.0f, 1.0f};
    const Ogre::Vector3 here(3, 4, 5);
    const struct {
        const char* name;
        Ogre::Vector3 src;
        Ogre::Vector3 dst;
    } flights[] = {
        {"source at the target", here, here},
        {"straight up", here, here + Ogre::Vector3(0, 12, 0)},
        {"straight down", here, here - Ogre::Vector3(0, 6, 0)},
    };
    for (const auto& flight : flights) {
        SCOPED_TRACE(flight.name);
        OvEffectTrackLinear waved;
        waved.setCustomParams(wave.data(), 4);
        Ogre::Vector3 last;
        EXPECT_GT(fly(waved, flight.src, flight.dst, 8.0f, &last), 0);
        // The path point trails the base point, which arrives, by a step and the wave's last swing.
        EXPECT_LT(last.distance(flight.dst), 0.5f);

        SidePath side(4.0f);
        OvEffectTrackLinear keyed;
        keyed.setCustomParams(wave.data(), 4);
        keyed.setCustomTrack(side.track);
        EXPECT_GT(fly(keyed, flight.src, flight.dst, 8.0f), 0);

        OvEffectTrackParabola thrown;
        thrown.setCustomParams(wave.data(), 4);
        thrown.init(flight.src, flight.dst, 8.0f, 45.0f);
        Ogre::Vector3 at = flight.src, out;
        bool arrived = false;
        for (int frame = 0; frame < 400 && !arrived; ++frame) {
            arrived = thrown.update(at, flight.dst, 8.0f, kFrame, out);
            ASSERT_TRUE(finite(out));
            at = out;
        }
        EXPECT_TRUE(arrived);
    }
}

TEST(EffectTrack, AKeyFramedPathThatEndsAtZeroDepthIsFlownStraight) {
    std::vector<float> none{0, 0, 0, 0};
    SidePath flat(0.0f);
    OvEffectTrackLinear track;
    track.setCustomParams(none.data(), 4);
    track.setCustomTrack(flat.track);
    Ogre::Vector3 last;
    EXPECT_GT(fly(track, Ogre::Vector3::ZERO, Ogre::Vector3(10, 0, 0), 10.0f, &last), 0);
    EXPECT_LT(last.distance(Ogre::Vector3(10, 0, 0)), 10.0f * kFrame + 1e-4f);
    EXPECT_NEAR(last.y, 0.0f, 1e-6f);
    EXPECT_NEAR(last.z, 0.0f, 1e-6f);

    // A path that does end ahead is stretched to the distance: half way it is out by a quarter of the distance.
    SidePath ahead(4.0f);
    OvEffectTrackLinear shaped;
    shaped.setCustomParams(none.data(), 4);
    shaped.setCustomTrack(ahead.track);
    shaped.init(Ogre::Vector3::ZERO, Ogre::Vector3(0, 0, 8), 4.0f, 0.0f);
    Ogre::Vector3 out;
    shaped.update(Ogre::Vector3::ZERO, Ogre::Vector3(0, 0, 8), 4.0f, 1.0f, out); // base point to z = 4
    shaped.update(Ogre::Vector3::ZERO, Ogre::Vector3(0, 0, 8), 4.0f, 0.0f, out);
    EXPECT_NEAR(std::abs(out.x), 2.0f, 1e-4f);
    EXPECT_NEAR(out.z, 4.0f, 1e-4f);
}

TEST(EffectTrack, AParabolaFliesLevelAtAngleZeroAndLandsAfterItsTime) {
    OvEffectTrackParabola level;
    Ogre::Vector3 last;
    const int frames = fly(level, Ogre::Vector3(0, 2, 0), Ogre::Vector3(6, 2, 0), 6.0f, &last);
    EXPECT_NEAR(frames, 30, 1);
    EXPECT_FLOAT_EQ(last.y, 2.0f);

    // The target runs away: one step after the flight time is over, the effect has landed anyway.
    OvEffectTrackParabola thrown;
    thrown.init(Ogre::Vector3::ZERO, Ogre::Vector3(3, 0, 0), 3.0f, 45.0f);
    Ogre::Vector3 at = Ogre::Vector3::ZERO, out;
    float highest = 0.0f;
    int frame = 0;
    bool arrived = false;
    while (!arrived && frame < 100) {
        ++frame;
        arrived = thrown.update(at, Ogre::Vector3(3.0f + frame, 0, 0), 3.0f, kFrame, out);
        highest = std::max(highest, out.y);
        at = out;
    }
    EXPECT_TRUE(arrived);
    EXPECT_NEAR(frame, 32, 1);
    // Launched at 45 degrees at 3 a second over one second: the top is at a quarter of v * T.
    EXPECT_NEAR(highest, 0.75f, 0.01f);
}

} // namespace
