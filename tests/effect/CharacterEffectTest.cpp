// Skill effects between live characters: binding, following, facing, stretching, flying, arrival and follow-ups,
// and characters, tables and scenes that go while effects are in flight.
#include "CharacterWorld.h"
#include "EffectFixture.h"

#include <OrvelEngine/avatar/OgreAvatar.h>
#include <OrvelEngine/avatar/OvAvatar.h>
#include <OrvelEngine/avatar/OvAvatarAppearance.h>
#include <OrvelEngine/character/OvCharacter.h>
#include <OrvelEngine/character/OvCharacterManager.h>
#include <OrvelEngine/character/OvCharacterMotionEvent.h>
#include <OrvelEngine/character/OvCharacterMotionEventListener.h>
#include <OrvelEngine/character/OvCharacterMotionManager.h>
#include <OrvelEngine/effect/OvCharacterEffect.h>
#include <OrvelEngine/effect/OvEffectExSystem.h>
#include <OrvelEngine/effect/OvStripEffect.h>

#include <rk/effects/OrvelEffect.h>
#include <rk/render/CBasaltEngine.h>
#include <rk/render/RkAvatar.h>

#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <cmath>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <limits>
#include <set>
#include <vector>

using namespace OrvelEngine;

namespace {

// Ids of the rows in kDescriptions; each number must match an Id there.
enum Desc : unsigned int {
    kFollowTarget = 1,
    kFollowSource = 2,
    kBolt = 3,
    kReturn = 4,
    kBeam = 5,
    kNoLength = 6,
    kStays = 7,
    kOnHead = 8,
    kOnMissingBone = 9,
};

// Row 3 triggers row 4 on its hit, and row 4 triggers nothing, so the chain ends after one flight
// back. Rows 5 and 6 differ in Length alone. Row 9 names a bone that the model does not have.
const char* const kDescriptions = R"(<Efxs>
  <Efx Id="1" File="Spark.efx2" TargetBind="1" Follow="1"/>
  <Efx Id="2" File="spark.efx2" SrcBind="1" Follow="1" Self="1"/>
  <Efx Id="3" File="slow.efx2" SrcBind="1" TargetBind="1" Follow="2" FaceTarget="2" OnHitTriggerEfx="4"
       OnHitTriggerEfxSpeed="40"/>
  <Efx Id="4" File="spark.efx2" SrcBind="1" TargetBind="1" Follow="2" Link="1"/>
  <Efx Id="5" File="spark.efx2" SrcBind="1" TargetBind="1" Length="2" FaceTarget="2" Self="1"/>
  <Efx Id="6" File="spark.efx2" SrcBind="1" TargetBind="1" Length="0" FaceTarget="2" Self="1"/>
  <Efx Id="7" File="spark.efx2"/>
  <Efx Id="8" File="spark.efx2" TargetBind="2" Follow="1"/>
  <Efx Id="9" File="spark.efx2" SrcBind="5" SrcDummy="Nowhere" Follow="1" Self="1"/>
</Efxs>)";

constexpr float kFrame = 1.0f / 30.0f;

using chartest::ground;

/// The effect node's world orientation.
Ogre::Quaternion facingOf(OvCharacterEffect* effect) {
    // Goes from the effect's own node to the Ogre scene node of the same name, which is where the
    // orientation can be read.
    Ogre::SceneManager* manager = OvCharacterManager::getSingleton().getScene()->getSceneMgr();
    return manager->getSceneNode(effect->GetEffectObject()->GetEffectNode()->GetName())->getOrientation();
}

// Records hits and then runs an optional action inside the callback, which lets a test remove
// characters or effects while the system is still updating.
class Hits : public OvEffectCallback {
public:
    void onEffectHit(unsigned int src, unsigned int dst, unsigned int effect) override {
        // Recorded before the action runs, so the count is right even when the action removes the
        // effect that hit.
        calls.push_back({src, dst, effect});
        if (then)
            then();
    }
    struct Call {
        unsigned int src, dst, effect;
    };
    std::vector<Call> calls;
    std::function<void()> then;
};

