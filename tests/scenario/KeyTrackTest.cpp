/*
 * Checks the rules by which a cut-scene reads its tracks of keyed states: how time becomes a
 * frame, how values are blended or held between states, and which events a sweep fires. The small
 * helpers build a track and return the value or the fired frames, so a test can compare them
 * directly. Blending and holding depend just on the track and the time, whereas a sweep carries a
 * SweepMark from call to call, so the order of sweeps matters.
 */
#include <OrvelEngine/scenario/KeyTrack.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace OrvelEngine;

using FloatTrack = KeyTrack<KeyState<float>>;

// Goes through add(), so a second state at the same frame would be dropped; the order of the list
// is kept.
FloatTrack trackOf(std::initializer_list<KeyState<float>> states) {
    FloatTrack track;
    for (const auto& state : states)
        track.add(state);
    return track;
}

float blendAt(const FloatTrack& track, float t, float start, TrackBound* bound = nullptr) {
    float value = 0.0f;
    const TrackBound b = blendFromStart(track, t, start, StateValue(), realInterpolater, value);
    if (bound)
        *bound = b;
    return value;
}

float holdAt(const FloatTrack& track, float t, float start, std::optional<unsigned int> barrier = std::nullopt) {
    float value = 0.0f;
    // The callback is asked for a barrier in a range of frames, both ends included, and hands back
    // the one frame given, if it lies there.
    holdFirst(
        track, t, start, StateValue(), realInterpolater,
        [&](unsigned int a, unsigned int b) {
            return barrier && a <= *barrier && *barrier <= b ? barrier : std::nullopt;
        },
        value);
    return value;
}

