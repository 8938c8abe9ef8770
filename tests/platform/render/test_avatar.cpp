// The skinned model: shared skeleton, animation and cross-fade, decorations on bones, looks
// per model and the clock of a culled model.

#include "ModelFactory.h"
#include "RenderWorld.h"

#include <rk/render/CMeshMgr.h>
#include <rk/render/RkAvatar.h>
#include <rk/render/RkEntity.h>
#include <rk/render/RkRender.h>

#include <OgreAnimation.h>
#include <OgreAnimationState.h>
#include <OgreBone.h>
#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSkeleton.h>
#include <OgreSkeletonInstance.h>
#include <OgreSubEntity.h>
#include <OgreTagPoint.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using rktest::RenderWorld;

// Writes small rigs and box models to disk, loads them through CMeshMgr into an RkAvatar and
// checks bones, lists and pixels. The files are written once for the suite, and makeHero then
// gives a test an avatar with one body skin. The usual path is transferAnimation to choose an
// animation, advanceAnimationTime to move the clock and pose, world.frame() to draw, and bone() to
// read the result. Where a start pose is needed for comparison, a step of zero and a frame come
// first. The tests share one RenderWorld.
constexpr float kTolerance = 1e-3f;

class Avatar : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the files and materials below must stay
    // unchanged by the tests. The names differ in case from those asked for later: Hero.SKL is
    // fetched as "hero.skl" and Sword.MDL as "sword.mdl".
    static void SetUpTestSuite() {
        const auto& dir = RenderWorld::get().content();
        rktest::makeMaterial("Red", Ogre::ColourValue::Red);
        rktest::makeMaterial("Green", Ogre::ColourValue::Green);
        rktest::writeRig(dir / "Hero.SKL", "Wave", 1.0f);
        // The animation inside is called "RiseExport", yet the tests play it as "rise" or "lift".
        // The hand rises 3 units in 1 second here, which gives the expected heights further down.
        rktest::writeRig(dir / "rise.skl", "RiseExport", 1.0f, 3.0f);
        // The body names a skeleton that none of these files provides, so it depends on being
        // bound to the avatar's rig when it is worn.
        rktest::writeModel(dir / "HeroBody.mdl", {{{0, 1, 0}, {0.4f, 0.8f, 0.4f}, rktest::kSpineBone}}, "Red",
                           "hero_export.skeleton");
        rktest::writeModel(dir / "HeroFist.mdl", {{{1, 1.5f, 0}, {0.2f, 0.2f, 0.2f}, rktest::kHandBone}}, "Red",
                           "Hero.skeleton");
        // Bone -1 and an empty skeleton name make the sword a rigid model, which a decoration can
        // hang on a bone.
        rktest::writeModel(dir / "Sword.MDL", {{{0, 0.5f, 0}, {0.05f, 0.5f, 0.05f}, -1}}, "Red", "");
        rktest::writeTexture(dir / "Blue.PNG", Ogre::ColourValue::Blue);
        rktest::makeMaterial("Textured", Ogre::ColourValue::White, "Blue.PNG");
        // Refreshed last, so that the index covers all the files written above.
        CMeshMgr::Instance()->_refreshFileIndex();
    }

    // The caller owns the avatar, while the scene manager owns the node it hangs on. Slot 0 holds
    // the body, so tests add further skins from slot 1.
    std::unique_ptr<RkAvatar> makeHero(const Ogre::Vector3& position) {
        Ogre::SkeletonPtr rig = CMeshMgr::Instance()->FindSkeletonPtr("hero.skl", true, false);
        auto avatar = std::make_unique<RkAvatar>(rig, "hero", nullptr);
        Ogre::SceneNode* node = world.scene().getRootSceneNode()->createChildSceneNode(position);
        avatar->setParentNode(node);
        avatar->_addSkin(0, "HeroBody.mdl");
        return avatar;
    }

    // EXPECT is used because a fatal ASSERT needs a function that returns void. A missing bone
    // therefore marks the test as failed but does not stop it.
    Ogre::Vector3 bone(const RkAvatar& avatar, const char* name) {
        Ogre::Vector3 position, scale;
        Ogre::Quaternion orientation;
        EXPECT_TRUE(avatar.getLinkBoneTransform(name, position, orientation, scale, true));
        return position;
    }

    RenderWorld& world = RenderWorld::get();
};

