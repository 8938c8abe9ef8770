/*
 * Plays environment sounds through the fixture's audio device and judges them by the channel
 * levels of the mixed output. The audible sounds hang on child nodes whose parents carry the
 * position and scale, so both have to be taken from the world transform. The sounds are locals of
 * the tests and so die before the fixture's graph, from which they remove their nodes.
 */
#include "MixFixture.h"
#include "SceneGraph.h"

#include <OrvelEngine/scene/object/OvEnvSound.h>

#include <gtest/gtest.h>

#include <memory>

using OrvelEngine::OvEnvSound;

namespace {

class EnvSoundTest : public rktest::MixTest {
protected:
    void SetUp() override {
        MixTest::SetUp();
        tone = rktest::writeTone(scratch, "brook.wav", 0.5);
    }

    /// A sound on a node of its own below a parent placed at `position` with a uniform `scale`.
    std::unique_ptr<OvEnvSound> soundAt(const Ogre::String& name, const Ogre::Vector3& position, float scale) {
        Ogre::SceneNode* parent = graph.node(name + "-parent");
        parent->setPosition(position);
        parent->setScale(Ogre::Vector3(scale));
        return std::make_unique<OvEnvSound>(&device, nullptr, parent->createChildSceneNode(name), name, tone);
    }

    static constexpr double kSeconds = 0.3;
    objecttest::SceneGraph graph;
    std::string tone;
};

TEST_F(EnvSoundTest, LoopsWhileItLivesAndStopsWithItsNode) {
    auto sound = soundAt("brook", Ogre::Vector3::ZERO, 1.0f);
    EXPECT_EQ(sound->getObjType(), OrvelEngine::SceneObjType::EnvSound);
    EXPECT_EQ(sound->getSoundFile(), tone);
    ASSERT_GT(sound->getSoundId(), 0);
    // Longer than the tone itself: it loops.
    EXPECT_GT(play(1.2).both(), rktest::kHeard);

    // Only the sound's own node goes with it; the parent stays in the graph.
    sound.reset();
    EXPECT_LT(play(kSeconds).both(), rktest::kSilent);
    EXPECT_FALSE(graph.manager->hasSceneNode("brook"));
    EXPECT_TRUE(graph.manager->hasSceneNode("brook-parent"));
}

TEST_F(EnvSoundTest, FollowsItsNodeAndFadesOverTenTimesItsWorldScale) {
    // Both 20 units away: one fades out over 30 units and is still heard, the other over 10 and is not.
    auto wide = soundAt("wide", Ogre::Vector3(20, 0, 0), 3.0f);
    auto narrow = soundAt("narrow", Ogre::Vector3(0, 0, 20), 1.0f);
    wide->updateWorldBoundingBox();
    narrow->updateWorldBoundingBox();
    const rktest::ChannelLevels both = play(kSeconds);
    EXPECT_GT(both.right, rktest::kHeard);

    // With `wide` gone only `narrow` is left, so silence shows that 20 units lies beyond its range
    // of 10 x 1.
    wide.reset();
    EXPECT_LT(play(kSeconds).both(), rktest::kSilent);
}

TEST_F(EnvSoundTest, PauseRangeReachesTheDevice) {
    auto sound = soundAt("brook", Ogre::Vector3::ZERO, 1.0f);
    sound->SetInterimInfo(0.5f, 1.5f);
    float low = 0.0f;
    float high = 0.0f;
    sound->GetInterimInfo(low, high);
    EXPECT_EQ(low, 0.5f);
    EXPECT_EQ(high, 1.5f);
}

TEST_F(EnvSoundTest, FileThatDoesNotLoadPlaysNothingAndIgnoresTheRest) {
    Ogre::SceneNode* node = graph.node("missing");
    // The cast gives both list entries one type; with a bare nullptr the type of the list could
    // not be deduced.
    for (OrvelEngine::OvAudioDevice* audio : {&device, static_cast<OrvelEngine::OvAudioDevice*>(nullptr)}) {
        auto sound = std::make_unique<OvEnvSound>(audio, nullptr, nullptr, "missing", "no-such-file.wav");
        EXPECT_EQ(sound->getSoundId(), 0);
        sound->setSceneNode(node);
        sound->updateWorldBoundingBox();
        sound->SetInterimInfo(1.0f, 2.0f);
        // Neither value was ever set as a range, so a getter that writes anything at all is
        // noticed.
        float low = -1.0f;
        float high = -1.0f;
        sound->GetInterimInfo(low, high);
        EXPECT_EQ(low, -1.0f);
        EXPECT_EQ(high, -1.0f);
        // Detaching first keeps the node alive for the second pass, since a sound removes the node
        // it still holds when it is destroyed.
        sound->setSceneNode(nullptr);
    }
    EXPECT_LT(play(kSeconds).both(), rktest::kSilent);
}

} // namespace