TEST(ScenarioTime, FramesAreBoundedForAnyTime) {
    // A second has 30 frames, so 0.5 s is frame 15. Negative times and NaN go to frame 0, and
    // times too large for the frame type go to the last frame.
    EXPECT_EQ(timePositionToFramePosition(0.5f), 15u);
    EXPECT_EQ(timePositionToFramePosition(framePositionToTimePosition(45)), 45u);
    EXPECT_EQ(timePositionToFramePosition(-2.0f), 0u);
    EXPECT_EQ(timePositionToFramePosition(std::numeric_limits<float>::quiet_NaN()), 0u);
    EXPECT_EQ(timePositionToFramePosition(1e30f), kLastScenarioFrame);
    EXPECT_EQ(timePositionToFramePosition(std::numeric_limits<float>::infinity()), kLastScenarioFrame);
    EXPECT_EQ(boundScenarioTime(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ(boundScenarioTime(-1e30f), -kLongestScenarioTime);
}

TEST(KeyTrack, TheFirstStateOfAFrameWins) {
    FloatTrack track;
    EXPECT_TRUE(track.add({30, 1.0f}));
    EXPECT_FALSE(track.add({30, 2.0f}));
    ASSERT_EQ(track.size(), 1u);
    EXPECT_EQ(track.front().value, 1.0f);
    // append() does not look for a state at the same frame, unlike add(), so the track now holds
    // frame 30 twice.
    track.append({30, 3.0f});
    EXPECT_EQ(track.size(), 2u);
}

// Rule B over states at frames 30 (10) and 60 (20) with start value 0.
TEST(KeyTrackRules, BlendFromStartValue) {
    const FloatTrack track = trackOf({{30, 10.0f}, {60, 20.0f}});
    struct Case {
        float t;
        float value;
        TrackBound bound;
    };
    // Before the first state the value runs from the start value at time 0: 0.5 s is half of the
    // way to frame 30, giving 5. The same line goes on below zero, so -0.5 s gives -5. The time of
    // the last state itself already counts as After.
    for (const Case& c : {Case{0.5f, 5.0f, TrackBound::Before}, Case{1.5f, 15.0f, TrackBound::Between},
                          Case{2.0f, 20.0f, TrackBound::After}, Case{9.0f, 20.0f, TrackBound::After},
                          Case{-0.5f, -5.0f, TrackBound::Before}}) {
        TrackBound bound;
        EXPECT_NEAR(blendAt(track, c.t, 0.0f, &bound), c.value, 1e-3f) << c.t;
        EXPECT_EQ(bound, c.bound) << c.t;
    }
    TrackBound bound;
    EXPECT_EQ(blendAt(FloatTrack(), 1.0f, 7.0f, &bound), 7.0f);
    EXPECT_EQ(bound, TrackBound::Empty);
}

TEST(KeyTrackRules, ANegativeTimeBeforeAStateAtFrameZeroTakesThatState) {
    // With the first state at frame 0 the stretch from the start value to it has no length, and a
    // blend over it would divide by zero. The state's 4 is taken, not the start value 1.
    const FloatTrack track = trackOf({{0, 4.0f}, {30, 8.0f}});
    const float value = blendAt(track, -0.25f, 1.0f);
    EXPECT_TRUE(std::isfinite(value));
    EXPECT_EQ(value, 4.0f);
}

TEST(KeyTrackRules, HoldFirstStateAndStepOverABarrier) {
    const FloatTrack track = trackOf({{30, 10.0f}, {60, 20.0f}});
    EXPECT_EQ(holdAt(track, 0.2f, 0.0f), 10.0f);
    EXPECT_EQ(holdAt(track, 0.99f, 0.0f), 10.0f);
    EXPECT_NEAR(holdAt(track, 1.5f, 0.0f), 15.0f, 1e-3f);
    // The barrier at frame 45 lies between the two states, so nothing is blended: 10 holds until
    // 1.5 s, which is frame 45, and from there on 20 applies. Without it, 1.5 s gave the blend 15.
    EXPECT_EQ(holdAt(track, 1.4f, 0.0f, 45u), 10.0f);
    EXPECT_EQ(holdAt(track, 1.5f, 0.0f, 45u), 20.0f);
    EXPECT_EQ(holdAt(FloatTrack(), 1.0f, 3.0f), 3.0f);
}

TEST(KeyTrackRules, VisibilityIsHiddenUntilTheFirstState) {
    KeyTrack<KeyState<bool>> track;
    track.add({30, true});
    track.add({60, false});
    // Starting from true shows that the call writes false before the first state and does not
    // merely leave the value alone.
    bool visible = true;
    EXPECT_EQ(visibleAt(track, 0.5f, StateValue(), visible), TrackBound::Before);
    EXPECT_FALSE(visible);
    visibleAt(track, framePositionToTimePosition(30), StateValue(), visible);
    EXPECT_TRUE(visible);
    visibleAt(track, 1.99f, StateValue(), visible);
    EXPECT_TRUE(visible);
    visibleAt(track, 2.0f, StateValue(), visible);
    EXPECT_FALSE(visible);
    EXPECT_EQ(visibleAt(KeyTrack<KeyState<bool>>(), 1.0f, StateValue(), visible), TrackBound::Empty);
    EXPECT_FALSE(visible);
}

TEST(KeyTrackRules, StatesAddedOutOfOrderArePairedInListOrderAndSweptInFrameOrder) {
    FloatTrack track;
    track.add({60, 20.0f});
    track.add({30, 10.0f});
    track.add({90, 30.0f});
    // (60, 30) brackets nothing; (30, 90) brackets 2.5 s.
    TrackBound bound;
    // 2.5 s is frame 75, which is 45 of the 60 frames from 30 to 90, so the value is 10 + 0.75 *
    // 20 = 25.
    EXPECT_NEAR(blendAt(track, 2.5f, 0.0f, &bound), 25.0f, 1e-3f);
    EXPECT_EQ(bound, TrackBound::Between);
    std::vector<unsigned int> fired;
    SweepMark mark;
    sweepEvents(track, mark, 4.0f, [&](const KeyState<float>& s) { return fired.push_back(s.frame), true; });
    EXPECT_EQ(fired, (std::vector<unsigned int>{30, 60, 90}));
}

/// Fires the frames of the states it is given.
std::vector<unsigned int> sweep(const FloatTrack& track, SweepMark& mark, float t) {
    std::vector<unsigned int> fired;
    sweepEvents(track, mark, t, [&](const KeyState<float>& s) {
        fired.push_back(s.frame);
        return true;
    });
    return fired;
}

TEST(KeyTrackRules, SweptEventsFireOnceForwardAndAgainAfterAJumpBack) {
    FloatTrack track;
    for (unsigned int frame : {0u, 15u, 16u, 22u, 29u, 30u, 60u})
        track.append({frame, 0.0f});
    track.append({16, 1.0f}); // two events at one frame both fire
    SweepMark mark;
    // The frame reached is included, so 0.5 s fires 15. 0.75 s is 22.5 frames and counts as 22;
    // 0.76 s is still frame 22 and fires nothing more.
    EXPECT_EQ(sweep(track, mark, 0.5f), (std::vector<unsigned int>{0, 15}));
    EXPECT_EQ(sweep(track, mark, 0.75f), (std::vector<unsigned int>{16, 16, 22}));
    EXPECT_TRUE(sweep(track, mark, 0.76f).empty());
    EXPECT_EQ(sweep(track, mark, 2.0f), (std::vector<unsigned int>{29, 30, 60}));
    // Back from 2.0 s to 1.0 s: frames 30 to 59 again, not 60 (fired last).
    EXPECT_EQ(sweep(track, mark, 1.0f), (std::vector<unsigned int>{30}));
    EXPECT_EQ(mark.lastFrame, 60u);
    // Back from 1.0 s to 0.5 s: frames 15 to 29 (30 stands as fired last after the jump back).
    mark = SweepMark{1.0f, 30};
    EXPECT_EQ(sweep(track, mark, 0.5f), (std::vector<unsigned int>{15, 16, 16, 22, 29}));
    EXPECT_EQ(mark.lastFrame, 30u);
}

TEST(KeyTrackRules, ASweepOverAnyTimeIsBounded) {
    const FloatTrack track = trackOf({{3, 0.0f}, {kLastScenarioFrame, 0.0f}});
    for (const float t :
         {1e30f, -1e30f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SweepMark mark;
        const std::vector<unsigned int> fired = sweep(track, mark, t);
        EXPECT_LE(fired.size(), 2u) << t;
    }
    // The time is bounded to the last scenario frame, which is still included, so a state there
    // fires as well.
    SweepMark mark;
    EXPECT_EQ(sweep(track, mark, 1e30f), (std::vector<unsigned int>{3, kLastScenarioFrame}));
}

TEST(Interpolaters, MixAsTheirNamesSay) {
    EXPECT_EQ(vec3Interpolater(Ogre::Vector3(0, 0, 0), Ogre::Vector3(2, 4, 6), 0.5f), Ogre::Vector3(1, 2, 3));
    EXPECT_TRUE(vec3InterpolaterWithNormalize(Ogre::Vector3(1, 0, 0), Ogre::Vector3(0, 1, 0), 0.5f)
                    .positionEquals(Ogre::Vector3(1, 1, 0).normalisedCopy()));
    EXPECT_EQ(vec2Interpolater(Ogre::Vector2(0, 0), Ogre::Vector2(2, 4), 0.25f), Ogre::Vector2(0.5f, 1.0f));
    EXPECT_FLOAT_EQ(realInterpolater(1.0f, 3.0f, 0.5f), 2.0f);
    // The floor mixers keep the first value until the factor reaches 1; the ceiling one takes the
    // second value from factor 0 on.
    EXPECT_TRUE(boolInterpolaterFloor(true, false, 0.99f));
    EXPECT_FALSE(boolInterpolaterFloor(true, false, 1.0f));
    EXPECT_EQ(uint32InterpolaterFloor(1, 2, 0.5f), 1u);
    EXPECT_EQ(uint32InterpolaterCeil(1, 2, 0.0f), 2u);
    const Ogre::Quaternion quarter(Ogre::Degree(90), Ogre::Vector3::UNIT_Y);
    const Ogre::Quaternion half = quatInterpolater(Ogre::Quaternion::IDENTITY, quarter, 0.5f);
    EXPECT_TRUE(half.equals(Ogre::Quaternion(Ogre::Degree(45), Ogre::Vector3::UNIT_Y), Ogre::Degree(0.01f)));
}

} // namespace