// Caster 1 and target 2 stand ten units apart along x. Flight times and stretch factors in the
// tests follow from that distance.
class CharacterEffects : public chartest::CharacterWorld {
protected:
    void SetUp() override {
        // The world comes first because the scene is handed to the effect system, and the content
        // is registered before LoadXMLFile looks for the table by name.
        CharacterWorld::SetUp();
        effectContent.write("efx.xml", kDescriptions);
        effecttest::addEffectContent(effectContent, "CharacterEffects");
        effects().SetScene(scene.get());
        ASSERT_TRUE(effects().LoadXMLFile("efx.xml"));
        caster = make(1);
        target = make(2);
        caster->setPosition(Ogre::Vector3(2, ground(2, 2), 2), true);
        target->setPosition(Ogre::Vector3(12, ground(12, 2), 2), true);
        effects().SetCallback(&hits);
    }
    void TearDown() override {
        // Unhooked before the world comes down, so that effects ending during the teardown cannot
        // call into a fixture that is going away.
        effects().SetCallback(nullptr);
        CharacterWorld::TearDown();
    }
    OvEffectExSystem& effects() { return OvEffectExSystem::getSingleton(); }
    // The end points are the characters' positions at the moment of the call, so a test has to
    // place its characters first.
    OvCharacterEffect* between(unsigned int desc, float speed = 0.0f, OvCharacter* from = nullptr,
                               OvCharacter* to = nullptr) {
        from = from ? from : caster;
        to = to ? to : target;
        return effects().CreateCharacterEffect(desc, from->getPosition(), to->getPosition(), false, from, to, false,
                                               speed, scene.get(), false);
    }
    static Ogre::Vector3 placeOf(OvCharacterEffect* effect) {
        return effect->GetEffectObject()->GetEffectNode()->GetWorldPosition();
    }
    // Advances the effects alone. Nothing is drawn, so a test that needs particles also calls
    // draw().
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            effects().Update(kFrame);
    }

    rktest::ScratchDir effectContent;
    // The character manager destroys these, so after destroyChar the matching pointer must not be
    // used.
    OvCharacter* caster = nullptr;
    OvCharacter* target = nullptr;
    Hits hits;
};

TEST_F(CharacterEffects, AFollowingEffectKeepsToItsSideEveryFrame) {
    // Both effects run between the same pair, so the side each keeps to comes from its row.
    OvCharacterEffect* onTarget = between(kFollowTarget);
    OvCharacterEffect* onSource = between(kFollowSource);
    ASSERT_TRUE(onTarget && onSource);
    EXPECT_EQ(onTarget->GetFollowType(), OvCharacterEffect::FOLLOW_TARGET);
    EXPECT_EQ(onSource->GetFollowType(), OvCharacterEffect::FOLLOW_SOURCE);
    EXPECT_TRUE(placeOf(onTarget).positionEquals(target->getPosition(), 1e-4f));
    // Both characters move before the single frame, so an effect tied to the wrong side would end
    // up several units off.
    target->setPosition(Ogre::Vector3(10, ground(10, 6), 6), true);
    caster->setPosition(Ogre::Vector3(4, ground(4, 4), 4), true);
    frames(1);
    EXPECT_TRUE(placeOf(onTarget).positionEquals(target->getPosition(), 1e-4f));
    EXPECT_TRUE(placeOf(onSource).positionEquals(caster->getPosition(), 1e-4f));
    EXPECT_EQ(onTarget->GetSrc(), caster);
    EXPECT_EQ(onTarget->GetDest(), target);
}

TEST_F(CharacterEffects, ABoltArrivesOnceAndItsFollowUpFliesBack) {
    // Ten units at 20 a second take about half a second, or 15 frames; the loop's 60 frames leave
    // ample room.
    OvCharacterEffect* bolt = between(kBolt, 20.0f);
    ASSERT_NE(bolt, nullptr);
    ASSERT_NE(bolt->GetTrack(), nullptr);
    EXPECT_EQ(bolt->GetCustomParamCount(), 4u);
    // Copied because the bolt may be deleted once its particles are gone. The pointer is used up
    // to the frame of the hit, and after that the test looks the effect up by id.
    const unsigned int boltId = bolt->GetId();
    // Drawn frames give the bolt particles, which it keeps for a while after it arrives.
    for (int i = 0; i < 60 && hits.calls.empty(); ++i) {
        draw();
        frames(1);
    }
    ASSERT_EQ(hits.calls.size(), 1u);
    EXPECT_EQ(hits.calls[0].src, 1u);
    EXPECT_EQ(hits.calls[0].dst, 2u);
    EXPECT_EQ(hits.calls[0].effect, boltId);
    EXPECT_TRUE(placeOf(bolt).distance(target->getPosition()) < 1.0f);
    // The bolt lingers while its particles die out (they live long, but only once drawn frames gave it some), and
    // arrives no second time.
    for (int i = 0; i < 3; ++i) {
        draw();
        frames(1);
        // The lookup may come back null, as the bolt is free to end in any of these frames; if it
        // is still there, it has to count as arrived.
        if (const OvCharacterEffect* lingering = effects().GetCharacterEffect(boltId)) {
            EXPECT_TRUE(lingering->HasArrived());
        }
    }
    EXPECT_EQ(hits.calls.size(), 1u);
    // No other effect is made in between, so the follow-up has the next id.
    OvCharacterEffect* back = effects().GetCharacterEffect(boltId + 1);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetSrc(), target) << "the follow-up flies from the target";
    EXPECT_EQ(back->GetDest(), caster);
    // The speed comes from OnHitTriggerEfxSpeed in row 3, not from the 20 given to the bolt.
    EXPECT_FLOAT_EQ(back->GetTrackSpeed(), 40.0f);
    for (int i = 0; i < 60 && hits.calls.size() < 2; ++i)
        frames(1);
    ASSERT_EQ(hits.calls.size(), 2u);
    // The source and target have changed places, so the second hit lands on the caster.
    EXPECT_EQ(hits.calls[1].dst, 1u);
}

