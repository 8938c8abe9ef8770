// What the engine's motion-event listener does with each kind of event, on a host's scene with a main character.
#include "CharacterWorld.h"
#include "MixFixture.h"
#include "ModelFactory.h"

#include <OrvelEngine/avatar/OvAvatar.h>
#include <OrvelEngine/avatar/OvAvatarLoader.h>
#include <OrvelEngine/character/OvCharacterMotionEvent.h>
#include <OrvelEngine/character/OvCharacterMotionEventListener.h>
#include <OrvelEngine/character/OvCharacterType.h>
#include <OrvelEngine/scene/OvSceneDesc.h>
#include <OrvelEngine/scene/camera/OvCameraShockManager.h>

#include <rk/render/CCameraShakeMgr.h>
#include <rk/render/RkAvatar.h>
#include <rk/render/RkEntity.h>

#include <rk/terrain/OvTerrainSceneManager.h>

#include <OgreResourceGroupManager.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace chartest {
namespace {

using namespace OrvelEngine;

/// A host's scene: its main character and its step sounds.
class HostScene : public OvScene {
public:
    // The device passed in is the fixture's own, so a sound that the listener starts through the
    // scene can be looked up there by the tests.
    explicit HostScene(OvAudioDevice* audio) : OvScene("characters", Ogre::OvTerrainSceneManager::TYPE_NAME, audio) {}
    // Gives null until SetUp has created the player, and null again from the start of TearDown.
    OvCharacter* getMainCharacter() override { return main; }
    const OvSceneDesc* getCurSceneDesc() override { return &desc; }

    OvCharacter* main = nullptr;
    OvSceneDesc desc;
};

/// A host's character that records the reactions the listener asks of it.
class Actor : public OvCharacter {
public:
    using OvCharacter::OvCharacter;
    // Answers whatever the test last stored in the flag, so a case can turn wet without any water
    // in the terrain.
    bool isInWater() override { return inWater; }
    void onHit() override { ++hits; }
    void onTeleportPos() override { ++teleports; }
    void onCastOut(float lengthFrames) override { castOut.push_back(lengthFrames); }
    // Only records the request and does not call the base, so the character stays where it is and
    // the test can read the duration in seconds.
    void startSlip(float duration, const String& animationName) override {
        slips.push_back(duration);
        slipAnimation = animationName;
    }

    bool inWater = false;
    int hits = 0;
    int teleports = 0;
    std::vector<float> castOut;
    std::vector<float> slips;
    String slipAnimation;
};

// The factory handed to createChar. It has to build an Actor, because actor() casts the result
// down without a check.
OvCharacter* makeActor(unsigned int id, unsigned int descId, OvAvatar* avatar) {
    return new Actor(id, static_cast<int>(descId), avatar);
}

class MotionEventListenerTest : public CharacterWorld {
protected:
    // The order matters: the audio device must run before the base set-up, since makeScene hands
    // it to the scene. The step sounds and the player come afterwards because they need that
    // scene. A failed ASSERT here makes GoogleTest skip the test body.
    void SetUp() override {
        ASSERT_TRUE(audio.initializeOffline(8, /*streamMusic=*/false, rktest::kMixRate));
        content.write("Shocks.xml", R"(<Shocks><Shock Id="3" Time="2" Amplitude="0.2"/></Shocks>)");
        CharacterWorld::SetUp();
        host().desc.StepSound = rktest::writeTone(tones, "step.wav", 1.0);
        host().desc.StepSoundL = rktest::writeTone(tones, "step_left.wav", 1.0);
        host().desc.WaterStepSound = rktest::writeTone(tones, "splash.wav", 1.0);
        host().desc.WaterStepSoundL = rktest::writeTone(tones, "splash_left.wav", 1.0);
        shout = rktest::writeTone(tones, "shout.wav", 1.0);
        player = actor(1, Ogre::Vector3(2, 0, 2));
        host().main = player;
    }
    // Clears the main character before the base tears the world down, so that the scene cannot
    // hand out a pointer to a character that is already gone.
    void TearDown() override {
        host().main = nullptr;
        CharacterWorld::TearDown();
    }
    std::unique_ptr<OvScene> makeScene() override { return std::make_unique<HostScene>(&audio); }
    // Valid only once the base SetUp has run; the unchecked cast relies on makeScene building a
    // HostScene.
    HostScene& host() { return static_cast<HostScene&>(*scene); }