TEST_F(Avatar, SkinsShareOneSkeletonInstanceAndAnimate) {
    auto hero = makeHero({0, 0, 0});
    hero->_addSkin(1, "HeroFist.mdl");
    auto& skins = hero->getSkinEntityMap();
    ASSERT_EQ(skins.size(), 2u);
    // Comparing the pointers proves that one skeleton instance drives both pieces. Equal poses in
    // two separate instances would not pass.
    EXPECT_EQ(skins[0]->getOgreEntity()->getSkeleton(), skins[1]->getOgreEntity()->getSkeleton());

    hero->transferAnimation("Wave", false, true, 0);
    // A step of zero applies the first pose without moving the clock, so start is the hand's
    // height at time 0.
    hero->advanceAnimationTime(0, true);
    world.frame();
    const Ogre::Vector3 start = bone(*hero, "Hand");
    hero->advanceAnimationTime(0.5f, true);
    world.frame();
    const Ogre::Vector3 middle = bone(*hero, "Hand");
    EXPECT_GT(start.distance(middle), 0.1f);
    // Half of the one-second animation lifts the hand by half a unit.
    EXPECT_NEAR(middle.y, start.y + 0.5f, 0.05f) << "the hand rises with the animation";
    EXPECT_FLOAT_EQ(hero->getAnimationCurrTime(), 0.5f);
    // The previous time is where the last step began: after a step from 0 to 0.5 the pair reads
    // 0.0 and 0.5, the stretch of time just played.
    EXPECT_FLOAT_EQ(hero->getAnimationPreTime(), 0.0f);

    // Adding the same file again keeps the entity.
    RkEntity* fist = skins[1];
    // The pointer taken before the call must still be the one in the slot, since a rebuilt entity
    // would drop whatever was set on the old one.
    hero->_addSkin(1, "HeroFist.mdl");
    EXPECT_EQ(hero->getSkinEntityMap()[1], fist);
}

TEST_F(Avatar, AnimationFromItsOwnFileCrossFades) {
    auto hero = makeHero({0, 0, 0});
    hero->transferAnimation("Wave", false, true, 0);
    hero->advanceAnimationTime(0, true);
    world.frame();
    const float restY = bone(*hero, "Hand").y;

    // "rise" is not in the skeleton: it comes from rise.skl, where the hand rises three units.
    hero->transferAnimation("rise", true, false, 0.5f);
    EXPECT_EQ(hero->getAnimationName(), "rise");
    EXPECT_NEAR(hero->getAnimationLength(), 1.0f, kTolerance);
    // Half of the fade time puts the new animation at weight 0.5 while the old one is still
    // enabled.
    hero->advanceAnimationTime(RkAvatar::kCrossFadeSeconds / 2, true);
    world.frame();
    Ogre::AnimationStateSet* states = hero->getSkinAnimationStateSet();
    ASSERT_TRUE(states->hasAnimationState("Wave"));
    EXPECT_TRUE(states->getAnimationState("Wave")->getEnabled()) << "the old animation still blends in";
    EXPECT_NEAR(states->getAnimationState("rise")->getWeight(), 0.5f, 0.01f);
    const float blendedY = bone(*hero, "Hand").y;

    // With the half already played this makes one and a half fade times, well past the end of the
    // fade, so the old animation must be switched off.
    hero->advanceAnimationTime(RkAvatar::kCrossFadeSeconds, true);
    world.frame();
    EXPECT_FALSE(states->getAnimationState("Wave")->getEnabled());
    const float riseY = bone(*hero, "Hand").y;
    // A rise of 3 units per second reaches 1.5 at half a second, and the hand must be above that
    // by now.
    EXPECT_GT(riseY, restY + 1.5f);
    // The blended height must lie clearly between both poses. The margin of 0.2 on each side rules
    // out a hard switch to either animation.
    EXPECT_GT(blendedY, restY + 0.2f);
    EXPECT_LT(blendedY, riseY - 0.2f);

    // Two seconds exceed the length of one second, and this animation was started without looping,
    // so it must report its end.
    hero->advanceAnimationTime(2.0f, true);
    EXPECT_TRUE(hero->isAnimationEnded());
}

