/*
 * Checks OvArcCamera, which orbits a look-at point by yaw, pitch and distance, and OvFlyCamera,
 * which moves freely, both on a plain Ogre camera without a window. The arc camera keeps wanted
 * values apart from eased ones: setters store the wanted value, or jump to it when their last
 * argument is true, and each update moves the eased value a fraction of the way. That fraction
 * belongs to the call and not to elapsed time, so the tests pass 0 as the time and still see
 * movement. Angles are in radians.
 */
#include "TestSupport.h"

#include <OrvelEngine/scene/camera/OvArcCamera.h>
#include <OrvelEngine/scene/camera/OvFlyCamera.h>

#include <OgreCamera.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <OgreMaterialManager.h>
#include <OgreMath.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using OrvelEngine::OvArcCamera;
using OrvelEngine::OvFlyCamera;

namespace {

// Turns an angle given in degrees into radians, so degrees(60) is about 1.047.
float degrees(float value) {
    return value * Ogre::Math::fDeg2Rad;
}

class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        // The materials must be initialised before the scene manager is made. The Ogre root and
        // the buffer manager are members and therefore exist before this body runs.
        Ogre::MaterialManager::getSingleton().initialise();
        manager = ogre.root().createSceneManager();
        camera = manager->createCamera("eye");
    }
    // Runs before the members are destroyed, so the root is still there; the camera goes with its
    // scene manager.
    ~CameraTest() override { ogre.root().destroySceneManager(manager); }

    rktest::OgreRootOnly ogre;
    Ogre::DefaultHardwareBufferManager buffers;
    Ogre::SceneManager* manager = nullptr;
    Ogre::Camera* camera = nullptr;
};

TEST_F(CameraTest, DistancesAreClampedToTheirRanges) {
    OvArcCamera arc(camera);
    arc.setDistance(30, true);
    EXPECT_FLOAT_EQ(arc.getDistance(), 24);
    EXPECT_FLOAT_EQ(arc.getRealDistance(), 24);
    // Without the jump only the wanted distance changes, to the lower bound 2; the real one waits
    // for an update.
    arc.setDistance(1, false);
    EXPECT_FLOAT_EQ(arc.getDistance(), 2);
    EXPECT_FLOAT_EQ(arc.getRealDistance(), 24);
    // The forced call ignores the lower bound of 2 but still stops at zero.
    arc.forceSetDistance(1, true);
    EXPECT_FLOAT_EQ(arc.getRealDistance(), 1);
    arc.forceSetDistance(-3, true);
    EXPECT_FLOAT_EQ(arc.getRealDistance(), 0);
}

TEST_F(CameraTest, SpeedsAreClampedPerKind) {
    struct Case {
        float in;
        float out;
    };
    for (const Case c : {Case{5, 1.0f}, Case{0, 0.1f}, Case{0.5f, 0.5f}}) {
        OvArcCamera arc(camera);
        arc.setYawSpeed(c.in);
        arc.setYaw(1.0f, false);
        arc.update(0);
        // The yaw starts at 0 and is wanted at 1, so after one update it equals the clamped speed.
        // Distance 15 and pitch 60 degrees are the start values; for speed 0.5 that gives x = 15 *
        // 0.479 * 0.866, about 6.23.
        EXPECT_NEAR(arc.getSupposePosition().x, 15 * std::sin(c.out) * std::sin(degrees(60)), 1e-4) << c.in;
    }
    // Zooming out may go slower than zooming in.
    OvArcCamera arc(camera);
    arc.setDistanceSpeed(0, 0);
    arc.setDistance(24, false);
    arc.update(0);
    // Speed 0 is raised to 0.05 when zooming out: 15 + 0.05 * (24 - 15) = 15.45.
    EXPECT_NEAR(arc.getRealDistance(), 15 + 0.05f * 9, 1e-4);
    arc.setDistance(2, false);
    const float before = arc.getRealDistance();
    arc.update(0);
    // Zooming in has the higher minimum 0.1, so 15.45 moves by 0.1 * (2 - 15.45) to about 14.1.
    EXPECT_NEAR(arc.getRealDistance(), before + 0.1f * (2 - before), 1e-4);
}

TEST_F(CameraTest, PitchLowBoundWinsOverTheHighOne) {
    // Far away the range is near 65 to far 50 degrees: the low bound, 65, holds whatever is asked.
    OvArcCamera arc(camera);
    for (const float asked : {0.0f, 1.0f, 3.0f}) {
        arc.setPitch(asked, true);
        EXPECT_FLOAT_EQ(arc.getPitch(), degrees(65) + OvArcCamera::kPitchMargin) << asked;
    }
    // Close up the range is 5 to 85 degrees.
    arc.setDistanceRange(1, 24);
    arc.setDistance(3, true);
    arc.setPitch(degrees(30), true);
    EXPECT_FLOAT_EQ(arc.getPitch(), degrees(30));
    arc.setPitch(degrees(89), true);
    EXPECT_FLOAT_EQ(arc.getPitch(), degrees(85) - OvArcCamera::kPitchMargin);
}