TEST_F(CharacterEffects, TheHitCallbackMayRemoveCharactersAndEffects) {
    OvCharacterEffect* bolt = between(kBolt, 30.0f);
    OvCharacterEffect* watcher = between(kFollowTarget);
    ASSERT_TRUE(bolt && watcher);
    // Runs in the middle of an Update: the character just hit goes, and so does another effect
    // that the system is holding at that moment.
    hits.then = [&] {
        manager().destroyChar(2);
        effects().Remove(watcher->GetId(), true);
    };
    for (int i = 0; i < 60 && hits.calls.empty(); ++i)
        frames(1);
    ASSERT_EQ(hits.calls.size(), 1u);
    frames(2);
    EXPECT_EQ(effects().GetCharacterEffectCount(), 0) << "the bolt's target went: it goes too, with no follow-up";
    // This time the callback removes the very effect that is reporting its hit, and the count of 0
    // below shows that no follow-up is made after it.
    hits.then = [&] { effects().RemoveAll(); };
    // Character 2 is gone and the target pointer with it, so a new character is made to be hit.
    between(kBolt, 30.0f, caster, make(3));
    for (int i = 0; i < 60 && hits.calls.size() < 2; ++i)
        frames(1);
    EXPECT_EQ(hits.calls.size(), 2u);
    EXPECT_EQ(effects().GetCharacterEffectCount(), 0);
}

TEST_F(CharacterEffects, ACharacterThatLeavesEndsItsFollowingEffectsButNotOthers) {
    OvCharacterEffect* follower = between(kFollowTarget);
    OvCharacterEffect* stays = between(kStays);
    // Made without a source character, to tell an effect that has none from one whose source has
    // left.
    OvCharacterEffect* sourceless = effects().CreateCharacterEffect(
        kFollowTarget, Ogre::Vector3::ZERO, target->getPosition(), false, nullptr, target, false, 0.0f, nullptr, false);
    ASSERT_TRUE(follower && stays && sourceless);
    const unsigned int staysId = stays->GetId();
    const unsigned int sourcelessId = sourceless->GetId();
    // Set so that the scene change at the end has a flag to clear.
    target->SetIsAttacked(true);
    frames(1);
    EXPECT_EQ(effects().GetCharacterEffectCount(), 3);
    // Destroys the caster, which is the follower's source though not the side it follows. That is
    // enough to end it, and the count falls from 3 to 2.
    manager().destroyChar(1);
    frames(1);
    EXPECT_EQ(effects().GetCharacterEffectCount(), 2);
    EXPECT_NE(effects().GetCharacterEffect(staysId), nullptr);
    EXPECT_NE(effects().GetCharacterEffect(sourcelessId), nullptr) << "a source guid of 0 never removes";

    // Another scene deletes them all and tells their characters they are no longer hit.
    auto next = std::make_unique<OvScene>("next", "", nullptr);
    effects().SetScene(next.get());
    EXPECT_EQ(effects().GetCharacterEffectCount(), 0);
    EXPECT_FALSE(target->GetIsAttacked());
    // The first scene is set again while the second still lives, since the second is destroyed at
    // the end of this test.
    effects().SetScene(scene.get());
}

TEST_F(CharacterEffects, StretchingEffectsScaleToTheDistanceAndALengthOfZeroCountsAsOne) {
    OvCharacterEffect* beam = between(kBeam);
    ASSERT_NE(beam, nullptr);
    const float distance = caster->getPosition().distance(target->getPosition());
    const Ogre::Vector3 made = beam->GetEffectObject()->GetEffectNode()->GetScale();
    // Ten units over a Length of 2 give a factor of about 5. At creation x carries it too; from
    // the first frame on x is back at 1 and z alone is stretched.
    EXPECT_NEAR(made.x, distance / 2.0f, 1e-4f);
    frames(1);
    const Ogre::Vector3 stretched = beam->GetEffectObject()->GetEffectNode()->GetScale();
    EXPECT_FLOAT_EQ(stretched.x, 1.0f);
    EXPECT_NEAR(stretched.z, distance / 2.0f, 1e-4f);

    // Dividing the distance by a Length of 0 would make the scale infinite. The effect keeps unit
    // scale instead.
    OvCharacterEffect* flat = between(kNoLength);
    ASSERT_NE(flat, nullptr);
    frames(1);
    const Ogre::Vector3 kept = flat->GetEffectObject()->GetEffectNode()->GetScale();
    EXPECT_TRUE(std::isfinite(kept.z));
    EXPECT_EQ(kept, Ogre::Vector3::UNIT_SCALE);
}