    // The height in the given position is ignored: the figure is put on the slope at its x and z.
    // The look is loaded first, so callers may use the avatar at once. The checks are EXPECTs
    // because an ASSERT cannot be used in a function that returns a value.
    Actor* actor(unsigned int id, const Ogre::Vector3& at, unsigned int kind = kGuard) {
        auto* made = static_cast<Actor*>(manager().createChar(id, kind, makeActor));
        EXPECT_NE(made, nullptr);
        EXPECT_TRUE(waitLoaded(made->getAvatar()));
        made->setPosition(Ogre::Vector3(at.x, ground(at.x, at.z), at.z), true);
        return made;
    }
    // Calls the listener directly, without a playing motion, which is why the animation state is
    // null. The length in frames matters to the cast-out event, which passes it on to the
    // character.
    void fire(OvCharacter* character, OvCharacterMotionEvent& event, float lengthFrames = 30.0f) {
        listener.onMotionEvent(character, &event, nullptr, lengthFrames);
    }
    // The device gives -1 when it has no sound of that file under way.
    bool playing(const std::string& file) { return audio.getIdFromStrFile(file) != -1; }
    /// Lets every sound started so far end.
    void silence() {
        // Interleaved stereo: three samples per unit of the rate make one and a half seconds. At a
        // rate of 48000 that would be 144000 samples, or 72000 frames once halved below, matching
        // the 1.5 seconds given to update.
        std::vector<float> mix(static_cast<std::size_t>(rktest::kMixRate) * 3);
        audio.renderMix(mix.data(), static_cast<int>(mix.size() / 2));
        audio.update(1.5f);
    }