TEST_F(CameraTest, EqualDistanceBoundsGiveNoNaN) {
    OvArcCamera arc(camera);
    // With both bounds at 10 the position of the distance within its range would be 0 divided by
    // 0. The pitch is worked out in both modes below, since either may use that quotient.
    arc.setDistanceRange(10, 10);
    arc.setDistance(10, true);
    arc.setPitchOffset(0.2f);
    arc.setPitch(degrees(70), true);
    arc.setUpdatePitchByDistance(true);
    arc.update(0);
    arc.setUpdatePitchByDistance(false);
    arc.update(0);
    EXPECT_FALSE(std::isnan(arc.getPitch()));
    EXPECT_FALSE(std::isnan(camera->getPosition().y));
    EXPECT_FALSE(std::isnan(camera->getOrientation().w));
}

TEST_F(CameraTest, PitchFollowsDistanceBetweenNearAndFar) {
    OvArcCamera arc(camera);
    arc.setUpdatePitchByDistance(true);
    // Jumping places the real distance at the near bound at once, so a single update shows the
    // pitch belonging to it.
    arc.setDistance(2, true);
    arc.update(0);
    EXPECT_FLOAT_EQ(arc.getPitch(), degrees(65));
    arc.setDistance(24, true);
    arc.update(0);
    EXPECT_FLOAT_EQ(arc.getPitch(), degrees(50));
}

TEST_F(CameraTest, SmallDifferencesAreNotEasedButTheLookAtAlwaysIs) {
    OvArcCamera arc(camera);
    arc.setDistanceSpeed(0.5f, 0.5f);
    arc.setDistance(15.0005f, false);
    arc.update(0);
    // The gap of 0.0005 is too small to be eased; a half step would have given 15.00025, which
    // this comparison tells from 15.
    EXPECT_FLOAT_EQ(arc.getRealDistance(), 15);

    arc.setLookAtSpeed(Ogre::Vector3(0.5f));
    arc.setLookAt(Ogre::Vector3(4, 0, 0), false); // the first placement jumps
    arc.setLookAt(Ogre::Vector3(4.0002f, 0, 2), false);
    arc.update(0);
    // Takes the rotated arm of length 15 off the camera's place, which leaves the eased look-at
    // point; getLookAt returns only the wanted one.
    const Ogre::Vector3 eased = arc.getSupposePosition() - arc.getRotationMatrix() * Ogre::Vector3(0, 15, 0);
    // Half of the 0.0002 step is taken although it is smaller than the distance gap ignored above.
    EXPECT_NEAR(eased.x, 4.0001f, 1e-5);
    EXPECT_NEAR(eased.z, 1, 1e-5);
    EXPECT_EQ(arc.getLookAt(), Ogre::Vector3(4.0002f, 0, 2));
}

TEST_F(CameraTest, LockedValuesWinEveryUpdate) {
    OvArcCamera arc(camera);
    // The values are pitch 0.5, yaw 1 and distance 8. The setters that follow ask for 20 and -2,
    // and the update overrules them.
    arc.setLocked(true, 0.5f, 1.0f, 8.0f);
    arc.setDistance(20, true);
    arc.setYaw(-2, true);
    arc.update(0);
    EXPECT_FLOAT_EQ(arc.getDistance(), 8);
    EXPECT_FLOAT_EQ(arc.getRealDistance(), 8);
    EXPECT_FLOAT_EQ(arc.getYaw(), 1);
    EXPECT_FLOAT_EQ(arc.getPitch(), 0.5f);
}

TEST_F(CameraTest, CameraOrbitsAndLooksAtTheEasedPoint) {
    OvArcCamera arc(camera);
    arc.setLookAt(Ogre::Vector3(10, 2, 10), true);
    arc.setYaw(degrees(90), true);
    arc.setPitch(degrees(60), true);
    arc.setUpOffset(1.5f);
    arc.update(0);
    // The pitch is read back because the requested 60 degrees may be clamped, and the expected
    // place depends on the one in use.
    const float pitch = arc.getPitch();
    // A yaw of 90 degrees puts the whole horizontal part of the arm on x, so z stays 10. The up
    // offset is added to y after the orbit.
    const Ogre::Vector3 expected(10 + 15 * std::sin(pitch), 2 + 15 * std::cos(pitch) + 1.5f, 10);
    EXPECT_TRUE(camera->getPosition().positionEquals(expected, 1e-3f)) << camera->getPosition();
    // The aim is at the point itself without the up offset, so raising the camera also tilts it
    // down a little.
    const Ogre::Vector3 toPoint = (Ogre::Vector3(10, 2, 10) - camera->getPosition()).normalisedCopy();
    EXPECT_TRUE(camera->getDirection().positionEquals(toPoint, 1e-4f)) << camera->getDirection();
}