TEST_F(CharacterEffects, PlacesOrSpeedsOutsideTheirMeaningMakeNoEffectAndFramesThatAreNoTimeMoveNone) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Ogre::Vector3 here = caster->getPosition();
    // The two values of 3e38 are finite floats, so a test for finite numbers alone would let them
    // through; they are refused for their size.
    for (const float wrong : {nan, inf, 3e38f, -3e38f}) {
        const Ogre::Vector3 far(wrong, 0, 0);
        EXPECT_EQ(effects().CreateCharacterEffect(kStays, far, here, false, nullptr, nullptr, false, 0.0f, scene.get(),
                                                  false),
                  nullptr)
            << wrong;
        // The same bad place, now as the destination, because both ends have to be checked.
        EXPECT_EQ(effects().CreateCharacterEffect(kStays, here, far, false, nullptr, nullptr, false, 0.0f, scene.get(),
                                                  false),
                  nullptr)
            << wrong;
        EXPECT_EQ(between(kBolt, wrong), nullptr) << wrong;
    }
    // A refused creation must not leave a half-made effect behind.
    EXPECT_EQ(effects().GetCharacterEffectCount(), 0);

    OvCharacterEffect* bolt = between(kBolt, 5.0f);
    ASSERT_NE(bolt, nullptr);
    const Ogre::Vector3 start = placeOf(bolt);
    // Had the step of 1e9 been taken, the bolt would have landed at once; a negative one would
    // have flown it backwards. The place is compared exactly, so even a tiny move fails.
    for (const float wrong : {nan, inf, -1.0f, 1e9f})
        effects().Update(wrong);
    EXPECT_EQ(placeOf(bolt), start);
    EXPECT_TRUE(hits.calls.empty());
}

TEST_F(CharacterEffects, BindPointsFallBackToTheControlNodeWithoutAnAvatar) {
    // The character itself stays, with its position but no skeleton, so the bind point has to come
    // from the position both at creation and in the next frame.
    target->destroyAvatar();
    OvCharacterEffect* onHead = between(kOnHead);
    ASSERT_NE(onHead, nullptr);
    EXPECT_TRUE(placeOf(onHead).positionEquals(target->getPosition(), 1e-4f));
    frames(1);
    EXPECT_TRUE(placeOf(onHead).positionEquals(target->getPosition(), 1e-4f));
}

TEST_F(CharacterEffects, ABoneTheModelLacksKeepsTheGivenBindPoint) {
    // About three units away from the caster's own position, so that falling back to that position
    // instead of the given point would show.
    const Ogre::Vector3 given = caster->getPosition() + Ogre::Vector3(0.5f, 3.0f, 0.0f);
    OvCharacterEffect* onBone = effects().CreateCharacterEffect(kOnMissingBone, given, target->getPosition(), false,
                                                                caster, target, false, 0.0f, scene.get(), false);
    ASSERT_NE(onBone, nullptr);
    EXPECT_TRUE(placeOf(onBone).positionEquals(given, 1e-4f)) << placeOf(onBone);
    // The row asks to follow, yet with no bone to read the frames must not pull the effect to the
    // character.
    frames(2);
    EXPECT_TRUE(placeOf(onBone).positionEquals(given, 1e-4f)) << placeOf(onBone);
}

TEST_F(CharacterEffects, EffectsBetweenOnePointFaceTheSourcesWay) {
    caster->setFaceDirection(Ogre::Radian(0.0f), true, true, true);
    // Source and destination are the same character, so the line between them has no direction and
    // the distance to stretch over is 0.
    OvCharacterEffect* still = between(kBeam, 0.0f, caster, caster);
    ASSERT_NE(still, nullptr);
    // Facing +x, as the character does: an effect's forward axis is its z.
    const Ogre::Quaternion turn = facingOf(still);
    EXPECT_TRUE((turn * Ogre::Vector3::UNIT_Z).positionEquals(Ogre::Vector3::UNIT_X, 1e-4f));
    frames(2);
    EXPECT_TRUE(std::isfinite(still->GetEffectObject()->GetEffectNode()->GetScale().z));
}

TEST_F(CharacterEffects, ANewTableOrAReleaseLeavesNoEffectPointingIntoTheOldOne) {
    // One flying and one following effect, so the reload is checked against both kinds.
    between(kBolt, 20.0f);
    between(kFollowTarget);
    ASSERT_EQ(effects().GetCharacterEffectCount(), 2);
    ASSERT_TRUE(effects().LoadXMLFile("efx.xml"));
    EXPECT_EQ(effects().GetCharacterEffectCount(), 0);
    // Leaves an effect in flight for Release to end.
    between(kBolt, 20.0f);
    frames(2);
    effects().Release();
    frames(1);
    EXPECT_EQ(effects().GetCharacterEffectCount(), 0);
    // After Release there is no description left to make an effect from.
    EXPECT_EQ(between(kBolt, 20.0f), nullptr);
    // Started again, because TearDown still calls the effect system.
    ASSERT_TRUE(effects().Initial());
}

} // namespace

