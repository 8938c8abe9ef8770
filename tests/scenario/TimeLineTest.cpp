/*
 * Checks a scenario time line from three sides: the key frames it holds and the nodes they own,
 * the play speeds that stretch time between key frames, and the clock swept along it. Nodes are
 * made through their key frame and key frames through the line, so the tests hold plain pointers
 * into what the line keeps. The speed tests share `Stretch`, which builds a line from pairs and
 * probes it.
 */
#include <OrvelEngine/scenario/TimeLine.h>

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace OrvelEngine;

TEST(TimeLine, KeyFramesRaiseTheFrameCountAndStandOnePerFrame) {
    TimeLine line(nullptr);
    EXPECT_EQ(line.getFrameCount(), 30u);
    KeyFrame* first = line.addKeyFrame(100);
    ASSERT_NE(first, nullptr);
    // Frames count from 0, so a key frame at 100 needs 101 of them. The count stays there after
    // the lower key frame 5 and after clearing.
    EXPECT_EQ(line.getFrameCount(), 101u);
    EXPECT_EQ(line.addKeyFrame(100), nullptr);
    line.addKeyFrame(5);
    EXPECT_EQ(line.getFrameCount(), 101u);
    std::list<KeyFrame*> list = line.getKeyFrameList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.front()->getFramePos(), 5u);
    EXPECT_TRUE(line.delKeyFrame(5));
    EXPECT_FALSE(line.delKeyFrame(5));
    line.clearAllKeyFrames();
    EXPECT_EQ(line.getKeyFrame(100), nullptr);
    EXPECT_EQ(line.getFrameCount(), 101u);
}

TEST(TimeLine, KeyFramesOwnTheirNodesOfEveryKind) {
    TimeLine line(nullptr);
    KeyFrame* keyFrame = line.addKeyFrame(3);
    // 22 lies one past the last kind and still yields a node, of type 0. The loop thus makes 23
    // nodes, and 22 are left after the one delete.
    for (int kind = 0; kind <= 22; ++kind) {
        KeyFrameNode* node = keyFrame->addKeyFrameNode(static_cast<NodeType>(kind));
        EXPECT_EQ(node->getType(), kind <= 21 ? kind : 0);
        EXPECT_EQ(node->getFramePos(), 3u);
        EXPECT_EQ(node->getKeyFrame(), keyFrame);
    }
    KeyFrameNode* last = keyFrame->getKeyFrameNodeList().back().get();
    EXPECT_TRUE(keyFrame->delKeyFrameNode(last));
    EXPECT_FALSE(keyFrame->delKeyFrameNode(last));
    EXPECT_EQ(keyFrame->getKeyFrameNodeList().size(), 22u);
}

TEST(KeyFrameNodes, NodesMadeInCodeStartFromTheirOwnDefaults) {
    TimeLine line(nullptr);
    KeyFrame* keyFrame = line.addKeyFrame(0);
    // The numbers and flags checked below start at values other than the expected defaults, so a
    // getter that leaves one unwritten is caught.
    unsigned int id = 9;
    Ogre::Vector3 position;
    unsigned int action = 0;
    bool air = true;
    static_cast<ActorMoveKeyFrameNode*>(keyFrame->addKeyFrameNode(NT_ACTOR_MOVE))
        ->getActorMoveTo(id, position, action, air);
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(position, Ogre::Vector3(-100, -100, -100));
    EXPECT_EQ(action, 2u);
    EXPECT_FALSE(air);
    String file;
    float minDistance = 1.0f;
    float maxDistance = 1.0f;
    bool loop = true;
    bool stop = true;
    static_cast<SndActionKeyFrameNode*>(keyFrame->addKeyFrameNode(NT_SND_ACTION))
        ->getDoSndAction(file, position, minDistance, maxDistance, loop, stop);
    EXPECT_EQ(position, Ogre::Vector3(-1000, -1000, -1000));
    EXPECT_FALSE(loop || stop);
    bool oldMovie = false;
    static_cast<OldMovieKeyFrameNode*>(keyFrame->addKeyFrameNode(NT_OLD_MOVIE))->getVisible(oldMovie);
    EXPECT_TRUE(oldMovie);
}

/// A time line with key frames at the frames and play speeds given.
struct Stretch {
    explicit Stretch(std::initializer_list<std::pair<unsigned int, float>> keyFrames) : line(nullptr) {
        // The frames of one list must differ: addKeyFrame gives null for a taken frame, and its
        // result is used at once.
        for (const auto& [frame, speed] : keyFrames)
            line.addKeyFrame(frame)->setPlaySpeed(speed);
    }
    /// The scaled step of a step of 1 at `realFrame`.
    float speedAt(unsigned int realFrame) {
        // The extra millisecond keeps rounding from dropping the time into the frame before: frame
        // 15 is asked as 0.501 s.
        float time = static_cast<float>(realFrame) / 30.0f + 0.001f;
        float step = 1.0f;
        line.getKeyFrameSpeedTime(time, step);
        return step;
    }
    float timeAt(float seconds) {
        float step = 0.0f;
        return line.getKeyFrameSpeedTime(seconds, step);
    }
    TimeLine line;
};

