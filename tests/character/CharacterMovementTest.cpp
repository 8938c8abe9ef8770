// How a character walks over the ground, turns to face where it goes, grows and slips.
#include "CharacterWorld.h"

#include <OrvelEngine/avatar/OvAvatar.h>

#include <OgreSceneNode.h>

#include <cmath>
#include <limits>

namespace chartest {
namespace {

using namespace OrvelEngine;

using CharacterMovementTest = CharacterWorld;

/// The direction the model's front (its +z) points in the world.
Ogre::Vector3 frontOf(OvCharacter* character) {
    // The derived orientation holds the lean with the slope as well as the facing, so the result
    // can have a height part. It has unit length.
    return character->getMoveControlNode()->_getDerivedOrientation() * Ogre::Vector3::UNIT_Z;
}

// Takes the height from the same ground function the tests rely on, so comparing whole positions
// also checks that a character stands on the ground.
Ogre::Vector3 onGround(float x, float z) {
    return Ogre::Vector3(x, ground(x, z), z);
}

TEST_F(CharacterMovementTest, AWalkAdvancesAtTheSpeedOverTheGroundAndArrives) {
    OvCharacter* guard = make(1);
    guard->setPosition(onGround(2, 2), true);
    // The target's height of 100 must not matter: on the ground only x and z steer the walk, and
    // the arrival below is checked at ground height.
    guard->moveTo(Ogre::Vector3(3, 100, 2), false);
    EXPECT_FALSE(guard->isArrived());
    EXPECT_FALSE(guard->updateMovement(0.1f));
    // A tenth of a second covers 0.4 units, which is a speed of 4 a second.
    EXPECT_TRUE(guard->getPosition().positionEquals(onGround(2.4f, 2), 1e-4f));
    EXPECT_TRUE(guard->getAvatar()->getSceneNode()->_getDerivedPosition().positionEquals(onGround(2.4f, 2), 1e-4f));
    // This step could cover 0.8 units but only 0.6 are left, so the walk stops on the target and
    // reports arrival. Later calls keep reporting it.
    EXPECT_TRUE(guard->updateMovement(0.2f));
    EXPECT_TRUE(guard->getPosition().positionEquals(onGround(3, 2), 1e-4f));
    EXPECT_TRUE(guard->updateMovement(0.1f));
}

TEST_F(CharacterMovementTest, AWalkerFacesTheWayItWalks) {
    OvCharacter* guard = make(1);
    // Facings are measured from +x towards +z. From (8, 8), a target at (12, 8) gives 0 and one at
    // (8, 12) gives a quarter turn.
    const struct {
        Ogre::Vector3 target;
        float facing;
    } cases[] = {
        {Ogre::Vector3(12, 0, 8), 0.0f},
        {Ogre::Vector3(8, 0, 12), Ogre::Math::HALF_PI},
        {Ogre::Vector3(4, 0, 8), Ogre::Math::PI},
        // Negative angles come into range at a hundredth of a radian.
        {Ogre::Vector3(8, 0, 4), -1.57f + Ogre::Math::TWO_PI},
        {Ogre::Vector3(11, 0, 11), Ogre::Math::PI / 4.0f},
    };
    for (const auto& c : cases) {
        guard->setPosition(onGround(8, 8), true);
        guard->moveTo(c.target, false);
        // moveTo sets the facing to turn to at once; the model itself comes round during the
        // frames that follow.
        EXPECT_NEAR(guard->getFaceDirection().valueRadians(), c.facing, 1e-4f) << c.target;
        // Half a second covers about 2 units, short of the nearest target 4 away, so the guard is
        // still walking when its heading is measured.
        for (int frame = 0; frame < 10; ++frame)
            guard->updateFrame(0.05f);
        const Ogre::Vector3 walked = guard->getPosition() - onGround(8, 8);
        // The height is left out because the guard stays upright on sloping ground, and its front
        // is therefore level.
        const Ogre::Vector3 heading = Ogre::Vector3(walked.x, 0, walked.z).normalisedCopy();
        EXPECT_TRUE(frontOf(guard).positionEquals(heading, 1e-3f)) << c.target << " front " << frontOf(guard);
    }
}

TEST_F(CharacterMovementTest, TheCullTestFollowsTheWalkAndTheAvatarsOwnNodeWhenItHangsOffTheOrigin) {
    OvCharacter* guard = make(1);
    OvAvatar* avatar = guard->getAvatar();
    ASSERT_NE(avatar, nullptr);
    Ogre::SceneNode* avatarNode = avatar->getSceneNode();
    // The camera at (8, 12, 24) looks down at (8, 4, 8): z = 40 lies behind it.
    guard->setPosition(onGround(8, 8), true);
    step(0.05f);
    EXPECT_FALSE(avatar->IsCullOut());

    // A frame's walk carries it behind the camera: the test sees where the walk brought it.
    guard->setPosition(onGround(8, 30), true);
    // At 200 a second, a frame of 0.1 could cover 20 units, so the 10 from z = 30 to z = 40 are
    // walked within a single frame.
    guard->setMoveSpeed(200.0f);
    guard->moveTo(Ogre::Vector3(8, 0, 40), false);
    manager().updateFrame(0.1f);
    EXPECT_TRUE(avatarNode->_getDerivedPosition().positionEquals(guard->getPosition(), 1e-4f))
        << "the avatar's node follows the control node when read";
    // The scene advances separately, after the manager's frame, so the cull test runs with the
    // avatar already where the walk ended.
    scene->advanceAnimationTime(0.05f);
    EXPECT_TRUE(avatar->IsCullOut());

    // Back in view, with the host hanging the avatar's node behind the camera: the avatar's own place counts.
    guard->setPosition(onGround(8, 8), true);
    // The offset is relative to the control node, which stands at z = 8 and still faces +z from
    // the walk, so the avatar ends up around z = 40 while the character itself stays in view.
    avatarNode->setPosition(0.0f, 0.0f, 32.0f);
    step(0.05f);
    EXPECT_TRUE(avatar->IsCullOut());
    avatarNode->setPosition(Ogre::Vector3::ZERO);
    step(0.05f);
    EXPECT_FALSE(avatar->IsCullOut());
}

TEST_F(CharacterMovementTest, WalkingInTheAirKeepsTheHeight) {
    OvCharacter* guard = make(1);
    guard->setPosition(Ogre::Vector3(2, 9, 2), true);
    guard->setAirState(true);
    guard->moveTo(Ogre::Vector3(6, 0, 2), false);
    // Half a second at 4 a second gives 2 units along x. The height stays at 9, following neither
    // the ground nor the target's 0.
    guard->updateMovement(0.5f);
    EXPECT_TRUE(guard->getPosition().positionEquals(Ogre::Vector3(4, 9, 2), 1e-4f));
}

TEST_F(CharacterMovementTest, FacingsAreBroughtIntoOneTurnAndTurnTheShortWay) {
    OvCharacter* guard = make(1);
    const struct {
        float given;
        float kept;
    } angles[] = {
        {-0.5f, -0.5f + Ogre::Math::TWO_PI}, {7.0f, 7.0f - Ogre::Math::TWO_PI}, {-7.0f, 7.0f - Ogre::Math::TWO_PI}};
    for (const auto& a : angles) {
        guard->setFaceDirection(Ogre::Radian(a.given), /*immediate=*/true, /*force=*/true, false);
        EXPECT_NEAR(guard->getCurFaceDirection().valueRadians(), a.kept, 1e-5f) << a.given;
    }

    guard->setFaceDirection(Ogre::Radian(0.1f), true, true, false);
    // Without immediate this only sets the facing to reach; the updates below do the turning.
    guard->setFaceDirection(Ogre::Radian(6.2f), false, false, false);
    // Five full turns a second, which is about 0.314 radians in a hundredth of a second.
    const float step = Ogre::Math::TWO_PI * 0.01f * 5.0f;
    guard->updateFaceDirection(0.01f);
    // Going back through zero is the short way, about 0.18 radians against 6.1. A whole step gives
    // 0.1 - 0.314 = -0.214, which is brought into range as about 6.069.
    EXPECT_NEAR(guard->getCurFaceDirection().valueRadians(), 0.1f - step + Ogre::Math::TWO_PI, 1e-5f);
    // The facing is now about 0.13 from 6.2, less than one step, so it is set to 6.2 exactly, and
    // a further update leaves it there.
    guard->updateFaceDirection(0.01f);
    EXPECT_FLOAT_EQ(guard->getCurFaceDirection().valueRadians(), 6.2f);
    guard->updateFaceDirection(0.01f);
    EXPECT_FLOAT_EQ(guard->getCurFaceDirection().valueRadians(), 6.2f);
}

TEST_F(CharacterMovementTest, AKindThatNeverTurnsTurnsOnlyWhenTheCallerInsists) {
    OvCharacter* statue = make(1, kStatue);
    statue->setPosition(onGround(4, 4), true);
    statue->faceTo(Ogre::Vector3(8, 0, 4), true);
    // The target lies along +x, which would be a facing of 0, so a quarter turn here means the
    // call did not turn the statue.
    EXPECT_FLOAT_EQ(statue->getFaceDirection().valueRadians(), Ogre::Math::HALF_PI);
    // Forcing is not enough to turn this kind. The two calls differ only in ignoreNever, which
    // alone decides the outcome.
    statue->setFaceDirection(Ogre::Radian(1.0f), true, true, /*ignoreNever=*/false);
    EXPECT_FLOAT_EQ(statue->getCurFaceDirection().valueRadians(), Ogre::Math::HALF_PI);
    statue->setFaceDirection(Ogre::Radian(1.0f), true, true, /*ignoreNever=*/true);
    EXPECT_FLOAT_EQ(statue->getCurFaceDirection().valueRadians(), 1.0f);
}

TEST_F(CharacterMovementTest, AKindThatFollowsTheGroundLeansWithTheSlope) {
    OvCharacter* climber = make(1, kClimber);
    climber->setPosition(onGround(8, 8), true);
    climber->setFaceDirection(Ogre::Radian(0.0f), true, true, false);
    climber->updateFaceDirection(0.05f);
    // Facing +x, where the ground rises by half a unit a unit; the slope across is not followed.
    EXPECT_TRUE(frontOf(climber).positionEquals(Ogre::Vector3(1, 0.5f, 0).normalisedCopy(), 1e-3f)) << frontOf(climber);
    // The front is the model's +z, so its +x points sideways; no height in it means the climber
    // pitches with the slope but does not roll.
    const Ogre::Vector3 side = climber->getMoveControlNode()->_getDerivedOrientation() * Ogre::Vector3::UNIT_X;
    EXPECT_NEAR(side.y, 0.0f, 1e-4f);
}

TEST_F(CharacterMovementTest, TheScaleGrowsTowardsItsTargetAtAFifthASecond) {
    OvCharacter* guard = make(1);
    // The amount is added to the scale target, not to the present scale: the guard's kind has a
    // target of 1.5, so 0.5 more makes 2.
    guard->startScale(0.5f, false);
    EXPECT_FLOAT_EQ(guard->getScaleEnd(), 2.0f);
    guard->updateScaleState(1.0f);
    EXPECT_FLOAT_EQ(guard->getScale(), 1.1f);
    EXPECT_TRUE(guard->getMoveControlNode()->getScale().positionEquals(Ogre::Vector3(1.1f, 1.1f, 1.1f)));
    // Taking 1 from the target of 2 leaves 1, and the second argument applies it at once instead
    // of growing towards it.
    guard->startScale(-1.0f, true);
    EXPECT_FLOAT_EQ(guard->getScale(), 1.0f);
}

TEST_F(CharacterMovementTest, HostCallsOutsideTheirMeaningLeaveTheCharacterAsItWas) {
    OvCharacter* guard = make(1);
    guard->setPosition(onGround(2, 2), true);
    guard->setFaceDirection(Ogre::Radian(1.0f), /*immediate=*/true, false, false);
    guard->setScale(1.5f);
    guard->setMoveSpeed(4.0f);
    // Taken after the valid calls above, as the state that every wrong call must leave exactly as
    // it is. Since NaN equals nothing, a NaN that slipped in would fail these comparisons too.
    const Ogre::Vector3 place = guard->getPosition();
    const Ogre::Quaternion turn = guard->getMoveControlNode()->getOrientation();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The values of 3e38 are finite, but squaring one overflows a float, so testing for infinity
    // and NaN alone would let them through.
    for (const float wrong : {kInf, -kInf, nan, 3e38f, -3e38f}) {
        const Ogre::Vector3 far(wrong, 0, 2);
        guard->setPosition(far, true);
        guard->setSlipTargetPos(far);
        guard->faceTo(far, true);
        guard->moveTo(far, false);
        guard->setFaceDirection(Ogre::Radian(wrong), true, true, true);
        guard->setScale(wrong);
        guard->startScale(wrong, true);
        guard->setMoveSpeed(wrong);
        guard->startSlip(wrong, "walk");
        // The last three calls pass the wrong value as the frame time, which must not move, turn
        // or scale anything either.
        guard->updateFrame(wrong);
        guard->updateMovement(wrong);
        guard->updateScaleState(wrong);
        EXPECT_EQ(guard->getPosition(), place) << wrong;
        EXPECT_EQ(guard->getMoveControlNode()->getOrientation(), turn) << wrong;
        EXPECT_EQ(guard->getScale(), 1.5f) << wrong;
        EXPECT_EQ(guard->getMoveSpeed(), 4.0f) << wrong;
        EXPECT_EQ(guard->getSlipLeftTime(), 0.0f) << wrong;
        EXPECT_TRUE(guard->isArrived()) << wrong;
    }
    // A scale of vanishing size is none; a mirror is a scale; standing still is a speed.
    guard->setScale(1e-30f);
    guard->setScale(0.0f);
    EXPECT_EQ(guard->getScale(), 1.5f);
    // The sign is kept and reaches all three axes of the node.
    guard->setScale(-2.0f);
    EXPECT_EQ(guard->getMoveControlNode()->getScale(), Ogre::Vector3(-2.0f));
    guard->setMoveSpeed(0.0f);
    EXPECT_EQ(guard->getMoveSpeed(), 0.0f);
}

TEST_F(CharacterMovementTest, ALinearSlipSlidesOverTheGroundToItsTarget) {
    OvCharacter* guard = make(1);
    ASSERT_TRUE(guard->setMotion(kWalkMotion, /*loop=*/true, false, false, false));
    guard->setPosition(onGround(2, 2), true);
    guard->setSlipTargetPos(onGround(2.004f, 2));
    // The target is only 0.004 units off along x, too near to be worth a slip, so none starts and
    // no time is left to run.
    guard->startLinearSlip(0.4f, guard->getPosition(), onGround(2.004f, 2));
    EXPECT_EQ(guard->getSlipLeftTime(), 0.0f);

    guard->setSlipTargetPos(onGround(6, 2));
    // Four units along x in 0.4 seconds is 10 a second, so the first frame of 0.1 ends at x = 3,
    // at the ground's height there.
    guard->startLinearSlip(0.4f, guard->getPosition(), onGround(6, 2));
    guard->updateFrame(0.1f);
    EXPECT_TRUE(guard->getPosition().positionEquals(onGround(3, 2), 1e-3f)) << guard->getPosition();
    // With these frames the time reaches 0.5, past the slip's 0.4; the guard must stop at x = 6
    // and not slide on to 7.
    for (int frame = 0; frame < 4; ++frame)
        guard->updateFrame(0.1f);
    EXPECT_TRUE(guard->getPosition().positionEquals(onGround(6, 2), 1e-3f)) << guard->getPosition();
    EXPECT_EQ(guard->getSlipLeftTime(), 0.0f);
}

TEST_F(CharacterMovementTest, AThrowFollowsItsArcAndAThrowWithoutSpeedIsNone) {
    OvCharacter* guard = make(1);
    const Ogre::Vector3 from = onGround(2, 2);
    const Ogre::Vector3 to = onGround(6, 2);
    // No speed, a negative one, none at all, and one so small that the throw would take forever.
    for (const float speed :
         {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::denorm_min()}) {
        guard->startParabolaSlip(speed, from, to, 9.8f);
        EXPECT_TRUE(guard->getSlipPath().empty()) << speed;
    }
    // A throw onto its own starting point has no way to cover, so it makes no path even at a valid
    // speed.
    guard->startParabolaSlip(4.0f, from, from, 9.8f);
    EXPECT_TRUE(guard->getSlipPath().empty());
    // A speed of a time of 0, or so fast that a short throw's step is nothing: refused, and the call returns.
    const Ogre::Vector3 near = from + Ogre::Vector3(1e-6f, 0, 0);
    for (const float speed : {std::numeric_limits<float>::infinity(), 3e38f}) {
        // The same tiny throw is tried at the origin, where floats can tell very small steps
        // apart, and from x = 2, where neighbouring floats lie about 2.4e-7 apart and a much
        // smaller step is lost when added.
        guard->startParabolaSlip(speed, Ogre::Vector3::ZERO, Ogre::Vector3(1e-6f, 0, 0), 9.8f);
        guard->startParabolaSlip(speed, from, near, 9.8f);
        EXPECT_TRUE(guard->getSlipPath().empty()) << speed;
    }
    // The fastest speed allowed still throws, in at most a dozen samples.
    guard->startParabolaSlip(1e5f, from, near, 9.8f);
    EXPECT_GE(guard->getSlipPath().size(), 2u);
    EXPECT_LE(guard->getSlipPath().size(), 13u);
    // Ends the slip and empties its path, so the throw below is checked on its own samples.
    guard->ForceSlip();

    guard->startParabolaSlip(4.0f, from, to, 9.8f);
    const OvCharacter::SlipPath& path = guard->getSlipPath();
    // The checks below read the first and last samples, which an empty path would not have, so the
    // test stops here if the throw was refused.
    ASSERT_GE(path.size(), 11u);
    EXPECT_EQ(path.begin()->second, from);
    // The path is keyed by time. The throw lasts its distance along the ground plane over its
    // speed, 4 / 4 = 1 second; the climb between the two places does not lengthen it.
    EXPECT_FLOAT_EQ(path.rbegin()->first, 1.0f);
    EXPECT_EQ(path.rbegin()->second, to);
    // Time 0 answers with the zero vector, not with the first sample, so that answer is not a
    // place on the path.
    EXPECT_EQ(guard->_getSlipPosByCurrTime(0.0f), Ogre::Vector3::ZERO);
    // Halfway in time the throw has covered 1.8 × 0.5 − 0.8 × 0.25 = 0.7 of the way, rising above the line.
    const Ogre::Vector3 half = guard->_getSlipPosByCurrTime(0.5f);
    // That is x = 4.8; the tolerance leaves room for a lookup between samples.
    EXPECT_NEAR(half.x, 2 + 4 * 0.7f, 0.05f);
    EXPECT_GT(half.y, 0.5f * (from.y + to.y));
    guard->ForceSlip();
    EXPECT_TRUE(guard->getSlipPath().empty());
}

} // namespace
} // namespace chartest