TEST_F(Avatar, AnimationSourcesGiveTheSkeletonTheAnimationsOfOtherFiles) {
    const auto& dir = world.content();
    // An empty animation name and a length of 0 give a rig with bones only, so whatever it can
    // play later must come from an added source.
    rktest::writeRig(dir / "sourced.skl", "", 0.0f);
    rktest::writeRig(dir / "Sourced_Jump.skl", "jump", 2.0f);
    CMeshMgr& meshes = *CMeshMgr::Instance();
    meshes._refreshFileIndex();
    Ogre::SkeletonPtr rig = meshes.FindSkeletonPtr("sourced.skl", true, false);
    ASSERT_TRUE(rig);
    EXPECT_FALSE(meshes.HasAnimationSources(rig));

    // A file that cannot be found is reported by the return value. The count of one animation at
    // the end shows that it left nothing behind.
    EXPECT_FALSE(meshes.AddAnimationSource(rig, "absent.skl"));
    EXPECT_TRUE(meshes.AddAnimationSource(rig, "sourced_jump.skl"));
    // The same file in another case counts as already present, so the call succeeds and the
    // animation count stays at 1.
    EXPECT_TRUE(meshes.AddAnimationSource(rig, "SOURCED_JUMP.SKL")) << "a file added again changes nothing";
    EXPECT_TRUE(meshes.HasAnimationSources(rig));
    ASSERT_TRUE(rig->hasAnimation("jump"));
    EXPECT_NEAR(rig->getAnimation("jump")->getLength(), 2.0f, kTolerance);
    EXPECT_EQ(rig->getNumAnimations(), 1u);
}

/// The renderer's list of models: made ones at its end, destroyed ones never in it, the host's order kept.
TEST_F(Avatar, TheRendererListsLiveModelsInTheirOrderAndNoDestroyedOne) {
    RkRender& render = world.render();
    std::vector<std::unique_ptr<RkAvatar>> models;
    // These plain addresses outlive the models they came from. An entry left in the renderer's
    // list after a model's destruction would still match one of them and show up in the
    // comparison.
    std::vector<const RkAvatar*> made;
    for (int i = 0; i < 5; ++i) {
        models.push_back(makeHero({static_cast<float>(i), 0, 0}));
        made.push_back(models.back().get());
    }
    // The list as it stands, reduced to this test's models; destroyed ones are only compared, never followed.
    const auto ours = [&] {
        std::vector<const RkAvatar*> listed;
        for (const RkAvatar* model : render.GetRenderAvatar())
            if (std::find(made.begin(), made.end(), model) != made.end())
                listed.push_back(model);
        return listed;
    };
    // Creation appends, so the models must come out in the order 0, 1, 2, 3, 4.
    ASSERT_EQ(ours(), made);

    // The host sorts the list its own way; taking models off keeps that order.
    std::vector<RkAvatar*>& list = render.GetRenderAvatar();
    std::reverse(list.begin(), list.end());
    models[1].reset();
    models[3].reset();
    // Reversed, the list reads 4, 3, 2, 1, 0. Taking out 1 and 3 must leave 4, 2, 0; a removal
    // that swaps in the last entry would break this order.
    EXPECT_EQ(ours(), (std::vector<const RkAvatar*>{made[4], made[2], made[0]}));

    // A model made where a destroyed one stood is listed, once, at the end.
    render._removeAvatar(models[2].get());
    render._addAvatar(models[2].get());
    // Model 2 leaves the middle of 4, 2, 0 and returns at the end, which gives 4, 0, 2.
    EXPECT_EQ(ours(), (std::vector<const RkAvatar*>{made[4], made[0], made[2]}));
    models.clear();
    EXPECT_TRUE(ours().empty());
}

