// Files that do not load, devices without output and the lookup through Ogre's resource groups.
#include "MixFixture.h"

#include <OgreResourceGroupManager.h>

namespace rktest {
namespace {

constexpr float kAhead[3] = {0.0f, 0.0f, -1.0f};

// Runs every bad path through each way of loading or playing, then checks that the mix is still
// silent and that a good file still loads.
TEST_F(MixTest, FilesThatDoNotLoadPlayNothing) {
    const std::string good = writeTone(scratch, "good.wav", 0.5);
    // The bytes of a valid file, of which "header only" keeps the first 44: a plain PCM header
    // with no samples behind it.
    const std::string wav = scratch.read("good.wav");
    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        {"missing", (scratch.path() / "missing.wav").string()},
        {"empty", scratch.write("empty.wav", "").string()},
        {"not a sound", scratch.write("text.wav", "this is not a sound file at all").string()},
        {"header only", scratch.write("cut.wav", wav.substr(0, 44)).string()},
        {"cut ogg header", scratch.write("cut.ogg", "OggS\0\0\0\0garbage").string()},
        {"empty name", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Failure looks different from call to call: loading gives a negative id, a direct play
        // false, music zero or less, and the lookup by file -1.
        EXPECT_LT(device.loadSoundFromFile(c.path, true), 0);
        EXPECT_FALSE(device.playSoundDirect(c.path, false, true, 0.0f, 30.0f, 0.0f, 0.0f, 0.0f, 2));
        EXPECT_LE(device.playMusic(c.path, true, false), 0);
        EXPECT_EQ(device.getIdFromStrFile(c.path), -1);
    }
    // One negative id and one far above what the few loads here could have given out.
    for (int id : {-1, 12345}) {
        EXPECT_LE(device.playSound(id, true, false, 0.0f, 0.0f, kAhead, nullptr, 1), 0);
    }
    // Handles that name nothing change nothing.
    for (int handle : {-1, 0, 999}) {
        device.stopSound(handle);
        device.stopMusic(handle);
        device.setSoundPosition(handle, kAhead);
        device.setSoundAtten(handle, true, 1.0f, 2.0f);
        device.setSoundInterim(handle, 1.0f, 2.0f);
        // Starting at -1 proves that the call writes both values: an unknown handle reads back 0,
        // not the 1 and 2 set just before.
        float low = -1.0f;
        float high = -1.0f;
        device.getSoundInterim(handle, low, high);
        EXPECT_EQ(low, 0.0f);
        EXPECT_EQ(high, 0.0f);
        EXPECT_FALSE(device.IsActive(handle));
    }
    EXPECT_LT(play(0.1).both(), kSilent);
    EXPECT_GE(device.loadSoundFromFile(good, true), 0);
}

// Uses TEST and a device of its own because the fixture would already have initialized one.
TEST(AudioDeviceWithoutOutput, RunsOnSilently) {
    ScratchDir scratch;
    const std::string file = writeTone(scratch, "tone.wav", 0.5);
    OrvelEngine::OvAudioDevice device;
    const float at[3] = {0.0f, 0.0f, 0.0f};
    // Run in three states: before initialize, after a failed one and after finalize. The calls
    // without a result are there to show that they return without harm.
    auto expectNothingPlays = [&] {
        EXPECT_LT(device.loadSoundFromFile(file, true), 0);
        EXPECT_LE(device.playSound(0, true, false, 0.0f, 0.0f, at, nullptr, 1), 0);
        EXPECT_FALSE(device.playSoundDirect(file, true, true, 0.0f, 30.0f, 0.0f, 0.0f, 0.0f, 2));
        EXPECT_LE(device.playMusic(file, true, false), 0);
        EXPECT_EQ(device.getIdFromStrFile(file), -1);
        EXPECT_FALSE(device.IsActive(1));
        device.setListenerPosition(Ogre::Vector3::ZERO);
        device.setListenerOrientation(Ogre::Vector3::NEGATIVE_UNIT_Z, Ogre::Vector3::UNIT_Y);
        device.setSoundPosition(1, at);
        device.setSoundAtten(1, true, 0.0f, 1.0f);
        device.stopSound(1);
        device.stopMusic(1);
        device.update(0.1f);
        // Room for one stereo frame, the amount asked for below.
        float frames[2];
        EXPECT_FALSE(device.renderMix(frames, 1));
    };
    expectNothingPlays(); // before initialize
    EXPECT_FALSE(device.initialize(32, true, "no such sound output"));
    // A failed initialize has to leave the device as inert as it was before.
    expectNothingPlays();
    device.finalize();
    // The second call finds nothing left to shut down and must be accepted all the same.
    device.finalize();
    expectNothingPlays();
}

TEST_F(MixTest, FinalizeSilencesAndTheDeviceStartsAgain) {
    const std::string file = writeTone(scratch, "tone.wav", 1.0);
    ASSERT_TRUE(device.playSoundDirect(file, true, true, 0.0f, 30.0f, 0.0f, 0.0f, -1.0f, 2));
    // The tone has not been rendered yet, so finalize meets a sound that is still playing.
    device.finalize();
    EXPECT_EQ(device.getIdFromStrFile(file), -1);
    ASSERT_TRUE(device.initializeOffline(kVoices, true, kMixRate));
    // Silence here shows that the old sound did not carry over into the new session.
    EXPECT_LT(render(0.05).both(), kSilent);
    ASSERT_TRUE(device.playSoundDirect(file, false, true, 0.0f, 30.0f, 0.0f, 0.0f, -1.0f, 2));
    EXPECT_GT(play(0.1).both(), kHeard);
}

TEST_F(MixTest, SoundsAreFoundInResourceGroupsBeforePaths) {
    // Has to exist before ResourceGroupManager::getSingleton is used below.
    OgreRootOnly ogre;
    ScratchDir packs;
    // Written before the location is added so that Ogre's listing includes it. The sound is later
    // asked for by its bare name, without the folder, so the lookup has to go through the group.
    writeTone(packs, "rain.ogg", 0.5);
    Ogre::ResourceGroupManager::getSingleton().addResourceLocation(packs.path().string(), "FileSystem", "Weather");
    Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();

    EXPECT_GE(device.loadSoundFromFile("rain.ogg", true), 0);
    ASSERT_TRUE(device.playSoundDirect("rain.ogg", false, true, 0.0f, 30.0f, 0.0f, 0.0f, -1.0f, 2));
    EXPECT_GT(device.getIdFromStrFile("rain.ogg"), 0);
    EXPECT_GT(play(0.1).both(), kHeard);
    // This name was put neither in the group nor in a folder, so both ways of finding it fail.
    EXPECT_LT(device.loadSoundFromFile("thunder.ogg", true), 0);
}

} // namespace
} // namespace rktest
