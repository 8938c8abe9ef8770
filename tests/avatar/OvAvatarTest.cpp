// Avatars dressed, animated and drawn in a scene.
#include "AvatarFixture.h"
#include "ModelFactory.h"

#include <OrvelEngine/avatar/OgreAvatar.h>
#include <OrvelEngine/avatar/OvAvatarManager.h>
#include <OrvelEngine/character/OvCharacterDesc.h>
#include <OrvelEngine/character/OvCharacterMotionManager.h>

#include <rk/render/CMeshMgr.h>
#include <rk/render/RkAnimation.h>
#include <rk/render/RkAvatar.h>
#include <rk/render/RkEntity.h>

#include <OgreEntity.h>
#include <OgreMaterial.h>
#include <OgreRoot.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <OgreViewport.h>

#include <cmath>

using namespace OrvelEngine;

namespace {

using avatartest::AvatarFixture;
using avatartest::finishLoads;
using avatartest::kFist;
using avatartest::kHat;

// Gives the tests a way past OvAvatar to the model beneath it. The usual course is placeHero, then
// loaded to wait for the files, then play and advanceAnimationTime, after which handHeight tells
// which pose the skeleton took. The rig's animations lift the hand at a constant speed, so a
// height can be turned back into an animation time: "wave" rises 1 unit per second and "rise" 3.
class AvatarTest : public AvatarFixture {
protected:
    /// Height of the hand over the avatar's node in the rig's rest pose.
    static constexpr float kHandRest = 1.5f;
    /// Ogre poses an entity once a frame: a step that should pose again starts a new frame.
    static void nextFrame() { Ogre::Root::getSingleton().renderOneFrame(); }
    // Follows both pointers without a check, so the avatar must still have its engine model.
    static RkAvatar& model(OvAvatar* avatar) { return *avatar->getOgreAvatar()->getRkAvatar(); }
    // Returns null for a channel that is absent as well as for one whose entity is null, so a test
    // for false covers both.
    static RkEntity* skinEntity(OvAvatar* avatar, int channel) {
        auto& skins = model(avatar).getSkinEntityMap();
        const auto found = skins.find(channel);
        return found == skins.end() ? nullptr : found->second;
    }
    // Measured in the avatar's own space, so avatars placed at different spots can be compared
    // directly.
    static float handHeight(OvAvatar* avatar) {
        Ogre::Vector3 position, scale;
        Ogre::Quaternion orientation;
        EXPECT_TRUE(model(avatar).getLinkBoneTransform("Hand", position, orientation, scale, /*world=*/false));
        return position.y;
    }
    static void play(OvAvatar* avatar, const std::string& animation, bool blend) {
        avatar->transferAnimation(blend, animation, "", true, 0.0f, false, false, false);
    }
    // Call it after a change that rebuilds the appearance and before looking at entities, since
    // the worker delivers them later. One avatar that is not ready keeps the whole group waiting.
    bool loaded(std::initializer_list<OvAvatar*> avatars) {
        return finishLoads([&] {
            for (OvAvatar* avatar : avatars)
                if (!avatar->isLoaded())
                    return false;
            return true;
        });
    }
};

TEST_F(AvatarTest, DressedAvatarsShareOneRigEachAndKeepTheirOwnLooks) {
    OvAvatar* left = placeHero("left", dressed(), {-1.5f, 0, 0});
    OvAvatar* right = placeHero("right", dressed(), {1.5f, 0, 0});
    EXPECT_FALSE(left->isLoaded()) << "the files are read by the loader's worker";
    ASSERT_TRUE(loaded({left, right}));

    // Two skins move on one skeleton instance per avatar; the two avatars pose apart.
    ASSERT_TRUE(skinEntity(left, 0) && skinEntity(left, 1));
    Ogre::Entity* body = skinEntity(left, 0)->getOgreEntity();
    EXPECT_EQ(body->getSkeleton(), skinEntity(left, 1)->getOgreEntity()->getSkeleton());
    EXPECT_NE(body->getSkeleton(), skinEntity(right, 0)->getOgreEntity()->getSkeleton());

    // The sword hangs on the hand bone and follows it.
    RkEntity* sword = model(right).getDecorationEntityMap().at(3);
    ASSERT_TRUE(sword);
    EXPECT_TRUE(sword->getOgreEntity()->isParentTagPoint());
    // Passing true derives the box anew from the current parent transform. A cached box would not
    // show that the hand has moved.
    const float swordBefore = sword->getOgreEntity()->getWorldBoundingBox(true).getCenter().y;
    play(right, "wave", false);
    right->advanceAnimationTime(0.5f, true);
    // Half a second of "wave" lifts the hand by 0.5, and the sword's centre must rise by the same
    // amount.
    EXPECT_NEAR(sword->getOgreEntity()->getWorldBoundingBox(true).getCenter().y, swordBefore + 0.5f, 0.05f);
    EXPECT_NEAR(handHeight(left), kHandRest, 1e-3f) << "the other avatar's hand stays put";

    // A material override on the right one, a blue tint on the left one, then half alpha on the right one.
    OvAvatarAppearance green;
    // The override names channel 0, the body, so the fist on channel 1 keeps its white material
    // and is counted separately below.
    green.addMaterialOverride({0, 0, "Av/Green"});
    right->addAppearance(green, true);
    left->setDiffuseColor(Ogre::ColourValue(0.2f, 0.2f, 1.0f));
    // Neither colour passes the bluish test alone: on white the first leaves red at about 51, the
    // second green at about 128. Multiplied together they give about 0, 26 and 255, which passes.
    left->setDiffuseColor1(Ogre::ColourValue(0.0f, 0.5f, 1.0f));
    ASSERT_TRUE(loaded({right}));
    const auto bluish = [](int r, int g, int b) { return b > 200 && r < 30 && g < 80; };
    const auto greenish = [](int r, int g, int b) { return g > 200 && r < 30 && b < 30; };
    const auto whitish = [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; };
    renderFrame("avatar_looks.png");
    // The avatars stand at x -1.5 and 1.5, so splitting the picture into two column ranges keeps
    // their pixels apart.
    const unsigned half = kSide / 2;
    EXPECT_GT(count(0, half, bluish), 200) << "the left body is tinted by both colour layers";
    EXPECT_EQ(count(0, half, whitish), 0);
    EXPECT_GT(count(half, kSide, greenish), 200) << "the right body wears the override";
    EXPECT_GT(count(half, kSide, whitish), 20) << "its fist keeps its own material";

    right->setDiffuseAlpha(0.5f);
    renderFrame("avatar_alpha.png");
    // Half alpha over black brings full green from 255 down to about 128. The bounds of 30 and 200
    // rule out both a vanished body and an opaque one.
    const int blended = maxGreen(half, kSide);
    EXPECT_GT(blended, 30) << "the right one blends over black";
    EXPECT_LT(blended, 200);
    EXPECT_GT(count(0, half, bluish), 200) << "the left one stays opaque";
}

TEST_F(AvatarTest, RebuildDropsWhatIsNoLongerWornAndTheDefaultShowsThrough) {
    OvAvatar* hero = placeHero("hero", dressed(), {0, 0, 0});
    ASSERT_TRUE(loaded({hero}));

    // A hat over the fist's channel, then taken off again: the default fist comes back.
    OvAvatarAppearance hat = skin(1, kHat);
    hero->addAppearance(hat, true);
    ASSERT_TRUE(loaded({hero}));
    EXPECT_EQ(skinEntity(hero, 1)->getFileName(), kHat);
    // Taking off the hat must do more than empty channel 1: the fist the avatar was placed with
    // has to be put back there.
    hero->removeAppearance(hat, true);
    ASSERT_TRUE(loaded({hero}));
    ASSERT_TRUE(skinEntity(hero, 1));
    EXPECT_EQ(skinEntity(hero, 1)->getFileName(), kFist);

    // A channel taken out of the appearance loses its entity at the rebuild, not before.
    hero->getAppearance().removeSkin(1);
    hero->getAppearance().removeDecoration(3);
    EXPECT_TRUE(skinEntity(hero, 1));
    hero->updateAppearance();
    ASSERT_TRUE(loaded({hero}));
    EXPECT_FALSE(skinEntity(hero, 1));
    EXPECT_TRUE(skinEntity(hero, 0));
    EXPECT_EQ(model(hero).getDecorationEntityMap().count(3), 0u);
}

TEST_F(AvatarTest, HeadgearHidesTheHairUnlessItIsHidden) {
    OvAvatarAppearance look = skin(OgreAvatar::kHairChannel, kFist);
    OvAvatar* hero = placeHero("hero", look, {0, 0, 0});
    // Set before the files have arrived, so the flag has to be applied when the hair entity is
    // made.
    hero->setHideHair(true);
    ASSERT_TRUE(loaded({hero}));
    // This pointer is used again after the hat is added, which relies on the rebuild keeping the
    // entity of an unchanged channel.
    RkEntity* hair = skinEntity(hero, OgreAvatar::kHairChannel);
    EXPECT_TRUE(hair->isVisible()) << "without headgear the hair shows, hide-hair or not";

    hero->setHideHair(false);
    hero->addAppearance(skin(OgreAvatar::kHeadgearChannel, kHat), true);
    ASSERT_TRUE(loaded({hero}));
    EXPECT_FALSE(hair->isVisible()) << "a visible hat covers the hair";
    skinEntity(hero, OgreAvatar::kHeadgearChannel)->setVisible(false);
    // The value is already false, yet the call is needed: hiding the hat's entity directly does
    // not touch the hair, and setHideHair evaluates the visibility again. With a hidden hat the
    // flag alone decides.
    hero->setHideHair(false);
    EXPECT_TRUE(hair->isVisible());
    hero->setHideHair(true);
    EXPECT_FALSE(hair->isVisible());
}

TEST_F(AvatarTest, ABlendedTransferCrossFadesTheTwoAnimations) {
    OvAvatar* faded = placeHero("faded", dressed(), {-2, 0, 0});
    OvAvatar* cut = placeHero("cut", dressed(), {0, 0, 0});
    OvAvatar* kept = placeHero("kept", dressed(), {2, 0, 0});
    ASSERT_TRUE(loaded({faded, cut, kept}));
    // All three start from the same moment of "wave". One then fades to "rise", one switches at
    // once and one carries on, so the last two supply the heights the fade has to lie between.
    for (OvAvatar* avatar : {faded, cut, kept}) {
        play(avatar, "wave", false);
        avatar->advanceAnimationTime(0.5f, true);
    }
    play(faded, "rise", true);
    play(cut, "rise", false);
    // Half way through the fade.
    const float step = RkAvatar::kCrossFadeSeconds / 2;
    // Without a new frame the skeleton would keep the pose already computed for this one, and the
    // heights would be stale.
    nextFrame();
    for (OvAvatar* avatar : {faded, cut, kept})
        avatar->advanceAnimationTime(step, true);
    // "wave" continues from 0.5 s while "rise" starts at 0. Were the fade 0.2 s long, the step
    // would be 0.1 s, giving heights of 0.6 and 0.3 over rest and 0.45 for the faded avatar.
    const float waveHeight = 0.5f + step;
    const float riseHeight = 3.0f * step;
    EXPECT_NEAR(handHeight(kept), kHandRest + waveHeight, 1e-3f);
    EXPECT_NEAR(handHeight(cut), kHandRest + riseHeight, 1e-3f);
    // Halfway through, both animations weigh the same, so the hand is at the mean of the two
    // heights.
    EXPECT_NEAR(handHeight(faded), kHandRest + (waveHeight + riseHeight) / 2, 0.02f);
    EXPECT_EQ(faded->getAnimationName(), "rise");

    // Once the fade is over only the new animation poses.
    nextFrame();
    // Half the fade has already passed, so a further full length goes well beyond its end. Both
    // avatars get the same step and their "rise" clocks stay equal.
    faded->advanceAnimationTime(RkAvatar::kCrossFadeSeconds, true);
    cut->advanceAnimationTime(RkAvatar::kCrossFadeSeconds, true);
    EXPECT_NEAR(handHeight(faded), handHeight(cut), 1e-3f);
}

TEST_F(AvatarTest, AnimationTimesWrapByTheLengthAndALengthOfZeroGivesZero) {
    OvAvatar* hero = placeHero("hero", dressed(), {0, 0, 0});
    ASSERT_TRUE(loaded({hero}));
    play(hero, "wave", false);
    hero->advanceAnimationTime(0.5f, true);
    // The clock reaches 1.25 s on an animation of 1 s and is reported as 0.25, while the previous
    // time remains 0.5.
    hero->advanceAnimationTime(0.75f, true);
    EXPECT_FLOAT_EQ(hero->getAnimationLength(), 1.0f);
    EXPECT_NEAR(hero->getanimationPreTime(), 0.5f, 1e-5f);
    EXPECT_NEAR(hero->getAnimationCurrTime(), 0.25f, 1e-5f);

    // "pose" has no length, and a floating-point remainder by zero would be NaN. Both times must
    // come out as plain zero.
    play(hero, "pose", false);
    hero->advanceAnimationTime(0.3f, true);
    EXPECT_EQ(hero->getAnimationLength(), 0.0f);
    EXPECT_EQ(hero->getanimationPreTime(), 0.0f);
    EXPECT_EQ(hero->getAnimationCurrTime(), 0.0f);
}

TEST_F(AvatarTest, PauseTimeHoldsTheClockBackAndATransferDropsIt) {
    OvAvatar* hero = placeHero("hero", dressed(), {0, 0, 0});
    ASSERT_TRUE(loaded({hero}));
    play(hero, "wave", false);
    hero->setAnimationPauseTime(0.5f);
    // The first step only turns pausing on; the next ones spend the pause; the last one advances the remainder.
    const float expected[] = {0.2f, 0.2f, 0.2f, 0.3f, 0.5f};
    for (float time : expected) {
        hero->advanceAnimationTime(0.2f, true);
        EXPECT_NEAR(model(hero).getAnimationCurrTime(), time, 1e-5f);
    }
    // Using up the pause time does not switch pausing off again.
    EXPECT_TRUE(hero->isAnimationPauseTimeEnabled());

    hero->setAnimationPauseTime(1.0f);
    // The transfer clears the full second set just before, and "rise" begins at 0, so a single
    // step brings the clock to 0.2.
    play(hero, "rise", false);
    EXPECT_EQ(hero->getAnimationPauseTime(), 0.0f);
    hero->advanceAnimationTime(0.2f, true);
    EXPECT_NEAR(model(hero).getAnimationCurrTime(), 0.2f, 1e-5f);

    // Frozen, the model is posed but its clock stands.
    hero->setAnimationFrozen(true);
    hero->advanceAnimationTime(0.2f, true);
    EXPECT_NEAR(model(hero).getAnimationCurrTime(), 0.2f, 1e-5f);
}

TEST_F(AvatarTest, ALowAnimationLevelPosesLessOftenButKeepsTheClock) {
    OvAvatar* hero = placeHero("hero", dressed(), {0, 0, 0});
    ASSERT_TRUE(loaded({hero}));
    play(hero, "wave", false);
    // Levels outside the range are clamped, not rejected: 9 becomes the maximum and -3 becomes 0.
    hero->setAnimationLevel(9);
    EXPECT_EQ(hero->getAnimationLevel(), OvAvatar::kMaxAnimationLevel);
    hero->setAnimationLevel(-3);
    EXPECT_EQ(hero->getAnimationLevel(), 0);

    // Level 0 poses once 1/15 s has gathered: every fourth step of 0.02 s.
    std::vector<int> posed;
    float last = handHeight(hero);
    // Detects a pose by the hand having moved. One step of "wave" shifts it by 0.02, far above the
    // threshold of 0.0001, and the new frame lets Ogre apply a pose if one is due.
    const auto step = [&](int number, float seconds) {
        nextFrame();
        hero->advanceAnimationTime(seconds, true);
        if (std::abs(handHeight(hero) - last) > 1e-4f)
            posed.push_back(number);
        last = handHeight(hero);
    };
    for (int number = 1; number <= 9; ++number)
        step(number, 0.02f);
    // Three steps gather 0.06 s, short of 1/15 s (about 0.067), and the fourth reaches 0.08. The
    // gathered time then restarts at zero: carrying over the surplus of 0.013 would bring the
    // second pose at step 7 instead of 8.
    EXPECT_EQ(posed, (std::vector<int>{4, 8}));
    EXPECT_NEAR(model(hero).getAnimationCurrTime(), 0.18f, 1e-5f);
    // Step 9 moved the clock to 0.18 without posing, so the model is still at 0.16. The zero step
    // adds no time but brings the hand up to date, which the lambda sees as a movement.
    step(10, 0.0f);
    EXPECT_EQ(posed.back(), 10) << "a step of zero always poses";

    // With this flag set the requested level 3 is not taken, and the avatar stays at level 0.
    hero->externalRender = true;
    hero->setAnimationLevel(3);
    EXPECT_EQ(hero->getAnimationLevel(), 0) << "another engine draws it";
}

TEST_F(AvatarTest, CulledAndHiddenAvatarsKeepTheirClockOnceAFrame) {
    OvAvatar* seen = placeHero("seen", dressed(), {0, 0, 0});
    // The camera stands at z 9 and looks towards the origin, so z 20 is behind it.
    OvAvatar* behind = placeHero("behind", dressed(), {0, 0, 20});
    OvAvatar* hidden = placeHero("hidden", dressed(), {1, 0, 0});
    ASSERT_TRUE(loaded({seen, behind, hidden}));
    hidden->setVisible(false);
    for (OvAvatar* avatar : {seen, behind, hidden})
        play(avatar, "wave", false);

    // Culling is known once a frame has been rendered, so a frame comes before each advance of the
    // scene.
    nextFrame();
    scene->advanceAnimationTime(0.25f);
    nextFrame();
    scene->advanceAnimationTime(0.25f);
    EXPECT_FALSE(seen->IsCullOut());
    EXPECT_TRUE(behind->IsCullOut());
    // Two steps of 0.25 s must give 0.5 for all three. A clock run twice in a frame would show
    // more, and one halted by culling or hiding would show less.
    for (OvAvatar* avatar : {seen, behind, hidden})
        EXPECT_NEAR(model(avatar).getAnimationCurrTime(), 0.5f, 1e-5f) << avatar->getName();
    EXPECT_NEAR(handHeight(seen), kHandRest + 0.5f, 1e-3f) << "the seen one is posed";
    EXPECT_NEAR(handHeight(behind), kHandRest, 1e-3f) << "the culled one is not";

    // Moved into view it is posed at the time its clock kept.
    behind->getSceneNode()->setPosition(-1, 0, 0);
    nextFrame();
    scene->advanceAnimationTime(0.25f);
    EXPECT_FALSE(behind->IsCullOut());
    // The clock went on to 0.75 while the avatar was out of sight. A height of 0.25 would mean
    // that it had started again on coming into view.
    EXPECT_NEAR(handHeight(behind), kHandRest + 0.75f, 1e-3f);

    // A deleted avatar leaves the pass; the others still advance once a frame.
    ASSERT_TRUE(scene->deleteObj(hidden));
    nextFrame();
    // From 0.75 this step gives 0.875. A pass upset by the removal would skip one of the remaining
    // avatars or advance it twice.
    scene->advanceAnimationTime(0.125f);
    for (OvAvatar* avatar : {seen, behind})
        EXPECT_NEAR(model(avatar).getAnimationCurrTime(), 0.875f, 1e-5f) << avatar->getName();
}

TEST_F(AvatarTest, MotionFilesGiveTheSkeletonTheirAnimationsWhenTheAvatarIsMade) {
    rktest::writeRig(content.path() / "hero_jump.skl", "jump", 1.0f, 2.0f);
    // The rig file was written after the fixture had set up its content, so the index has to be
    // refreshed before the name can be found.
    CMeshMgr::Instance()->_refreshFileIndex();
    OvCharacterMotion jump;
    jump.Name = "jump";
    // The name differs from the file on disk in case and extension, and must still lead to
    // "hero_jump.skl".
    jump.Animations.push_back({"Hero_Jump.Skeleton", "jump"});
    // The motion has to be registered before placeHero, because the skeleton receives its extra
    // animations while the avatar is being made.
    OvCharacterMotionManager::getSingleton().addMotion("Hero", 7, jump);

    OvAvatar* hero = placeHero("hero", dressed(), {0, 0, 0});
    ASSERT_TRUE(loaded({hero}));
    play(hero, "jump", false);
    hero->advanceAnimationTime(0.5f, true);
    EXPECT_EQ(hero->getAnimationName(), "jump");
    // This animation lifts the hand 2 units per second, so half a second adds 1.0.
    EXPECT_NEAR(handHeight(hero), kHandRest + 1.0f, 1e-3f);
}

TEST_F(AvatarTest, PickingTurnsTheDescriptorsBoxWithTheAvatar) {
    OvAvatar* hero = placeHero("hero", dressed(), {0, 0, 0});
    OvCharacterDesc desc;
    desc.BoundsOffset = Ogre::Vector3(2.0f, 1.0f, 0.0f);
    // These are half sizes: across x and z the box reaches 0.5 either way from its centre, so
    // unturned it covers x 1.5 to 2.5 and a ray through the middle of the view misses it.
    desc.OVBoundsOffset = Ogre::Vector3(0.5f, 3.0f, 0.5f);
    renderFrame();
    const Ogre::Viewport* view = camera->getViewport();
    const int x = view->getActualWidth() / 2;
    const int y = view->getActualHeight() / 2;
    // The ray starts on the near plane, 9 - 0.5 in front of the avatar.
    const float toAvatar = 9.0f - OvScene::kCameraNearClip;
    float distance = 0.0f;
    // Without a descriptor there is no box to hit, and the call reports a miss.
    EXPECT_FALSE(hero->testRayIntersect(x, y, distance, nullptr, 1.0f));
    EXPECT_FALSE(hero->testRayIntersect(x, y, distance, &desc, 1.0f)) << "the box stands beside the view's centre";
    // Turned a quarter about y, the box stands behind the avatar, on the view's centre line.
    hero->getSceneNode()->yaw(Ogre::Degree(90));
    ASSERT_TRUE(hero->testRayIntersect(x, y, distance, &desc, 1.0f));
    // The hit is on the near face of the box: 8.5 + 2 - 0.5 = 10.
    EXPECT_NEAR(distance, toAvatar + 2.0f - 0.5f, 0.01f);
    ASSERT_TRUE(hero->testRayIntersect(x, y, distance, &desc, 0.5f));
    // At scale 0.5 the offset is 1 and the half size 0.25, so the near face is at 8.5 + 1 - 0.25 =
    // 9.25.
    EXPECT_NEAR(distance, toAvatar + 1.0f - 0.25f, 0.01f) << "the scale shrinks offset and box";
}

TEST_F(AvatarTest, SkeletonFilesNameTheModelAndThePlaceholderLoadsNoSkeleton) {
    struct Case {
        const char* file;
        bool skeleton;
        const char* model;
    };
    // The model name is the file name in lower case without its extension. The placeholder keeps
    // its name but gets no skeleton, and an empty file name still produces an avatar.
    const Case cases[] = {
        {"Hero.Skeleton", true, "hero"},
        {"hero", true, "hero"},
        {"DUMMY_MONS.mdl", false, "dummy_mons"},
        {"", false, ""},
    };
    int serial = 0;
    for (const Case& c : cases) {
        OvAvatar* avatar =
            scene->createAvatar("a" + std::to_string(serial++), c.file, OvAvatarAppearance(), "", false, 0, false);
        EXPECT_EQ(model(avatar).hasSkeleton(), c.skeleton) << c.file;
        EXPECT_EQ(avatar->getOriginalName(), c.model) << c.file;
        EXPECT_EQ(OvAvatarManager::getSingleton().getAvatarByCountID(avatar->getAvatarCountID()), avatar);
    }
    EXPECT_EQ(scene->getNumObjs(SceneObjType::Avatar), 4);
    // Count ids keep growing when avatars go.
    const int last = OvAvatarManager::getAvaterCountNum();
    scene->deleteObj(scene->findObj(SceneObjType::Avatar, "a0"));
    OvAvatar* next = scene->createAvatar("next", "hero", OvAvatarAppearance(), "", false, 0, false);
    EXPECT_EQ(next->getAvatarCountID(), last + 1);
    // Four avatars were made, one went and one came, so the list of living ones is back at four
    // although the ids have moved on.
    EXPECT_EQ(OvAvatarManager::getSingleton().get_m_AliveAvatarList_size(), 4);
}

} // namespace