TEST_F(Avatar, CulledModelKeepsItsClockAndIsNotPosed) {
    auto hero = makeHero({0, 0, 0});
    hero->transferAnimation("Wave", false, true, 0);
    hero->advanceAnimationTime(0, true);
    world.frame();
    // The pose at time 0 is the reference for all later distances: as long as the model is not
    // posed, the hand must stay within the tolerance of it.
    const Ogre::Vector3 before = bone(*hero, "Hand");

    hero->SetCullOut(true);
    hero->advanceAnimationTime(0.5f, true);
    world.frame();
    // The clock has moved by half a second although the next check finds the hand where it was.
    EXPECT_FLOAT_EQ(hero->getAnimationCurrTime(), 0.5f) << "motion events read a running clock";
    EXPECT_LT(before.distance(bone(*hero, "Hand")), kTolerance);
    EXPECT_FALSE(hero->getSkinEntityMap()[0]->getOgreEntity()->isVisible());

    // An invisible step moves the clock too, and poses nothing.
    hero->SetCullOut(false);
    hero->advanceAnimationTime(0.25f, false);
    world.frame();
    // The step adds to the time gathered while culled: 0.5 + 0.25 = 0.75.
    EXPECT_FLOAT_EQ(hero->getAnimationCurrTime(), 0.75f);
    EXPECT_LT(before.distance(bone(*hero, "Hand")), kTolerance);

    // Poses the skeleton at the time already reached, without a further step. The hand then jumps
    // from the pose of time 0 to that of 0.75.
    hero->_updateAnimationState(true);
    world.frame();
    EXPECT_GT(before.distance(bone(*hero, "Hand")), 0.1f);
}

TEST_F(Avatar, DecorationFollowsItsLinkBone) {
    auto hero = makeHero({2, 0, 0});
    hero->_addDecoration(5, "sword.mdl", "Hand", false, true, false);
    // An unknown bone does not reject the decoration. It is listed like the other one but hangs on
    // the model's own node instead of a tag point.
    hero->_addDecoration(6, "sword.mdl", "NoSuchBone", false, true, false);
    ASSERT_EQ(hero->getDecorationEntityMap().size(), 2u);
    Ogre::Entity* sword = hero->getDecorationEntityMap()[5]->getOgreEntity();
    ASSERT_TRUE(sword->isParentTagPoint());
    EXPECT_EQ(hero->getDecorationEntityMap()[6]->getOgreEntity()->getParentSceneNode(), hero->getParentNode());

    hero->transferAnimation("Wave", false, true, 0);
    for (float step : {0.0f, 0.6f}) {
        hero->advanceAnimationTime(step, true);
        world.frame();
        const Ogre::Vector3 swordAt = sword->getParentNode()->_getDerivedPosition();
        // The hero stands at x = 2, so if one of the two positions lacked the model's own
        // transform they would be 2 units apart, far over the limit of 0.01.
        EXPECT_LT(swordAt.distance(bone(*hero, "Hand")), 0.01f) << "after " << step;
    }

    hero->setDecoVisible(5, false);
    EXPECT_FALSE(sword->isVisible());
}

