// The flight paths of skill effects.
#include "OrvelEngine/effect/OvEffectTrack.h"

#include <OgreAnimation.h>
#include <OgreAnimationTrack.h>
#include <OgreKeyFrame.h>
#include <OgreMath.h>
#include <OgreQuaternion.h>

#include <algorithm>
#include <cmath>

namespace OrvelEngine {

namespace {

/// Closer than this (squared, world units) a straight flight has arrived.
constexpr float kArrivedSquared = 0.0001f;
/// Closer than this a thrown flight has arrived.
constexpr float kLandedSquared = 0.01f;
/// Shorter than this a length counts as none.
constexpr float kNoLength = 1e-6f;

/// A horizontal side of a flight along `dir`; a vertical flight takes the x axis.
Ogre::Vector3 sideOf(const Ogre::Vector3& dir) {
    // The cross product with the up axis is always horizontal, and it shrinks to zero as `dir`
    // becomes vertical, where it could not be normalised.
    Ogre::Vector3 side = Ogre::Vector3::UNIT_Y.crossProduct(dir);
    if (side.squaredLength() < kNoLength)
        return Ogre::Vector3::UNIT_X;
    return side.normalisedCopy();
}

Ogre::Vector3 translationAt(const Ogre::NodeAnimationTrack& track, float time) {
    // The key is a scratch object without a parent track; the interpolated values are written into
    // it.
    Ogre::TransformKeyFrame key(nullptr, 0.0f);
    track.getInterpolatedKeyFrame(Ogre::TimeIndex(time), &key);
    return key.getTranslate();
}

} // namespace

const Ogre::Vector3 OvEffectBaseTrack::kNoPosition(-1.0f, -1.0f, -1.0f);

void OvEffectBaseTrack::init(const Ogre::Vector3&, const Ogre::Vector3&, float, float) {}

// The array is kept by pointer and not copied, so it must stay alive for as long as the track may
// read it. A null array counts as zero parameters, whatever `count` says.
void OvEffectBaseTrack::setCustomParams(float* params, unsigned int count) {
    m_params = params;
    m_paramCount = params ? count : 0;
}

// The wave's parameters are read once here, so setCustomParams has to come before init. The base
// point starts at the source and later travels the straight line on which the custom path and the
// wave are laid.
void OvEffectTrackLinear::init(const Ogre::Vector3& src, const Ogre::Vector3& dst, float, float) {
    m_totalDistance = src.distance(dst);
    m_amplitude = param(0);
    m_startAngle = m_currentAngle = param(1);
    m_angularSpeed = param(2);
    m_extraSpeed = param(3);
    m_basePoint = src;
}

// A custom track takes precedence over the wave, and the wave over the straight flight. The
// straight flight steps from `current`, while the other two move their own base point and ignore
// `current`.
bool OvEffectTrackLinear::update(const Ogre::Vector3& current, const Ogre::Vector3& target, float speed, float dt,
                                 Ogre::Vector3& out) {
    if (m_customTrack)
        return updateCustom(target, speed, dt, out);
    if (m_paramCount >= kWaveParamCount)
        return updateWave(target, speed, dt, out);
    Ogre::Vector3 dir = target - current;
    const float dist = dir.normalise();
    // Capping the step at the remaining distance prevents overshooting: at speed 10 and dt 0.1
    // with 0.4 left, the step is 0.4 and not 1, which lands on the target.
    out = current + dir * std::min(speed * dt, dist);
    return out.squaredDistance(target) < kArrivedSquared;
}

// Moves the base point, not the visible position, and arrival is judged by it. The extra speed
// therefore counts for the custom path and the wave, not for the straight flight.
bool OvEffectTrackLinear::advanceBase(const Ogre::Vector3& dir, float dist, float speed, float dt,
                                      const Ogre::Vector3& target) {
    m_basePoint += dir * std::min((m_extraSpeed + speed) * dt, dist);
    return m_basePoint.squaredDistance(target) < kArrivedSquared;
}

// Progress is the share of the initial distance already covered, and it picks the time at which
// the animation is sampled. Only the sample's x and y shift the effect sideways and upwards;
// movement along the flight comes from the base point.
bool OvEffectTrackLinear::updateCustom(const Ogre::Vector3& target, float speed, float dt, Ogre::Vector3& out) {
    m_previousPosition = m_currentPosition;
    Ogre::Vector3 dir = target - m_basePoint;
    const float dist = dir.normalise();
    const Ogre::Vector3 side = sideOf(dir);
    const Ogre::Vector3 up = dir.crossProduct(side).normalisedCopy();
    // Without a distance to cover the path is at its end at once.
    const float t = m_totalDistance > kNoLength ? std::clamp(1.0f - dist / m_totalDistance, 0.0f, 1.0f) : 1.0f;
    const float length = m_customTrack->getParent()->getLength();
    const Ogre::Vector3 at = translationAt(*m_customTrack, length * t);
    const Ogre::Vector3 end = translationAt(*m_customTrack, length);
    // A path that does not advance along its own z cannot be stretched to the distance: it is flown straight.
    const float scale = std::abs(end.z) > kNoLength ? m_totalDistance / end.z : 0.0f;
    // The path is scaled evenly by distance over its final z: for a distance of 20 and an end z of
    // 5 the scale is 4, so a sampled x of 0.5 moves the effect 2 units aside.
    out = m_basePoint + side * (at.x * scale) + up * (at.y * scale);
    m_currentPosition = out;
    return advanceBase(dir, dist, speed, dt, target);
}

bool OvEffectTrackLinear::updateWave(const Ogre::Vector3& target, float speed, float dt, Ogre::Vector3& out) {
    m_previousPosition = m_currentPosition;
    Ogre::Vector3 dir = target - m_basePoint;
    const float dist = dir.normalise();
    // The angle grows with time, so the direction of the offset turns around the line of flight
    // while the effect advances.
    m_currentAngle += m_angularSpeed * dt;
    const Ogre::Vector3 turnedSide = Ogre::Quaternion(Ogre::Degree(m_currentAngle), dir) * sideOf(dir);
    const Ogre::Vector3 perp = dir.crossProduct(turnedSide).normalisedCopy();
    // Half a sine wave over the distance, zero at both ends. With a distance of 10 and an
    // amplitude of 0.2, the offset halfway is 1 * 0.2 * 10 = 2 units.
    const float amplitude =
        m_totalDistance > kNoLength
            ? std::sin(Ogre::Math::PI * (m_totalDistance - dist) / m_totalDistance) * m_amplitude * m_totalDistance
            : 0.0f;
    out = m_basePoint + perp * amplitude;
    m_currentPosition = out;
    return advanceBase(dir, dist, speed, dt, target);
}

void OvEffectTrackParabola::init(const Ogre::Vector3& src, const Ogre::Vector3& dst, float speed, float angle) {
    m_flightTime = speed > 0.0f ? src.distance(dst) / speed : 0.0f;
    m_verticalSpeed = std::tan(Ogre::Degree(angle).valueRadians()) * speed;
    // Solves start + v*T + a*T*T/2 = end for a, so the curve meets the target's height at the
    // flight time. For a level distance of 10, speed 5 and 45 degrees: T = 2, v = 5, a = (0 - 10)
    // * 2 / 4 = -5, and the peak of 2.5 comes at 1 second.
    m_verticalAcceleration =
        m_flightTime > 0.0f ? ((dst.y - src.y) - m_flightTime * m_verticalSpeed) * 2.0f / (m_flightTime * m_flightTime)
                            : 0.0f;
    m_startHeight = src.y;
    m_elapsed = 0.0f;
}

bool OvEffectTrackParabola::update(const Ogre::Vector3& current, const Ogre::Vector3& target, float speed, float dt,
                                   Ogre::Vector3& out) {
    m_elapsed += dt;
    m_previousPosition = m_currentPosition;
    Ogre::Vector3 level(target.x - current.x, 0.0f, target.z - current.z);
    const float dist = level.normalise();
    // The horizontal step follows the target's present position, while the height depends only on
    // elapsed time and the values fixed in init.
    out = current + level * std::min(speed * dt, dist);
    out.y = current.y;
    // Positive until the flight time is exceeded by a whole step. With T = 2 and dt = 0.1, an
    // elapsed time of 2.05 leaves 0.05 and the height is still computed; 2.15 gives -0.05 and ends
    // the flight.
    const float rest = dt - std::max(0.0f, m_elapsed - m_flightTime);
    if (rest > 0.0f)
        out.y = m_startHeight + m_verticalSpeed * m_elapsed + 0.5f * m_verticalAcceleration * m_elapsed * m_elapsed;
    m_currentPosition = out;
    // Past the flight time by more than a step, the effect has landed wherever the target went.
    if (rest < 0.0f)
        return true;
    return out.squaredDistance(target) < kLandedSquared;
}

} // namespace OrvelEngine