namespace {

using MotionEvents = CharacterEffects;

// The three refusals are a hidden avatar, a place out of view and an unknown id. The first two
// conditions are undone before the next is tried, so one reason at a time can hold the count at 1.
TEST_F(MotionEvents, APlayEffectExEventStartsASkillEffectOnlyForAShownCharacterInView) {
    OvCharacterMotionEventListener* listener = manager().getMotionEventListener();
    ASSERT_NE(listener, nullptr) << "made by the singleton manager and lent to the character manager";
    OvMotionEventPlayEffectEx event;
    event.Efx2ID = kFollowSource;
    listener->onMotionEvent(caster, &event, nullptr, 30.0f);
    ASSERT_EQ(effects().GetCharacterEffectCount(), 1);

    caster->getAvatar()->setVisible(false);
    listener->onMotionEvent(caster, &event, nullptr, 30.0f);
    EXPECT_EQ(effects().GetCharacterEffectCount(), 1) << "a hidden avatar fires nothing";
    caster->getAvatar()->setVisible(true);

    // Out of the camera's view.
    caster->setPosition(Ogre::Vector3(8, ground(8, 200), 200), true);
    listener->onMotionEvent(caster, &event, nullptr, 30.0f);
    EXPECT_EQ(effects().GetCharacterEffectCount(), 1);

    // The ids in the table end at 9.
    event.Efx2ID = 999;
    caster->setPosition(Ogre::Vector3(2, ground(2, 2), 2), true);
    listener->onMotionEvent(caster, &event, nullptr, 30.0f);
    EXPECT_EQ(effects().GetCharacterEffectCount(), 1) << "no such description";
}

TEST_F(MotionEvents, ACameraFovyEventOfTheMainCharacterSetsTheTargetFieldOfView) {
    OvMotionEventCameraFovy event;
    event.Fovy = 60.0f;
    // No frame runs between the event and the check, so the listener itself has to set the target
    // value.
    manager().getMotionEventListener()->onMotionEvent(caster, &event, nullptr, 30.0f);
    EXPECT_FLOAT_EQ(scene->getDefaultCameraTargetFovy(), 60.0f);
}

} // namespace

namespace {

/// The host's answer for link points: the hilt at the character, the tip one unit above it.
class LinkPoints : public OvRenderEngineNotifier {
public:
    void notifyCharacter(OvCharacter*) override {}
    void setCharacterLightPos(const Ogre::Vector3&) override {}
    void getLinkPointWorldPos(const String& name, OvCharacter* character, Ogre::Vector3& position) override {
        ++asked;
        // Half a unit is added to both points, so the hilt ends up 0.5 and the tip 1.5 above the
        // character's position. The ribbon check in the first trail test relies on the 1.5.
        position = character->getPosition() + (name == tip ? Ogre::Vector3(0, 1, 0) : Ogre::Vector3::ZERO) +
                   Ogre::Vector3(0, 0.5f, 0);
    }
    // Filled in by the fixture once the trail exists and its second link name is known; a
    // different name gets the hilt's place.
    static inline String tip;
    int asked = 0;
};

// Gives the caster a blade with one trail and a walk that shows it, with LinkPoints answering for
// the host.
class WeaponTrails : public CharacterEffects {
protected:
    void SetUp() override {
        CharacterEffects::SetUp();
        manager().renderEngineNotifier = &links;
        caster->addEquip(chartest::kBlade, 1, false);
        // The next line takes the first entry of this map, so there has to be one.
        ASSERT_EQ(caster->getSlashes().size(), 1u);
        // Points into the caster's own map, so it is valid for as long as the trail is not
        // destroyed.
        trail = &caster->getSlashes().begin()->second;
        ASSERT_NE(trail->strip, nullptr);
        LinkPoints::tip = trail->linkName2;
        trail->strip->setTexture("trail.png", 0);
        // The walk swings the blade.
        OvMotionEvent* events = OvCharacterMotionManager::getSingleton().queryMotionEvent(
            static_cast<int>(chartest::kGuard), chartest::kWalkMotion);
        ASSERT_NE(events, nullptr);
        auto* swing = new OvMotionEventSlash;
        swing->Visible = true;
        events->getEventMap()[900] = swing;
        // Set after the swing was put into the event map, so the walk has it from its start.
        ASSERT_TRUE(caster->setMotion(chartest::kWalkMotion, true, false, false, false));
    }
    void TearDown() override {
        // The manager holds a plain pointer to a member of this fixture, so it is cleared before
        // that member goes.
        manager().renderEngineNotifier = nullptr;
        CharacterEffects::TearDown();
    }
    bool shown() const { return trail->strip->getManualObjSlashVisible(); }

