// Music, streamed and decoded whole, as the rendered mix hears it.
#include "MixFixture.h"

namespace rktest {
namespace {

class MusicTest : public MixTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override { ASSERT_TRUE(device.initializeOffline(kVoices, /*streamMusic=*/GetParam(), kMixRate)); }
};

TEST_P(MusicTest, LoopingMusicPlaysOnAndStops) {
    // Longer than the stream's buffers, so that a streamed piece is refilled and wraps round.
    const int handle = device.playMusic(writeTone(scratch, "theme.ogg", 0.6, 330.0, 2), /*loop=*/true, false);
    ASSERT_GT(handle, 0);
    EXPECT_GT(play(2.0).both(), kHeard);
    EXPECT_TRUE(device.IsActive(handle));
    device.stopMusic(handle);
    EXPECT_FALSE(device.IsActive(handle));
    EXPECT_LT(render(0.05).both(), kSilent);
}

TEST_P(MusicTest, MusicThatDoesNotLoopEnds) {
    const int handle = device.playMusic(writeTone(scratch, "jingle.ogg", 0.5), /*loop=*/false, false);
    ASSERT_GT(handle, 0);
    EXPECT_GT(play(0.2).both(), kHeard);
    EXPECT_LT(play(0.6).both(), kSilent);
    EXPECT_FALSE(device.IsActive(handle));
}

TEST_P(MusicTest, ExclusiveMusicStopsTheOthers) {
    const int first = device.playMusic(writeTone(scratch, "a.ogg", 1.0), /*loop=*/true, false);
    const int second = device.playMusic(writeTone(scratch, "b.wav", 1.0), /*loop=*/true, false);
    EXPECT_TRUE(device.IsActive(first));
    EXPECT_TRUE(device.IsActive(second));
    const int third = device.playMusic(writeTone(scratch, "c.ogg", 1.0), /*loop=*/true, /*exclusive=*/true);
    EXPECT_FALSE(device.IsActive(first));
    EXPECT_FALSE(device.IsActive(second));
    EXPECT_TRUE(device.IsActive(third));
}

INSTANTIATE_TEST_SUITE_P(StreamedAndWhole, MusicTest, ::testing::Bool());

} // namespace
} // namespace rktest
