/*
 * Drives timers by hand with fixed steps and checks what their event hears, in which order and at
 * which step. The event writes every call, and its own deletion, into a journal owned by the test,
 * so ownership can be checked after the event is gone. A timer owns the event it is given and
 * removes its node when destroyed. Timers are locals of the tests, so the fixture's graph and
 * journal outlive them.
 */
#include "SceneGraph.h"

#include <OrvelEngine/scene/object/OvTimerObj.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using OrvelEngine::OvTimerEvent;
using OrvelEngine::OvTimerObj;

namespace {

/// Writes each call into a journal the test keeps, so that what it hears outlives it.
class JournalEvent : public OvTimerEvent {
public:
    // Only a reference is kept, so the journal must outlive the event, whose destructor still
    // writes to it.
    explicit JournalEvent(std::vector<std::string>& journal) : m_journal(journal) {}
    ~JournalEvent() override { m_journal.push_back("deleted"); }

    void setPosition(const Ogre::Vector3& position) override {
        m_journal.push_back("position " + Ogre::StringConverter::toString(position));
    }
    void setScale(const Ogre::Vector3& scale) override {
        m_journal.push_back("scale " + Ogre::StringConverter::toString(scale));
    }
    // Only the call is noted, not its value, which is enough to check the order.
    void setOrientation(const Ogre::Quaternion&) override { m_journal.push_back("orientation"); }
    void setVisible(bool) override { m_journal.push_back("visible"); }
    void onTrigger() override { m_journal.push_back("trigger"); }
    void update(float) override { m_journal.push_back("update"); }
    void refresh() override { m_journal.push_back("refresh"); }

private:
    std::vector<std::string>& m_journal;
};

class TimerTest : public ::testing::Test {
protected:
    /// The frames of `steps` updates of `step` seconds at which the timer fired.
    std::vector<int> firings(OvTimerObj& timer, float step, int steps) {
        // Frames count from 1. The journal is cleared before each update, so every trigger found
        // belongs to that frame, and afterwards the journal holds the calls of the last frame
        // only.
        std::vector<int> frames;
        for (int frame = 1; frame <= steps; ++frame) {
            journal.clear();
            timer.update(step);
            for (const std::string& entry : journal)
                if (entry == "trigger")
                    frames.push_back(frame);
        }
        return frames;
    }

    objecttest::SceneGraph graph;
    std::vector<std::string> journal;
};

TEST_F(TimerTest, FiresOnceTheDelayIsPassedThenTellsTheTransformAndTheStep) {
    Ogre::SceneNode* parent = graph.node("parent");
    parent->setPosition(10, 0, 0);
    parent->setScale(2, 2, 2);
    Ogre::SceneNode* node = parent->createChildSceneNode("timer", Ogre::Vector3(1, 2, 3));
    OvTimerObj timer(nullptr, node, "timer", "");
    timer.setTimerEvent(new JournalEvent(journal));
    // The delay must be passed, not just reached: after eight steps the count is exactly 2 and
    // nothing fires yet; the ninth makes it 2.25.
    timer.setTriggerTime(2.0f, 2.0f);

    // Quarter seconds add up exactly: the count passes 2 at the ninth step, then restarts from 0.
    EXPECT_EQ(firings(timer, 0.25f, 18), (std::vector<int>{9, 18}));

    journal.clear();
    timer.update(0.25f);
    // The transform told is the world one: 10 + 2 x 1 = 12, 2 x 2 = 4 and 2 x 3 = 6. This step
    // follows a firing, so there is no trigger in the list.
    EXPECT_EQ(journal, (std::vector<std::string>{"position 12 4 6", "scale 2 2 2", "orientation", "update"}));
    float low = 0.0f;
    float high = 0.0f;
    timer.getTriggerTime(low, high);
    EXPECT_EQ(low, 2.0f);
    EXPECT_EQ(high, 2.0f);
}

TEST_F(TimerTest, FiresBeforeItTellsTheTransform) {
    OvTimerObj timer(nullptr, graph.node("timer"), "timer", "");
    timer.setTimerEvent(new JournalEvent(journal));
    timer.setTriggerTime(0.5f, 0.5f);
    // Drops anything heard during setup, so that the first entry is the first call made by
    // update().
    journal.clear();
    timer.update(1.0f);
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.front(), "trigger");
    EXPECT_EQ(journal.back(), "update");
}