    LinkPoints links;
    const OvSlashInstance* trail = nullptr;
};

TEST_F(WeaponTrails, ATrailShowsOnlyForAnExternallyDrawnAvatarWhoseHostAnswersItsLinkPoints) {
    caster->setSlashVisible(-1, true);
    caster->updateSlashes(kFrame);
    EXPECT_FALSE(shown()) << "the engine draws this avatar itself: no trail";
    // An avatar the engine draws itself does not even have its link points asked for.
    EXPECT_EQ(links.asked, 0);

    caster->getAvatar()->externalRender = true;
    caster->updateSlashes(kFrame);
    EXPECT_TRUE(shown());
    // One question for each end of the blade.
    EXPECT_EQ(links.asked, 2);
    // Half-frame steps sample every second update.
    const int before = links.asked;
    for (int i = 0; i < 4; ++i)
        caster->updateSlashes(kFrame / 2.0f);
    // Four updates with two questions each make eight, although half of those updates add no
    // sample.
    EXPECT_EQ(links.asked, before + 8) << "link points are read every update";
    // Side A of the ribbon carries the tip: its one unit plus the half unit added to both points.
    EXPECT_NEAR(trail->strip->getSmoothedA().front().y, caster->getPosition().y + 1.5f, 0.05f);

    // Thirty units from the camera everything hides.
    camera->setPosition(caster->getPosition() + Ogre::Vector3(0, 0, 30.0f));
    caster->updateSlashes(kFrame);
    EXPECT_FALSE(shown());
    // A distance of 30 hides the trail and 29.9 shows it. The distance is judged anew in the
    // update, so the trail returns without another call to setSlashVisible.
    camera->setPosition(caster->getPosition() + Ogre::Vector3(0, 0, 29.9f));
    camera->lookAt(caster->getPosition());
    caster->updateSlashes(kFrame);
    EXPECT_TRUE(shown());
}

TEST_F(WeaponTrails, AShownTrailSamplesThirtyTimesASecondOrOnEveryLongerUpdate) {
    caster->getAvatar()->externalRender = true;
    caster->setSlashVisible(-1, true);
    struct Case {
        float dt;
        int updates;
        int samples;
    };
    // Two seconds each: 60 samples at 40 updates a second; at 15 a second every update samples once.
    for (const Case c : {Case{1.0f / 40.0f, 80, 60}, Case{1.0f / 15.0f, 30, 30}}) {
        // Switched off and on again, with an update for each, so that the second rate starts
        // afresh and not with what the first one left over.
        caster->setSlashVisible(-1, false);
        caster->updateSlashes(c.dt);
        caster->setSlashVisible(-1, true);
        caster->updateSlashes(c.dt);
        int samples = 0;
        for (int i = 0; i < c.updates; ++i) {
            // Moving every update, so that every sample changes the ribbon.
            const float x = 2.0f + 0.01f * static_cast<float>(i % 50);
            // x runs from 2.00 to 2.49 and jumps back when i reaches 50, so it differs from the
            // update before even at the jump.
            caster->setPosition(Ogre::Vector3(x, ground(x, 2), 2), true);
            const std::vector<Ogre::Vector3> before = trail->strip->getSmoothedA();
            caster->updateSlashes(c.dt);
            // An update counts as a sample when the smoothed points changed; the comparison adds 0
            // or 1.
            samples += trail->strip->getSmoothedA() != before;
        }
        // One sample of slack, since rounding of the summed steps can move a sample across the end
        // of the two seconds.
        EXPECT_NEAR(samples, c.samples, 1) << c.dt;
    }
}

TEST_F(WeaponTrails, ResettingATrailKeepsItsRibbonAndAnUnknownLookChangesNothing) {
    const unsigned int key = caster->getSlashes().begin()->first;
    // Kept to compare addresses: a reset has to change the trail in place and not build a new
    // ribbon.
    const OvStripEffect* ribbon = trail->strip.get();
    // Neither 0 nor 4242 is a known look, so both calls have to leave even the link names alone.
    caster->resetSlash(key, 0, "a", "b", 7, 1, 1, 0);
    caster->resetSlash(key, 4242, "a", "b", 7, 1, 1, 0);
    EXPECT_NE(trail->linkName1, "a");
    // The trail's own look is known, so this call goes through and the new link names are taken
    // over.
    caster->resetSlash(key, trail->slashId, "a", "b", 7, 1, 1, 0);
    EXPECT_EQ(trail->linkName1, "a");
    EXPECT_EQ(trail->strip.get(), ribbon);
    // From here on the trail pointer is dead, so the test goes back to the map.
    caster->destroySlash(key);
    EXPECT_TRUE(caster->getSlashes().empty());
}

} // namespace

