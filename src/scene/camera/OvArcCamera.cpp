/*
 * Keeps a camera on an arc around a look-at point, placed by yaw, pitch and distance. The setters
 * check their input and store targets, and with the immediate flag the current value too; input
 * they refuse changes nothing. Each update moves the current values a share of the way to the
 * targets, lets a lock override them, then works out the position and hands it to the Ogre camera.
 * Angles are held in radians.
 */
#include "OrvelEngine/scene/camera/OvArcCamera.h"

#include "data/ValueBounds.h"

#include <OgreCamera.h>
#include <OgreMath.h>

#include <algorithm>
#include <cmath>

namespace OrvelEngine {
namespace {

float degrees(float value) {
    return value * Ogre::Math::fDeg2Rad;
}

bool isAngle(float radians) {
    return data::isWithinRadians(data::Meaning::Angle, radians);
}

/// A distance either way: the setters clamp a negative one into their range.
bool isDistance(float distance) {
    return data::isWithin(data::Meaning::Position, distance);
}

/// Moves `current` a share of the way to `target` when they differ by more than the threshold.
void ease(float& current, float target, float share) {
    // With a share of 0.5, a value going from 0 to 10 passes 5, 7.5 and 8.75. Once the gap is
    // within the threshold it stays where it is, slightly short of the target.
    const float difference = target - current;
    if (std::fabs(difference) > OvArcCamera::kEaseThreshold)
        current += share * difference;
}

} // namespace

// Current and target angles start equal, so the first update has no turn to ease. The camera may
// be null: update then still moves the values but places nothing.
OvArcCamera::OvArcCamera(Ogre::Camera* camera)
    : m_camera(camera), m_targetYaw(0.0f), m_targetPitch(degrees(60.0f)), m_yaw(0.0f), m_pitch(degrees(60.0f)),
      m_nearPitch(degrees(65.0f)), m_farPitch(degrees(50.0f)), m_closePitchMin(degrees(5.0f)),
      m_closePitchMax(degrees(85.0f)) {}

void OvArcCamera::setYaw(float yaw, bool immediate) {
    if (!isAngle(yaw))
        return;
    // The yaw is not wrapped. Going from 170 to -170 degrees, the eased yaw turns back through 340
    // degrees rather than on through 20.
    m_targetYaw = yaw;
    if (immediate)
        m_yaw = yaw;
}

void OvArcCamera::setPitch(float pitch, bool immediate) {
    if (!isAngle(pitch))
        return;
    // An offset of zero or less is given a closeness of 0, so it does not shift the limits.
    m_targetPitch = clampPitch(pitch, m_pitchOffset > 0.0f ? closeness() : 0.0f);
    if (immediate)
        m_pitch = m_targetPitch;
}

void OvArcCamera::setDistance(float distance, bool immediate) {
    if (!isDistance(distance))
        return;
    // std::clamp needs its upper bound to be no less than its lower one. With a maximum below the
    // minimum, the distance is held at the minimum.
    m_targetDistance = std::clamp(distance, m_minDistance, std::max(m_minDistance, m_maxDistance));
    if (immediate)
        m_distance = m_targetDistance;
}

void OvArcCamera::forceSetDistance(float distance, bool immediate) {
    if (!isDistance(distance))
        return;
    // Unlike setDistance, this ignores the minimum and allows anything from 0 up to the maximum.
    m_targetDistance = std::clamp(distance, 0.0f, std::max(0.0f, m_maxDistance));
    if (immediate)
        m_distance = m_targetDistance;
}

void OvArcCamera::setPitchRange(float nearPitch, float farPitch) {
    if (!isAngle(nearPitch) || !isAngle(farPitch))
        return;
    m_nearPitch = nearPitch;
    m_farPitch = farPitch;
}

void OvArcCamera::setDistanceRange(float minDistance, float maxDistance) {
    if (!isDistance(minDistance) || !isDistance(maxDistance))
        return;
    // The pair is stored as given, and the present distance and its target are not clamped to it
    // until a distance is set again.
    m_minDistance = minDistance;
    m_maxDistance = maxDistance;
}

void OvArcCamera::getDistanceRange(float& minDistance, float& maxDistance) const {
    minDistance = m_minDistance;
    maxDistance = m_maxDistance;
}

void OvArcCamera::setYawSpeed(float speed) {
    // Any number clamps; only what is not one cannot.
    if (std::isnan(speed))
        return;
    m_yawSpeed = std::clamp(speed, 0.1f, 1.0f);
}

void OvArcCamera::setPitchSpeed(float speed) {
    if (std::isnan(speed))
        return;
    m_pitchSpeed = std::clamp(speed, 0.1f, 1.0f);
}

void OvArcCamera::setDistanceSpeed(float zoomInSpeed, float zoomOutSpeed) {
    // One speed that is not a number refuses both, so the pair changes together or not at all.
    if (std::isnan(zoomInSpeed) || std::isnan(zoomOutSpeed))
        return;
    m_zoomInSpeed = std::clamp(zoomInSpeed, 0.1f, 1.0f);
    m_zoomOutSpeed = std::clamp(zoomOutSpeed, 0.05f, 1.0f);
}

void OvArcCamera::setLookAtSpeed(const Ogre::Vector3& speed) {
    if (data::isWithin(data::Meaning::Share, speed))
        m_lookAtSpeed = speed;
}

void OvArcCamera::setPitchOffset(float offset) {
    if (isAngle(offset))
        m_pitchOffset = offset;
}

void OvArcCamera::setUpOffset(float offset) {
    if (isDistance(offset))
        m_upOffset = offset;
}

void OvArcCamera::setLocked(bool locked, float pitch, float yaw, float distance) {
    // The values are checked when unlocking too, so a call with a bad angle or distance leaves the
    // lock as it was.
    if (!isAngle(pitch) || !isAngle(yaw) || !isDistance(distance))
        return;
    m_locked = locked;
    m_lockedPitch = pitch;
    m_lockedYaw = yaw;
    m_lockedDistance = distance;
}

void OvArcCamera::setLookAt(const Ogre::Vector3& point, bool immediate) {
    if (!data::isWithin(data::Meaning::Position, point))
        return;
    m_targetLookAt = point;
    // A current point exactly at the origin counts as not yet set, so the view jumps to the new
    // point instead of gliding there from the origin.
    if (immediate || m_lookAt == Ogre::Vector3::ZERO)
        m_lookAt = point;
}

// The shares apply per call, not per second, so the easing runs faster when this is called more
// often. The distance moves first because the pitch steps below read it.
void OvArcCamera::update(float /*timeStep*/) {
    const float distanceDifference = m_targetDistance - m_distance;
    if (distanceDifference > kEaseThreshold)
        m_distance += m_zoomOutSpeed * distanceDifference;
    else if (distanceDifference < -kEaseThreshold)
        m_distance += m_zoomInSpeed * distanceDifference;
    ease(m_yaw, m_targetYaw, m_yawSpeed);
    if (m_pitchByDistance) {
        updatePitchByDistance();
    } else {
        updatePitchOffset();
        ease(m_pitch, m_targetPitch, m_pitchSpeed);
    }
    // The targets are overwritten along with the current values, so after unlocking the view rests
    // where the lock held it until a new target is set.
    if (m_locked) {
        m_targetDistance = m_distance = m_lockedDistance;
        m_targetYaw = m_yaw = m_lockedYaw;
        m_targetPitch = m_pitch = m_lockedPitch;
    }
    m_lookAt.x += m_lookAtSpeed.x * (m_targetLookAt.x - m_lookAt.x);
    m_lookAt.y += m_lookAtSpeed.y * (m_targetLookAt.y - m_lookAt.y);
    m_lookAt.z += m_lookAtSpeed.z * (m_targetLookAt.z - m_lookAt.z);

    // The offset lifts the camera but not the point it looks at, so it also steepens the view
    // downwards.
    const Ogre::Vector3 position = getSupposePosition() + Ogre::Vector3(0.0f, m_upOffset, 0.0f);
    if (m_camera) {
        m_camera->setPosition(position);
        m_camera->lookAt(m_lookAt);
    }
}

Ogre::Vector3 OvArcCamera::getSupposePosition() {
    Ogre::Matrix3 yaw;
    Ogre::Matrix3 pitch;
    yaw.FromAngleAxis(Ogre::Vector3::UNIT_Y, Ogre::Radian(m_yaw));
    pitch.FromAngleAxis(Ogre::Vector3::UNIT_X, Ogre::Radian(m_pitch));
    m_orientation = yaw * pitch;
    // The arm starts straight up, is tilted by the pitch and then swung by the yaw, so a pitch of
    // 0 is directly overhead. At distance 10, pitch 60 degrees and yaw 0 it is about (0, 5, 8.66).
    return m_lookAt + m_orientation * Ogre::Vector3(0.0f, m_distance, 0.0f);
}

void OvArcCamera::updatePitchByDistance() {
    if (m_maxDistance <= m_minDistance || m_nearPitch <= m_farPitch)
        return;
    // Set without easing, since the distance is eased already. With pitches of 65 and 50 degrees
    // and distances from 10 to 30, a distance of 20 gives 57.5 degrees.
    m_targetPitch = m_pitch = closeness() * (m_nearPitch - m_farPitch) + m_farPitch;
}

// The limits shift as the distance changes, so the target has to be clamped again on each update.
void OvArcCamera::updatePitchOffset() {
    if (m_pitchOffset > 0.0f)
        m_targetPitch = clampPitch(m_targetPitch, closeness());
}

float OvArcCamera::clampPitch(float pitch, float closeness) const {
    // Both limits shift by the same amount: an offset of 10 degrees at closeness 0.5 raises them
    // by 5.
    const float offset = m_pitchOffset * closeness;
    const bool close = m_distance < kClosePitchDistance;
    const float low = close ? m_closePitchMin : m_nearPitch;
    const float high = close ? m_closePitchMax : m_farPitch;
    // Limited from above first, then from below: a low bound above the high one wins.
    return std::max(std::min(pitch, high + offset - kPitchMargin), low + offset + kPitchMargin);
}

float OvArcCamera::closeness() const {
    const float range = m_maxDistance - m_minDistance;
    // Written as a negation so that a range that is not a number is caught as well as an empty or
    // reversed one.
    if (!(range > 0.0f))
        return 1.0f;
    // This is 1 at the minimum distance and 0 at the maximum, but is not clamped: with a range of
    // 10 to 30, a forced distance of 5 gives 1.25.
    return 1.0f - (m_distance - m_minDistance) / range;
}

} // namespace OrvelEngine
