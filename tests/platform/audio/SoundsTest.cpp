// Sounds as the rendered mix hears them: played, stopped, looped, ended, placed and attenuated.
#include "MixFixture.h"

#include <OgreVector.h>

namespace rktest {
namespace {

constexpr float kAhead[3] = {0.0f, 0.0f, -1.0f};

TEST_F(MixTest, PlayedToneIsHeardAndStoppedToneFallsSilent) {
    // The silent start shows that the level measured later comes from the tone.
    EXPECT_LT(render(0.05).both(), kSilent);
    const int id = device.loadSoundFromFile(writeTone(scratch, "tone.wav", 1.0), /*positional=*/true);
    // An id may be 0, whereas a handle has to be above 0, since playSound returns 0 when it is
    // refused.
    ASSERT_GE(id, 0);
    const int handle = device.playSound(id, /*loop=*/true, false, 0.0f, 0.0f, kAhead, nullptr, 1);
    ASSERT_GT(handle, 0);
    EXPECT_GT(play(0.2).both(), kHeard);
    EXPECT_TRUE(device.IsActive(handle));

    device.stopSound(handle);
    EXPECT_FALSE(device.IsActive(handle));
    // Uses render, not play, so the stop has to work without an update in between.
    EXPECT_LT(render(0.05).both(), kSilent);
    device.stopSound(handle); // a second stop of a dead handle is harmless
}

TEST_F(MixTest, LoopingSoundOutlastsItsLengthAndOneShotEnds) {
    const std::string file = writeTone(scratch, "short.wav", 0.2);
    const int id = device.loadSoundFromFile(file, /*positional=*/true);
    // Loading the same file again returns the id it already has.
    EXPECT_EQ(device.loadSoundFromFile(file, /*positional=*/true), id);
    const int looping = device.playSound(id, /*loop=*/true, false, 0.0f, 0.0f, kAhead, nullptr, 1);
    // The last 50 ms of a full second are measured, five lengths into the 0.2 second tone, so only
    // a loop can still be heard.
    EXPECT_GT(play(1.0).both(), kHeard);
    EXPECT_TRUE(device.IsActive(looping));

    device.stopSound(looping);
    const int once = device.playSound(id, /*loop=*/false, false, 0.0f, 0.0f, kAhead, nullptr, 1);
    ASSERT_GT(once, 0);
    // The lookup by file gives the handle of the playing sound, not the id from loading, and -1
    // once the sound has ended.
    EXPECT_EQ(device.getIdFromStrFile(file), once);
    EXPECT_LT(play(0.5).both(), kSilent);
    EXPECT_FALSE(device.IsActive(once));
    EXPECT_EQ(device.getIdFromStrFile(file), -1);
}

TEST_F(MixTest, DirectSoundEndsAndFreesItsVoice) {
    const std::string file = writeTone(scratch, "swing.wav", 0.2);
    // Takes all eight voices, so the loops further down can start only if each of these is given
    // back.
    for (int i = 0; i < kVoices; ++i) {
        ASSERT_TRUE(device.playSoundDirect(file, false, /*positional=*/true, 0.0f, 30.0f, 0.0f, 0.0f, -1.0f, 2));
    }
    const int playing = device.getIdFromStrFile(file);
    EXPECT_GT(playing, 0);
    EXPECT_TRUE(device.IsActive(playing));
    EXPECT_GT(play(0.1).both(), kHeard);
    // By now 0.5 seconds have been played, well past the tone's 0.2.
    EXPECT_LT(play(0.4).both(), kSilent);
    EXPECT_EQ(device.getIdFromStrFile(file), -1);

    // Every voice came back: as many looping sounds as there are voices play at once.
    const int id = device.loadSoundFromFile(file, /*positional=*/true);
    for (int i = 0; i < kVoices; ++i) {
        EXPECT_GT(device.playSound(id, /*loop=*/true, false, 0.0f, 0.0f, kAhead, nullptr, 1), 0);
    }
}

// Seven loops and a one-shot fill the eight voices. Further sounds then show who gives way: a
// one-shot yields to a newcomer of equal or higher priority, while a loop keeps its voice whatever
// the priority.
TEST_F(MixTest, FullPoolKeepsLoopsAndGivesWayByPriority) {
    const int id = device.loadSoundFromFile(writeTone(scratch, "tone.wav", 1.0), /*positional=*/true);
    std::vector<int> loops;
    for (int i = 0; i < kVoices - 1; ++i) {
        loops.push_back(device.playSound(id, /*loop=*/true, false, 0.0f, 0.0f, kAhead, nullptr, 1));
    }
    const int important = device.playSound(id, /*loop=*/false, false, 0.0f, 0.0f, kAhead, nullptr, 5);
    ASSERT_GT(important, 0);
    // Refused with 0: the one-shot in the pool has priority 5, and the loops stay although their
    // priority equals the newcomer's.
    EXPECT_EQ(device.playSound(id, /*loop=*/false, false, 0.0f, 0.0f, kAhead, nullptr, 1), 0);
    EXPECT_TRUE(device.IsActive(important));

    // Equal priority is enough to replace the older one-shot.
    const int newer = device.playSound(id, /*loop=*/false, false, 0.0f, 0.0f, kAhead, nullptr, 5);
    EXPECT_GT(newer, 0);
    EXPECT_FALSE(device.IsActive(important));
    // A loop can take a one-shot's voice as well. After this the pool holds eight loops.
    const int lastLoop = device.playSound(id, /*loop=*/true, false, 0.0f, 0.0f, kAhead, nullptr, 9);
    EXPECT_GT(lastLoop, 0);
    EXPECT_FALSE(device.IsActive(newer));
    // With no one-shot left to replace, even priority 9 gets no voice.
    EXPECT_EQ(device.playSound(id, /*loop=*/false, false, 0.0f, 0.0f, kAhead, nullptr, 9), 0);
    for (int handle : loops) {
        EXPECT_TRUE(device.IsActive(handle));
    }
}

TEST_F(MixTest, DistanceAttenuatesBetweenMinimumAndMaximum) {
    const int id = device.loadSoundFromFile(writeTone(scratch, "tone.wav", 1.0), /*positional=*/true);
    const float near[3] = {0.0f, 0.0f, -3.0f};
    const int handle = device.playSound(id, /*loop=*/true, false, 0.0f, 0.0f, near, nullptr, 1);
    // Set before anything is rendered, so the first measurement already uses the range from 0 to
    // 30.
    device.setSoundAtten(handle, true, 0.0f, 30.0f);
    const double nearLevel = play(0.1).both();

    const float far[3] = {0.0f, 0.0f, -24.0f};
    device.setSoundPosition(handle, far);
    const double farLevel = play(0.1).both();
    // At 24 of 30 units the tone must be faint but present: the bound is 0.02 / 4 = 0.005.
    EXPECT_GT(farLevel, kHeard / 4);
    EXPECT_GT(nearLevel, 2.0 * farLevel);

    const float beyond[3] = {0.0f, 0.0f, -40.0f};
    device.setSoundPosition(handle, beyond);
    // 40 units lie beyond the maximum of 30, where nothing remains to be heard.
    EXPECT_LT(play(0.1).both(), kSilent);

    // With attenuation off the distance no longer counts: still 40 units away, the tone returns to
    // within a quarter of its level at 3 units.
    device.setSoundAtten(handle, false, 0.0f, 30.0f);
    EXPECT_NEAR(play(0.1).both(), nearLevel, nearLevel * 0.25);
}

// With +y up, left is -x when facing -z, and -z when facing +x. Both cases therefore put the sound
// five units to the left, and the second fails if the orientation is ignored.
TEST_F(MixTest, SoundOnTheListenersLeftIsLouderOnTheLeft) {
    struct Case {
        const char* what;
        Ogre::Vector3 facing;
        float position[3];
    };
    const Case cases[] = {
        {"facing ahead, sound to -x", Ogre::Vector3::NEGATIVE_UNIT_Z, {-5.0f, 0.0f, 0.0f}},
        {"facing +x, sound to -z", Ogre::Vector3::UNIT_X, {0.0f, 0.0f, -5.0f}},
    };
    const int id = device.loadSoundFromFile(writeTone(scratch, "tone.wav", 1.0), /*positional=*/true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        device.setListenerOrientation(c.facing, Ogre::Vector3::UNIT_Y);
        const int handle = device.playSound(id, /*loop=*/true, false, 0.0f, 30.0f, c.position, nullptr, 1);
        const ChannelLevels levels = play(0.1);
        EXPECT_GT(levels.left, kHeard);
        EXPECT_GT(levels.left, 2.0 * levels.right);
        // Otherwise this loop would still sound in the next case and blur its levels.
        device.stopSound(handle);
    }
}

TEST_F(MixTest, ListenerPositionMovesWithTheListener) {
    const int id = device.loadSoundFromFile(writeTone(scratch, "tone.wav", 1.0), /*positional=*/true);
    const float at[3] = {100.0f, 0.0f, 0.0f};
    device.playSound(id, /*loop=*/true, false, 0.0f, 30.0f, at, nullptr, 1);
    // The sound is 100 units out, beyond the range of 30 given to playSound. Moving the listener
    // to one unit from it makes it audible without touching the sound.
    EXPECT_LT(play(0.1).both(), kSilent);
    device.setListenerPosition(Ogre::Vector3(100.0f, 0.0f, 1.0f));
    EXPECT_GT(play(0.1).both(), kHeard);
}

TEST_F(MixTest, LoopPausesBetweenRepetitions) {
    const int id = device.loadSoundFromFile(writeTone(scratch, "drip.wav", 0.1), /*positional=*/true);
    const int handle = device.playSound(id, /*loop=*/true, false, 0.0f, 0.0f, kAhead, nullptr, 1);
    // Equal bounds fix the pause at 0.5 seconds, which makes the timing below predictable. The
    // tone sounds from 0 to 0.1 seconds, pauses until 0.6 and sounds again until 0.7.
    device.setSoundInterim(handle, 0.5f, 0.5f);
    float low = -1.0f;
    float high = -1.0f;
    device.getSoundInterim(handle, low, high);
    EXPECT_EQ(low, 0.5f);
    EXPECT_EQ(high, 0.5f);

    EXPECT_GT(play(0.05).both(), kHeard);
    // Measures 0.30 to 0.35 seconds, inside the pause.
    EXPECT_LT(play(0.3).both(), kSilent); // in the pause
    // A loop that is waiting for its next repetition still counts as active.
    EXPECT_TRUE(device.IsActive(handle));
    // Measures 0.60 to 0.65 seconds, the first half of the second repetition.
    EXPECT_GT(play(0.3).both(), kHeard); // the next repetition
}

TEST_F(MixTest, UnplacedDirectSoundPlaysAtFullVolumeAnywhere) {
    const std::string file = writeTone(scratch, "step.wav", 1.0);
    // The position, 500 units to the side, is far outside the range of 30 and would silence or pan
    // a positional sound. Here it must have no effect, so both channels agree to within a tenth of
    // their mean.
    ASSERT_TRUE(device.playSoundDirect(file, false, /*positional=*/false, 0.0f, 30.0f, 500.0f, 0.0f, 0.0f, 2));
    const ChannelLevels levels = play(0.1);
    EXPECT_GT(levels.both(), kHeard);
    EXPECT_NEAR(levels.left, levels.right, levels.both() * 0.1);
}

} // namespace
} // namespace rktest