namespace {

using AvatarEffects = CharacterEffects;

/// Appearance of one effect on a channel, following the hand.
OvAvatarAppearance wearing(int channel, const std::string& file) {
    // Built anew on each call. Taking a look off works with an equal second one, so tests need not
    // keep the object they added.
    OvAvatarAppearance look;
    OvAvatarEffect effect;
    effect.Channel = channel;
    effect.File = file;
    effect.Link = "Hand";
    look.addEffectEx(effect);
    return look;
}

TEST_F(AvatarEffects, AWornEffectFollowsItsBoneAndSurvivesARebuildOfTheSameFile) {
    OgreAvatar& avatar = *caster->getAvatar()->getOgreAvatar();
    avatar.addAppearance(wearing(8, "spark.efx2"));
    // Brings the worn effects in line with the looks added so far; tests call it after changing
    // either the looks or the effect switch.
    avatar.updateAppearance(caster->getCharType());
    ASSERT_EQ(avatar._getEffectInstMap().size(), 1u);
    const OvAvatarEffectInstance& worn = avatar._getEffectInstMap().at(8);
    OrvelEffect::IEffect* effect = worn.effect.get();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetType(), OrvelEffect::ET_EQUIP);
    // One frame moves the effect to its bone before the two places are compared.
    frames(1);
    Ogre::Vector3 hand, scale;
    Ogre::Quaternion turn;
    ASSERT_TRUE(avatar.getRkAvatar()->getLinkBoneTransform("Hand", hand, turn, scale, /*world=*/true));
    EXPECT_TRUE(effect->GetEffectNode()->GetWorldPosition().positionEquals(hand, 1e-3f));

    // Copied as a number, since the map entry may change with the next rebuild.
    const int first = worn.effectId;
    avatar.updateAppearance(caster->getCharType());
    EXPECT_EQ(avatar._getEffectInstMap().at(8).effectId, first) << "the same file keeps its effect";
    // The new look uses the same channel, so its effect takes the place of the first one, which
    // has to be gone from the effect system as well.
    avatar.addAppearance(wearing(8, "twin.efx2"));
    avatar.updateAppearance(caster->getCharType());
    EXPECT_NE(avatar._getEffectInstMap().at(8).effectId, first);
    EXPECT_EQ(effects().GetById(static_cast<unsigned long>(first)), nullptr);

    avatar.setEquipVisible(0, 8, false);
    avatar.removeAppearance(wearing(8, "twin.efx2"));
    avatar.updateAppearance(caster->getCharType());
    EXPECT_TRUE(avatar.isEmptyEffect());
    // The avatar's map being empty is not enough; the effect system must not go on counting the
    // effect either.
    EXPECT_EQ(effects().GetActiveEquipEffectCount(), 0);
}

TEST_F(AvatarEffects, APlayerWithoutTheEffectSwitchWearsOnlyTheKeptChannels) {
    OgreAvatar& avatar = *caster->getAvatar()->getOgreAvatar();
    const int channels[] = {3, 8, 9, 17, 812, 950, 1700};
    for (int channel : channels)
        avatar.addAppearance(wearing(channel, "spark.efx2"));
    CBasaltEngine& engine = *CBasaltEngine::Instance();
    engine.SetEffectSwitch(false);
    avatar.updateAppearance(/*charType=*/1);
    std::set<int> worn;
    for (const auto& [channel, instance] : avatar._getEffectInstMap())
        worn.insert(channel);
    // With the switch off, channels 3, 17 and 1700 are left out although their looks are still
    // added.
    EXPECT_EQ(worn, (std::set<int>{8, 9, 812, 950}));

    engine.SetEffectSwitch(true);
    avatar.updateAppearance(/*charType=*/1);
    // Switched back off before the check because the engine is one shared instance. The rebuild
    // above already made all seven.
    engine.SetEffectSwitch(false);
    EXPECT_EQ(avatar._getEffectInstMap().size(), std::size(channels));
}

TEST_F(AvatarEffects, TheLibrarysFlagMakesEveryAvatarsEffectsAsThePlayers) {
    ASSERT_NE(caster->getCharType(), 0);
    OgreAvatar& avatar = *caster->getAvatar()->getOgreAvatar();
    avatar.addAppearance(wearing(8, "spark.efx2"));
    // No equipment effect may be made this frame but the player's.
    OrvelEffect::IEffectManager& library = *effects().GetEffectManager();
    // The quota of none makes the flag visible: the same rebuild that makes nothing now does make
    // the effect once the flag is set.
    library.ForConsoleTest_SetEquipCreateNum(0);
    avatar.updateAppearance(caster->getCharType());
    EXPECT_TRUE(avatar.isEmptyEffect());
    library.SetAvatarEffectsAsPlayers(true);
    avatar.updateAppearance(caster->getCharType());
    // The flag and the quota belong to the shared library, so both are put back before the last
    // check.
    library.SetAvatarEffectsAsPlayers(false);
    library.ForConsoleTest_SetEquipCreateNum(-1);
    EXPECT_FALSE(avatar.isEmptyEffect());
}