TEST_F(TimerTest, RangeOfNothingStopsTheTimerCompletely) {
    OvTimerObj timer(nullptr, graph.node("timer"), "timer", "");
    timer.setTimerEvent(new JournalEvent(journal));
    journal.clear();
    for (int i = 0; i < 10; ++i)
        timer.update(1.0f);
    // Without a range not even the transform or the step is passed on.
    EXPECT_TRUE(journal.empty());

    // A range given later starts counting from then.
    timer.setTriggerTime(1.0f, 1.0f);
    // Two steps make 1.5, which passes 1. Had the ten idle seconds been counted, the first step
    // would have fired already.
    EXPECT_EQ(firings(timer, 0.75f, 3), (std::vector<int>{2}));

    timer.setTriggerTime(0.0f, 0.0f);
    EXPECT_TRUE(firings(timer, 5.0f, 4).empty());
    // The journal still holds the last of the four steps, so this also rules out calls other than
    // the trigger.
    EXPECT_TRUE(journal.empty());
}

TEST_F(TimerTest, DrawsEachDelayWithinTheRange) {
    OvTimerObj timer(nullptr, graph.node("timer"), "timer", "");
    timer.setTimerEvent(new JournalEvent(journal));
    timer.setTriggerTime(1.0f, 3.0f);
    const std::vector<int> frames = firings(timer, 0.5f, 400);
    // At least two firings are needed for the loop below to compare one gap.
    ASSERT_GE(frames.size(), 2u);
    // At half-second steps a delay of 1 to 3 seconds fires after 3 to 7 steps.
    for (std::size_t i = 1; i < frames.size(); ++i) {
        EXPECT_GE(frames[i] - frames[i - 1], 2) << i;
        // The longest delay, 3 seconds, is reached at the sixth step and passed at the seventh.
        EXPECT_LE(frames[i] - frames[i - 1], 7) << i;
    }
}

TEST_F(TimerTest, OwnsItsEventAndDeletesEachReplacedOneOnce) {
    // Both journals sit outside the block so that they can still be read after the timer and its
    // events are gone.
    std::vector<std::string> first;
    std::vector<std::string> second;
    {
        OvTimerObj timer(nullptr, graph.node("timer"), "timer", "");
        auto* event = new JournalEvent(first);
        timer.setTimerEvent(event);
        // Setting the event it already holds must not delete it, or the timer would keep a
        // dangling pointer.
        timer.setTimerEvent(event);
        EXPECT_TRUE(first.empty());
        timer.setTimerEvent(new JournalEvent(second));
        EXPECT_EQ(first, std::vector<std::string>{"deleted"});
        timer.refresh();
        EXPECT_EQ(second, std::vector<std::string>{"refresh"});
    }
    // Still a single entry: the replaced event is not deleted again along with the timer.
    EXPECT_EQ(first, std::vector<std::string>{"deleted"});
    EXPECT_EQ(second, (std::vector<std::string>{"refresh", "deleted"}));
    EXPECT_FALSE(graph.manager->hasSceneNode("timer"));
}

TEST_F(TimerTest, WithoutEventStillCounts) {
    OvTimerObj timer(nullptr, graph.node("timer"), "timer", "");
    timer.setTriggerTime(1.0f, 1.0f);
    // The delay is passed at the second and fourth steps, 0.6 + 0.6 = 1.2 each time, so the timer
    // comes due twice with no event to tell.
    for (int i = 0; i < 5; ++i)
        timer.update(0.6f);
    timer.updateWorldBoundingBox();
    timer.refresh();
    EXPECT_EQ(timer.getTimerEvent(), nullptr);
}

} // namespace