    OvAudioDevice audio;
    rktest::ScratchDir tones;
    std::string shout;
    Actor* player = nullptr;
    OvCharacterMotionEventListener listener;
};

TEST_F(MotionEventListenerTest, AnotherCharactersSoundIsPlayedOnlyWithinThirtyUnitsOfTheMainCharacter) {
    OvMotionEventSound sound;
    sound.RndSoundFile = {shout};
    // Ten units along z from the player, well inside the range.
    Actor* near = actor(2, Ogre::Vector3(2, 0, 12));
    fire(near, sound);
    EXPECT_TRUE(playing(shout));
    silence();
    ASSERT_FALSE(playing(shout));

    // 31 units off in a straight line over the plane: out of hearing.
    Actor* far = actor(3, Ogre::Vector3(2, 0, 2));
    // The offset is added to the player's own position, height included, so the rise of the slope
    // does not lengthen the distance being tested.
    far->setPosition(player->getPosition() + Ogre::Vector3(0, 0, 31), true);
    fire(far, sound);
    EXPECT_FALSE(playing(shout));
    far->setPosition(player->getPosition() + Ogre::Vector3(0, 0, 29.9f), true);
    fire(far, sound);
    EXPECT_TRUE(playing(shout));
    silence();

    // A hidden character fires nothing.
    near->setVisible(false);
    // This character was heard from the same place above, so only its being hidden can explain the
    // silence.
    fire(near, sound);
    EXPECT_FALSE(playing(shout));
}

TEST_F(MotionEventListenerTest, StepSoundsAreTheScenesAndWetWhileTheMainCharacterIsInWater) {
    struct Case {
        const char* placeholder;
        bool inWater;
        // Must stay a reference to the string in the scene's description: the check below
        // recognises the expected file by its address, and a copy would never match.
        const std::string& expected;
    };
    const Case cases[] = {
        {"$$Step", false, host().desc.StepSound},
        {"$$StepL", false, host().desc.StepSoundL},
        {"$$Step", true, host().desc.WaterStepSound},
        {"$$StepL", true, host().desc.WaterStepSoundL},
    };
    // A step far from the main character is still heard.
    Actor* walker = actor(2, Ogre::Vector3(2, 0, 2));
    // Forty units is beyond the limit that silences an ordinary sound.
    walker->setPosition(player->getPosition() + Ogre::Vector3(0, 0, 40), true);
    for (const Case& c : cases) {
        // The flag is set on the player and not on the walker, whose own flag stays false
        // throughout.
        player->inWater = c.inWater;
        OvMotionEventSound step;
        step.RndSoundFile = {c.placeholder};
        fire(walker, step);
        // All four files are checked, so a second sound started next to the right one fails as
        // well.
        for (const std::string* file : {&host().desc.StepSound, &host().desc.StepSoundL, &host().desc.WaterStepSound,
                                        &host().desc.WaterStepSoundL})
            EXPECT_EQ(playing(*file), file == &c.expected)
                << c.placeholder << " in water " << c.inWater << ": " << *file;
        // Without this the sound of one case would still be playing in the next and be taken for a
        // wrong one.
        silence();
    }
}

TEST_F(MotionEventListenerTest, HitsCastsAndFadesNeedADescriptorButSlipsDoNot) {
    OvAvatarAppearance look;
    OvAvatar* bare = scene->createAvatar("bare", "guard.skl", look, "", true, -1, true);
    ASSERT_NE(bare, nullptr);
    // Descriptor id 0 matches no kind in the tables, which leaves this character with an avatar
    // but no descriptor. It is built by hand and therefore also has to be registered by hand.
    auto* plain = new Actor(5, 0, bare);
    manager().addCharToMangager(5, plain);
    plain->setPosition(Ogre::Vector3(4, ground(4, 4), 4), true);
    Actor* guard = actor(6, Ogre::Vector3(5, 0, 5));

    OvMotionEventHit hit;
    OvMotionEventCastOut cast;
    OvMotionEventFadeOut fadeOut;
    fadeOut.ActionFrame = 3;
    fadeOut.EndFrame = 18;
    fadeOut.FinalAlpha = 0.25f;
    for (Actor* character : {plain, guard}) {
        fire(character, hit);
        fire(character, cast, 45.0f);
        fire(character, fadeOut);
    }
    EXPECT_EQ(plain->hits, 0);
    EXPECT_TRUE(plain->castOut.empty());
    EXPECT_EQ(plain->getFadeState(), 0);
    EXPECT_EQ(guard->hits, 1);
    EXPECT_EQ(guard->castOut, (std::vector<float>{45.0f}));
    // The fade lasts from the event's frame to its end frame at the avatar's rate.
    const float fps = guard->getAvatar()->getAnimationFps();
    // The expected times below divide by this rate.
    ASSERT_GT(fps, 0.0f);
    EXPECT_EQ(guard->getFadeState(), 1);
    // From frame 3 to frame 18 is 15 frames, which would be half a second at 30 frames per second.
    EXPECT_FLOAT_EQ(guard->getFadeLeftTime(), 15.0f / fps);

    OvMotionEventFadeIn fadeIn;
    // Frame 4 minus frame 10 would be a time of -6 frames; the expected time left is zero instead.
    // The event also takes over from the fade-out still running, so the state goes from 1 to 2.
    fadeIn.ActionFrame = 10;
    fadeIn.EndFrame = 4;
    fadeIn.InitAlpha = 0.2f;
    fire(guard, fadeIn);
    EXPECT_EQ(guard->getFadeState(), 2);
    EXPECT_FLOAT_EQ(guard->getFadeAlpha(), 0.2f);
    EXPECT_FLOAT_EQ(guard->getFadeLeftTime(), 0.0f) << "an end before the event's frame lasts nothing";

    // A slip slides until its next frame, or teleports when that frame is not later.
    OvMotionEventSlip slip;
    slip.ActionFrame = 6;
    slip.NextFrame = 21;
    // Sent to the character without a descriptor on purpose: 21 - 6 = 15 frames of sliding are
    // still asked for.
    fire(plain, slip);
    ASSERT_EQ(plain->slips.size(), 1u);
    EXPECT_FLOAT_EQ(plain->slips[0], 15.0f / plain->getAvatar()->getAnimationFps());
    EXPECT_EQ(plain->slipAnimation, "");
    // Next frame and action frame are now both 6, so no time is left to slide in; the count of
    // slips stays at one and a teleport is recorded.
    slip.NextFrame = 6;
    fire(plain, slip);
    EXPECT_EQ(plain->slips.size(), 1u);
    EXPECT_EQ(plain->teleports, 1);
}

TEST_F(MotionEventListenerTest, EquipmentIsShownOrHiddenOnlyWhenSeenWithItsDecorationsShown) {
    constexpr int kWingsChannel = 11;
    rktest::ScratchDir extra;
    rktest::writeModel(extra.path() / "wings.mdl", {{Ogre::Vector3(0, 0, -0.3f), Ogre::Vector3(0.6f, 0.3f, 0.05f)}},
                       "Test/Guard", "");
    // The folder has to be known to the resource system before the wings are equipped, or the
    // loader could not find their model.
    Ogre::ResourceGroupManager::getSingleton().addResourceLocation(extra.path().string(), "FileSystem",
                                                                   Ogre::RGN_DEFAULT);
    Actor* winged = actor(2, Ogre::Vector3(6, 0, 6));
    winged->addEquip(kWings, kEquipPartWing, /*apply=*/true);
    // A reference to the avatar's own map, so the loop below sees the entry as soon as the loader
    // adds it.
    RkAvatar::EntityMap& decorations = modelOf(winged)->getDecorationEntityMap();
    // Loading takes several passes. The limit of 2000 passes, 2 ms apart, turns a model that never
    // arrives into a failed check after some four seconds instead of a hang.
    for (int pass = 0; pass < 2000 && decorations.count(kWingsChannel) == 0; ++pass) {
        OvAvatarLoader::getSingleton().update();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(decorations.count(kWingsChannel), 1u);
    RkEntity* wings = decorations.at(kWingsChannel);
    ASSERT_TRUE(wings->isVisible());

    OvMotionEventEquipVisible equip;
    equip.Channel = kWingsChannel;
    equip.Visible = 0;
    fire(winged, equip);
    EXPECT_FALSE(wings->isVisible());
    equip.Visible = 2;
    fire(winged, equip);
    EXPECT_TRUE(wings->isVisible()) << "any value but 0 shows";

    // Nothing changes while the avatar's decorations off the bones are hidden, nor behind the camera.
    equip.Visible = 0;
    winged->getAvatar()->_setNonBoneAttachedDecorationsVisible(false);
    fire(winged, equip);
    EXPECT_TRUE(wings->isVisible());
    winged->getAvatar()->_setNonBoneAttachedDecorationsVisible(true);
    winged->setPosition(Ogre::Vector3(8, 0, 60), true);
    fire(winged, equip);
    EXPECT_TRUE(wings->isVisible());
    // Back in view, the very same event now hides the wings, which shows that the position alone
    // held it back before.
    winged->setPosition(Ogre::Vector3(6, ground(6, 6), 6), true);
    fire(winged, equip);
    EXPECT_FALSE(wings->isVisible());
}

TEST_F(MotionEventListenerTest, AnotherCharactersCameraShockShakesOnlyWhenGlobal) {
    ASSERT_TRUE(OvCameraShockManager::getSingleton().loadXMLFile("Shocks.xml"));
    CCameraShakeMgr& shake = *CCameraShakeMgr::Instance();
    Actor* other = actor(2, Ogre::Vector3(6, 0, 6));
    OvMotionEventCameraShock shock;
    // The id of the one shock that SetUp wrote to the table.
    shock.ShockId = 3;
    fire(other, shock);
    EXPECT_FALSE(shake.IsShaking());
    fire(player, shock);
    EXPECT_TRUE(shake.IsShaking()) << "the main character's own";
    // The shake manager is a single shared instance; ending the shake here keeps the next check
    // from seeing this one.
    shake.SetLifeTime(0.0f);
    shock.Global = true;
    fire(other, shock);
    EXPECT_TRUE(shake.IsShaking());
    shake.SetLifeTime(0.0f);
    other->setVisible(false);
    // The event is still global, so being hidden outweighs that flag.
    fire(other, shock);
    EXPECT_FALSE(shake.IsShaking()) << "a hidden character fires nothing";
}

} // namespace
} // namespace chartest