TEST_F(AvatarEffects, AnEffectOnItsLinkBoneTurnsTowardItsHeadToBone) {
    OgreAvatar& avatar = *caster->getAvatar()->getOgreAvatar();
    // Put together by hand because wearing() sets no HeadTo.
    OvAvatarAppearance look;
    OvAvatarEffect effect;
    effect.Channel = 8;
    effect.File = "spark.efx2";
    effect.Link = "Hand";
    effect.HeadTo = "Root";
    look.addEffectEx(effect);
    avatar.addAppearance(look);
    avatar.updateAppearance(caster->getCharType());
    OrvelEffect::IEffect* worn = avatar._getEffectInstMap().at(8).effect.get();
    ASSERT_NE(worn, nullptr);
    frames(1);
    Ogre::Vector3 hand, root, scale;
    Ogre::Quaternion turn;
    ASSERT_TRUE(avatar.getRkAvatar()->getLinkBoneTransform("Hand", hand, turn, scale, /*world=*/true));
    // Only the place is of interest; turn and scale are overwritten and not used.
    ASSERT_TRUE(avatar.getRkAvatar()->getLinkBoneTransform("Root", root, turn, scale, /*world=*/true));
    Ogre::SceneNode* node = scene->getSceneMgr()->getSceneNode(worn->GetEffectNode()->GetName());
    const Ogre::Vector3 forward = node->getOrientation() * Ogre::Vector3::UNIT_Z;
    // The effect's z axis has to point from the hand to the root. The difference is normalised
    // because the rotated axis has length 1.
    EXPECT_TRUE(forward.positionEquals((root - hand).normalisedCopy(), 1e-3f)) << forward;
}

TEST_F(AvatarEffects, ANearPlayerKeepsItsSlotOnlyWhileItsAvatarWearsEffects) {
    OgreAvatar& avatar = *caster->getAvatar()->getOgreAvatar();
    avatar.addAppearance(wearing(8, "spark.efx2"));
    avatar.updateAppearance(caster->getCharType());
    ASSERT_FALSE(avatar.isEmptyEffect());
    ASSERT_TRUE(manager()._tryUpdateNearPlayer(caster));
    // The target gets a slot although it wears nothing. Clearing the slots is a separate step,
    // done by the call below.
    ASSERT_TRUE(manager()._tryUpdateNearPlayer(target));
    const int casterId = static_cast<int>(caster->getObjID());
    const int targetId = static_cast<int>(target->getObjID());
    ASSERT_EQ(manager().getNearPlayers()[0], casterId);
    ASSERT_EQ(manager().getNearPlayers()[1], targetId);

    // The target wears nothing: its slot is freed, the caster's kept.
    manager()._clearUnreferencedPlayerID();
    EXPECT_EQ(manager().getNearPlayers()[0], casterId);
    // A freed slot holds -1, and the slot before it is untouched.
    EXPECT_EQ(manager().getNearPlayers()[1], -1);

    avatar.removeAppearance(wearing(8, "spark.efx2"));
    avatar.updateAppearance(caster->getCharType());
    ASSERT_TRUE(avatar.isEmptyEffect());
    // The caster lost its slot because it stopped wearing effects, so the same call now frees the
    // slot it kept before.
    manager()._clearUnreferencedPlayerID();
    EXPECT_EQ(manager().getNearPlayers()[0], -1);
}

TEST_F(AvatarEffects, EffectsEndedByTheSystemLeaveTheAvatarWithNothingToRemove) {
    OgreAvatar& avatar = *caster->getAvatar()->getOgreAvatar();
    avatar.addAppearance(wearing(9, "spark.efx2"));
    avatar.updateAppearance(caster->getCharType());
    ASSERT_FALSE(avatar.isEmptyEffect());
    // Ends the worn effect without the avatar being told, so the avatar still has its entry for
    // channel 9.
    effects().RemoveAll();
    // Made right after the removal, so it may take over what the ended effect left free. A stale
    // entry in the avatar would then hit this one.
    OrvelEffect::IEffect* other =
        effects().Create("spark", nullptr, OrvelEffect::ET_SCENE, false, false, false, false, false);
    ASSERT_NE(other, nullptr);
    // A rebuild makes the effect anew and leaves the one that took its place alone.
    avatar.updateAppearance(caster->getCharType());
    EXPECT_TRUE(other->IsAlive());
    EXPECT_NE(avatar._getEffectInstMap().at(9).effect.get(), nullptr);
    // The caster's going takes its remade effect along, while the scene effect that does not
    // belong to it lives on.
    manager().destroyChar(1);
    EXPECT_EQ(effects().GetActiveEquipEffectCount(), 0);
    EXPECT_TRUE(other->IsAlive());
}

} // namespace