TEST(TimeLinePlaySpeed, EachKeyFrameStretchesTheSpanBeforeIt) {
    // A key frame's speed scales the length of the span before it, while the step inside a span
    // takes the speed of the key frame at its start. Frames 0 to 30 shrink to 30 * 0.5 = 15 played
    // frames at step 1; frames 30 to 60 keep their 30 and run at step 0.5 up to 15 + 30 = 45.
    Stretch stretch({{0, 1.0f}, {30, 0.5f}, {60, 1.0f}});
    for (unsigned int frame : {0u, 14u})
        EXPECT_FLOAT_EQ(stretch.speedAt(frame), 1.0f) << frame;
    for (unsigned int frame : {15u, 30u, 44u})
        EXPECT_FLOAT_EQ(stretch.speedAt(frame), 0.5f) << frame;
    EXPECT_FLOAT_EQ(stretch.speedAt(45), 1.0f);
    EXPECT_NEAR(stretch.timeAt(0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(stretch.timeAt(60 * kScenarioFrameTime), 1.5f, 1e-6f);
}

TEST(TimeLinePlaySpeed, ChangesOfTheKeyFramesChangeTheStretch) {
    Stretch stretch({{0, 1.0f}, {30, 0.5f}, {60, 1.0f}});
    // Asked once before the changes, so that an answer kept from here would show as stale below.
    EXPECT_NEAR(stretch.timeAt(60 * kScenarioFrameTime), 1.5f, 1e-6f);
    stretch.line.getKeyFrame(30)->setPlaySpeed(1.0f);
    EXPECT_NEAR(stretch.timeAt(60 * kScenarioFrameTime), 2.0f, 1e-5f);
    // The new span adds 30 * 2 = 60 frames to the 60 before it: 120 in all, or 4 s, where the
    // request for frame 200 is held. Frame 100 lies in that span and takes the 1 of its start;
    // frame 130 is past the end and takes the last speed.
    stretch.line.addKeyFrame(90)->setPlaySpeed(2.0f);
    EXPECT_NEAR(stretch.timeAt(200 * kScenarioFrameTime), 4.0f, 1e-5f);
    EXPECT_FLOAT_EQ(stretch.speedAt(100), 1.0f);
    EXPECT_FLOAT_EQ(stretch.speedAt(130), 2.0f);
    stretch.line.delKeyFrame(90);
    EXPECT_NEAR(stretch.timeAt(200 * kScenarioFrameTime), 2.0f, 1e-5f);
    // A negative speed counts the spans back to 0: the span after it is found by walking.
    Stretch back({{30, 1.0f}, {40, -10.0f}, {70, 1.0f}});
    EXPECT_FLOAT_EQ(back.speedAt(10), 1.0f);
    EXPECT_FLOAT_EQ(back.speedAt(40), 1.0f);
}

TEST(TimeLinePlaySpeed, EmptyUnitAndZeroSpeeds) {
    Stretch empty({});
    EXPECT_EQ(empty.speedAt(10), 1.0f);
    EXPECT_EQ(empty.timeAt(3.0f), 0.0f);

    Stretch unit({{0, 1.0f}, {45, 1.0f}});
    EXPECT_EQ(unit.speedAt(20), 1.0f);
    EXPECT_NEAR(unit.timeAt(100 * kScenarioFrameTime), 1.5f, 1e-6f);

    // A speed of 0 collapses the span before its key frame: it is passed at once, and it freezes the step.
    Stretch frozen({{0, 1.0f}, {30, 0.0f}, {60, 1.0f}});
    // The first span lasts 30 * 0 = 0 frames, so frame 0 already lies in the second, which runs at
    // the 0 of its start.
    for (unsigned int frame : {0u, 29u})
        EXPECT_FLOAT_EQ(frozen.speedAt(frame), 0.0f) << frame;
    EXPECT_FLOAT_EQ(frozen.speedAt(30), 1.0f);
}

TEST(TimeLinePlaySpeed, AbsurdSpeedsAndTimesGiveBoundedAnswers) {
    Stretch stretch({{10, -5.0f}, {20, std::numeric_limits<float>::quiet_NaN()}, {30, 1e30f}});
    for (const float t : {-1.0f, 0.5f, 1e30f, std::numeric_limits<float>::quiet_NaN()}) {
        const float time = stretch.timeAt(t);
        EXPECT_TRUE(std::isfinite(time)) << t;
        EXPECT_GE(time, 0.0f) << t;
    }
}

TEST(TimeLineClock, MovesForwardInSweepStepsAndBackwardAtOnce) {
    TimeLine line(nullptr);
    line.addKeyFrame(10);
    line.setTimePosition(1.0f, false);
    // A forward sweep may overshoot its target by up to one step of 1/300 s; the 1e-5 leaves room
    // for rounding.
    EXPECT_GE(line.getTimePosition(), 1.0f);
    EXPECT_LT(line.getTimePosition(), 1.0f + 1.0f / 300.0f + 1e-5f);
    line.setTimePosition(0.25f, false);
    EXPECT_EQ(line.getTimePosition(), 0.25f);
    line.setTimePosition(2.0f, true);
    EXPECT_EQ(line.getTimePosition(), 2.0f);
}

TEST(TimeLineClock, HugeNegativeAndNaNTimesEndAtOnce) {
    TimeLine line(nullptr);
    line.addKeyFrame(0);
    line.addKeyFrame(kLastScenarioFrame - 1);
    // Floats from 65536 up lie 1/128 s apart, more than twice the step, so adding it changes
    // nothing and a loop waiting for the sum would never end.
    line.setTimePosition(70000.0f, false); // beyond where 1/300 s still moves a float
    EXPECT_GE(line.getTimePosition(), 70000.0f);
    line.setTimePosition(1e30f, false);
    EXPECT_EQ(line.getTimePosition(), kLongestScenarioTime);
    line.setTimePosition(-1e30f, false);
    EXPECT_EQ(line.getTimePosition(), -kLongestScenarioTime);
    line.setTimePosition(std::numeric_limits<float>::quiet_NaN(), false);
    EXPECT_EQ(line.getTimePosition(), 0.0f);
}

} // namespace