TEST_F(CameraTest, FlyCameraMovesInItsOwnAxesAndTurnsOncePerUpdate) {
    OvFlyCamera fly(camera, nullptr);
    fly.setPosition(Ogre::Vector3(0, 5, 0));
    fly.turnLeft(0.1f);
    fly.turnLeft(0.2f); // replaces the pending turn
    fly.update();
    const Ogre::Vector3 forward = camera->getDirection();
    // An Ogre camera looks down -z, hence the signs. The result is 0.2 and not 0.3, as the second
    // turn replaced the first.
    EXPECT_NEAR(std::atan2(-forward.x, -forward.z), 0.2f, 1e-5);
    fly.update(); // nothing pending
    EXPECT_TRUE(camera->getDirection().positionEquals(forward, 1e-6f));

    // Moves take effect at once; only turns wait for an update.
    fly.moveForward(2, false);
    EXPECT_TRUE(camera->getPosition().positionEquals(Ogre::Vector3(0, 5, 0) + forward * 2, 1e-4f));
    fly.turnUp(0.3f);
    fly.update();
    EXPECT_NEAR(std::asin(camera->getDirection().y), 0.3f, 1e-5);
    fly.reset();
    EXPECT_EQ(camera->getOrientation(), Ogre::Quaternion::IDENTITY);
    // The camera was made with a null second argument, and the sweep then reports no hit, even
    // with null outputs.
    EXPECT_FALSE(fly.checkSweepCollision(Ogre::Vector3::ZERO, nullptr, nullptr, nullptr));
}

TEST_F(CameraTest, HostValuesOutsideTheirMeaningChangeNothingAndTheCameraStaysFinite) {
    OvArcCamera arc(camera);
    arc.setLookAt(Ogre::Vector3(1, 2, 3), true);
    arc.update(0);
    // The reference for the whole loop: no refused value may move the camera away from here.
    const Ogre::Vector3 placed = camera->getPosition();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const float wrong : {nan, inf, -inf, 3e38f, -3e38f}) {
        arc.setYaw(wrong, true);
        arc.setPitch(wrong, true);
        arc.setDistance(wrong, true);
        arc.forceSetDistance(wrong, true);
        arc.setPitchRange(wrong, 0.5f);
        arc.setDistanceRange(0, wrong);
        arc.setYawSpeed(nan);
        arc.setPitchSpeed(nan);
        arc.setDistanceSpeed(nan, 0.5f);
        arc.setLookAtSpeed(Ogre::Vector3(1, wrong, 1));
        arc.setPitchOffset(wrong);
        arc.setUpOffset(wrong);
        arc.setLookAt(Ogre::Vector3(wrong, 0, 0), true);
        // Several updates run because a bad wanted value could reach the camera through the easing
        // later than the first one.
        for (int frame = 0; frame < 3; ++frame)
            arc.update(0);
        EXPECT_TRUE(camera->getPosition().positionEquals(placed, 1e-4f)) << wrong << " " << camera->getPosition();
        EXPECT_FALSE(camera->getOrientation().isNaN()) << wrong;
    }
    float low = 0, high = 0;
    arc.getDistanceRange(low, high);
    EXPECT_EQ(high, 24.0f);
    // A locked camera takes only values it can be placed with.
    arc.setLocked(true, degrees(60), 0, nan);
    arc.update(0);
    EXPECT_TRUE(camera->getPosition().positionEquals(placed, 1e-4f));

    OvFlyCamera fly(camera, nullptr);
    fly.setPosition(Ogre::Vector3(0, 5, 0));
    for (const float wrong : {nan, inf, 3e38f}) {
        fly.setPosition(Ogre::Vector3(wrong, 0, 0));
        fly.move(0, wrong, 0, false);
        fly.moveForward(wrong, false);
        fly.turnLeft(wrong);
        fly.turnDown(wrong);
        fly.update();
    }
    // An exact comparison is right here, since every move was refused and nothing was computed on
    // the position.
    EXPECT_EQ(camera->getPosition(), Ogre::Vector3(0, 5, 0));
    EXPECT_FALSE(camera->getOrientation().isNaN());
}

} // namespace