TEST_F(Avatar, DecorationPlaysAnAnimationOfItsOwn) {
    auto hero = makeHero({0, 0, 0});
    // A decoration with a skeleton of its own, animated from another file than the model's.
    hero->_addDecoration(7, "HeroFist.mdl", "Spine", false, true, false);
    Ogre::Entity* fist = hero->getDecorationEntityMap()[7]->getOgreEntity();
    ASSERT_TRUE(fist->hasSkeleton());
    // The name "lift" is neither the file's name nor the one stored in it, so the animation has to
    // be found through the file given beside it.
    hero->transferDecorationAnimation(true, "lift", "rise.skl", 7, "Spine", true);
    hero->advanceAnimationTime(0, true);
    world.frame();
    const float before = fist->getSkeleton()->getBone("Hand")->_getDerivedPosition().y;
    hero->advanceAnimationTime(0.5f, true);
    world.frame();
    // The bone is read from the decoration's own skeleton, so its place on the hero does not
    // matter. Half a second at 3 units per second gives 1.5.
    EXPECT_NEAR(fist->getSkeleton()->getBone("Hand")->_getDerivedPosition().y, before + 1.5f, 0.05f);
    EXPECT_FLOAT_EQ(hero->getAnimationCurrTime(), 0.0f) << "the model itself plays nothing";
}

// Both models wear the same body file, so a change written into the shared mesh or material would
// show on the other one as well. That is why each look is checked on both sides.
TEST_F(Avatar, LooksActOnOneModelOnly) {
    auto left = makeHero({-1.2f, 0, 0});
    auto right = makeHero({1.2f, 0, 0});
    // Multiplying before dividing keeps the integer result from becoming zero. The two columns
    // fall on the left and the right model.
    const unsigned leftX = RenderWorld::kSide * 32 / 100;
    const unsigned rightX = RenderWorld::kSide * 68 / 100;
    const unsigned y = RenderWorld::kSide / 2;
    EXPECT_GT(world.pixel(leftX, y).r, 0.9f);
    EXPECT_GT(world.pixel(rightX, y).r, 0.9f);

    left->_addMaterialOverride(0, 0, "Green");
    Ogre::ColourValue l = world.pixel(leftX, y), r = world.pixel(rightX, y);
    EXPECT_GT(l.g, 0.9f);
    EXPECT_LT(l.r, 0.1f);
    EXPECT_GT(r.r, 0.9f);
    // The neighbour's material name must be untouched as well as its colour, since the override
    // belongs to one entity.
    EXPECT_EQ(right->getSkinEntityMap()[0]->getOgreEntity()->getSubEntity(0)->getMaterialName(), "Red");

    right->_addSkinTexture(0, "blue.png", 0);
    right->_addMaterialOverride(0, 0, "Textured");
    r = world.pixel(rightX, y);
    EXPECT_GT(r.b, 0.9f);
    EXPECT_LT(r.r, 0.1f);
    EXPECT_GT(world.pixel(leftX, y).g, 0.9f);

    // A tint scales the material's colours: white leaves the green as it is, half green halves it.
    left->setDiffuseColor(1, 1, 1, 1);
    l = world.pixel(leftX, y);
    EXPECT_GT(l.g, 0.9f);
    EXPECT_LT(l.r, 0.1f);
    left->setDiffuseColor(1, 0.5f, 1, 1);
    l = world.pixel(leftX, y);
    // The green channel of 1.0 times the tint of 0.5 gives 0.5.
    EXPECT_NEAR(l.g, 0.5f, 0.1f);
    EXPECT_LT(l.r, 0.1f);
    EXPECT_GT(world.pixel(rightX, y).b, 0.9f);

    right->setAlpha(0.5f);
    r = world.pixel(rightX, y);
    EXPECT_NEAR(r.b, 0.5f, 0.1f) << "half the blue over the black background";
    // The left model keeps its own half-green tint while the right one turns transparent.
    EXPECT_NEAR(world.pixel(leftX, y).g, 0.5f, 0.1f);
    world.snapshot("render_looks");
}

} // namespace
