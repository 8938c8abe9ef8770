/*
 * Moves a camera it does not own along timed tracks during a cut-scene and puts it back
 * afterwards. setControlledCamera takes a snapshot of the camera, the add methods fill the tracks
 * once reset has emptied them, and updateTimePosition reads them at one play time. A step either
 * cuts to a listed pose when a blink state asks for it, or averages position and direction over a
 * short window of samples. While that window straddles a barrier frame, the last pose is held
 * instead. The destructor restores the camera if a step or a reset has moved it.
 */
#include "OrvelEngine/scenario/CameraController.h"

#include "TrackBounds.h"

#include <OgreCamera.h>

#include <algorithm>

namespace OrvelEngine {
namespace {

/// The smoothing window: ten samples 0.1 s apart, from half a second before the play time.
constexpr int kSmoothingSamples = 10;
constexpr float kSmoothingSpacing = 0.1f;
// Offsets run from -5 to +4 steps, so at time 2.0 the samples lie at 1.5 to 2.4. The window is not
// centred: its mean trails the play time by 0.05 s.
constexpr int kSamplesBefore = 5;

// Marks a start position that was not given. reset compares against it exactly, so a start at this
// very point counts as none.
const Ogre::Vector3 kNoStartPosition(-100.0f, -100.0f, -100.0f);

CameraController::BOUNDRET toBound(TrackBound bound) {
    switch (bound) {
    case TrackBound::Before:
        return CameraController::BR_BEFORE;
    case TrackBound::After:
        return CameraController::BR_AFTER;
    case TrackBound::Between:
        return CameraController::BR_BETWEEN;
    case TrackBound::Barrier:
        return CameraController::BR_BARRIER;
    case TrackBound::Empty:
        break;
    }
    return CameraController::BR_NONE;
}

/// A field of view the camera can take; none (0, a script that gives none) or one outside leaves the camera's own.
void applyFovy(Ogre::Camera& camera, float degrees) {
    if (trackbounds::isFieldOfView(degrees))
        camera.setFOVy(Ogre::Radian(degrees * Ogre::Math::fDeg2Rad));
}

} // namespace

CameraController::CameraController(Ogre::Camera* camera) {
    setControlledCamera(camera);
}

CameraController::~CameraController() {
    // Only a camera that a cut-scene moved is given back: one merely handed over keeps where its host put it.
    if (m_driven)
        restoreToOrigin();
}

// Replaces the snapshot without restoring the camera held before, so call restoreToOrigin first if
// that one has been moved. Passing the same camera again in the middle of a cut-scene would save
// the moved pose as the origin. Null detaches the controller.
void CameraController::setControlledCamera(Ogre::Camera* camera) {
    m_camera = camera;
    m_saved = camera != nullptr;
    m_driven = false;
    if (!camera)
        return;
    m_savedNearClip = camera->getNearClipDistance();
    m_savedFarClip = camera->getFarClipDistance();
    // Kept in degrees because applyFovy takes degrees, both here and for the tracks.
    m_savedFovy = camera->getFOVy().valueRadians() * Ogre::Math::fRad2Deg;
    m_savedPosition = camera->getPosition();
    m_savedDirection = camera->getDirection();
}

// A snapshot serves for one restore: clearing m_saved makes further calls do nothing until
// setControlledCamera takes a new one.
void CameraController::restoreToOrigin() {
    if (!m_camera || !m_saved)
        return;
    m_saved = false;
    m_driven = false;
    m_camera->setNearClipDistance(m_savedNearClip);
    m_camera->setFarClipDistance(m_savedFarClip);
    applyFovy(*m_camera, m_savedFovy);
    m_camera->setPosition(m_savedPosition);
    m_camera->setDirection(m_savedDirection);
}

// All four values are taken or none: one that is out of range leaves the earlier start data as it
// was.
void CameraController::initializeCamera(const Ogre::Vector3& position, const Ogre::Vector3& direction, float roll,
                                        float fovy) {
    if (!trackbounds::isPosition(position) || !trackbounds::isDirectionOrNone(direction) ||
        !trackbounds::isAngle(roll) || !trackbounds::isFieldOfViewOrNone(fovy))
        return;
    m_startPosition = position;
    m_startDirection = direction;
    m_startRoll = roll;
    m_startFovy = fovy;
}

void CameraController::getInitializeCameraData(Ogre::Vector3& position, Ogre::Vector3& direction, Ogre::Vector3& roll,
                                               float& fovy) const {
    position = m_startPosition;
    direction = m_startDirection;
    // The single roll angle is repeated in all three components.
    roll = Ogre::Vector3(m_startRoll, m_startRoll, m_startRoll);
    fovy = m_startFovy;
}

// The camera jumps to the start pose only if position, direction and field of view were all given;
// the start roll is not applied here. The tracks are emptied in either case, so states must be
// added after this call, while the start values survive it.
void CameraController::reset() {
    if (m_startPosition != kNoStartPosition && m_startDirection != Ogre::Vector3::ZERO && m_startFovy != 0.0f &&
        m_camera) {
        m_camera->setPosition(m_startPosition);
        m_camera->setDirection(m_startDirection);
        applyFovy(*m_camera, m_startFovy);
        m_driven = true;
    }
    m_positions.clear();
    m_directions.clear();
    m_rolls.clear();
    m_fovys.clear();
    m_barriers.clear();
    m_blinks.clear();
    // Stand as the last pose until updateTimePosition stores a real one, and would be what a
    // barrier hold repeats if it came on the first step.
    m_lastPosition = m_lastDirection = Ogre::Vector3(-1.0f, -1.0f, -1.0f);
    m_lastRoll = 0.0f;
}

void CameraController::addPosState(unsigned int frame, const Ogre::Vector3& position) {
    if (trackbounds::isPosition(position))
        m_positions.add({frame, position});
}

void CameraController::addDirState(unsigned int frame, const Ogre::Vector3& direction) {
    if (trackbounds::isDirectionOrNone(direction))
        m_directions.add({frame, direction});
}

void CameraController::addRotState(unsigned int frame, float roll) {
    if (trackbounds::isAngle(roll))
        m_rolls.add({frame, roll});
}

void CameraController::addFovyState(unsigned int frame, float fovy) {
    if (trackbounds::isFieldOfViewOrNone(fovy))
        m_fovys.add({frame, fovy});
}

void CameraController::addBlinkState(unsigned int frame, bool blink) {
    m_blinks.add({frame, blink});
}

// Frames stay in the order they were added, without duplicates; they are not sorted.
void CameraController::addBarrierState(unsigned int frame) {
    if (std::find(m_barriers.begin(), m_barriers.end(), frame) == m_barriers.end())
        m_barriers.push_back(frame);
}

// Both ends count and may come in either order. With several barriers in the range the one added
// first is returned, not the lowest: for barriers added as 30, 10, the range 40 to 5 gives 30.
std::pair<bool, unsigned int> CameraController::_isBarrierBetween(unsigned int a, unsigned int b) const {
    const unsigned int lo = std::min(a, b);
    const unsigned int hi = std::max(a, b);
    for (const unsigned int frame : m_barriers) {
        if (lo <= frame && frame <= hi)
            return {true, frame};
    }
    // Frame 0 can also be a real barrier, so callers have to test the bool and not the number.
    return {false, 0};
}

std::optional<unsigned int> CameraController::barrierIn(unsigned int a, unsigned int b) const {
    const auto [found, frame] = _isBarrierBetween(a, b);
    return found ? std::optional<unsigned int>(frame) : std::nullopt;
}

// Near means sharing a pair of position keys, not a distance in time. With keys at frames 0 and
// 100 and a barrier at 50, a sample anywhere in that pair reports the barrier. The direction track
// is not consulted.
std::pair<bool, float> CameraController::_isNearBarrier(float time) const {
    const auto barrierOfPair = [&](std::size_t i) {
        return _isBarrierBetween(m_positions[i].frame, m_positions[i + 1].frame);
    };
    if (const std::optional<std::size_t> i = m_positions.pairAt(time, /*strictUpper=*/true)) {
        if (const auto [found, frame] = barrierOfPair(*i); found)
            return {true, framePositionToTimePosition(frame)};
    }
    return {false, 0.0f};
}

CameraController::BOUNDRET CameraController::_getInterpolatedPos(float time, Ogre::Vector3& position) const {
    return toBound(holdFirst(
        m_positions, time, m_startPosition, StateValue(), vec3Interpolater,
        [this](unsigned int a, unsigned int b) { return barrierIn(a, b); }, position));
}

// Blends to unit length, unlike the position; both tracks use barrierIn to find a barrier between
// two keys.
CameraController::BOUNDRET CameraController::_getInterpolatedDir(float time, Ogre::Vector3& direction) const {
    return toBound(holdFirst(
        m_directions, time, m_startDirection, StateValue(), vec3InterpolaterWithNormalize,
        [this](unsigned int a, unsigned int b) { return barrierIn(a, b); }, direction));
}

// Roll and field of view are given no barrier lookup, so a barrier that stops position and
// direction does not concern them.
CameraController::BOUNDRET CameraController::_getInterpolatedRotate(float time, float& roll) const {
    return toBound(blendFromStart(m_rolls, time, m_startRoll, StateValue(), realInterpolater, roll));
}

CameraController::BOUNDRET CameraController::_getInterpolatedFovy(float time, float& fovy) const {
    return toBound(blendFromStart(m_fovys, time, m_startFovy, StateValue(), realInterpolater, fovy));
}

CameraController::BOUNDRET CameraController::_getInterpolatedBlink(float time, bool& blink, Ogre::Vector3& position,
                                                                   Ogre::Vector3& direction, Ogre::Vector3&) const {
    bool supplied = false;
    return blinkAt(time, blink, position, direction, supplied);
}

// The entry at index n of the blink list belongs to the entries at index n of the position and
// direction lists, so the three must be filled in step. position and direction are written only
// when supplied comes back true; otherwise the caller's values stay untouched.
CameraController::BOUNDRET CameraController::blinkAt(float time, bool& blink, Ogre::Vector3& position,
                                                     Ogre::Vector3& direction, bool& supplied) const {
    const std::size_t count = m_blinks.size();
    // The cut goes to the move at `index` when its position and direction are listed.
    const auto cutTo = [&](std::size_t index) {
        if (blink && index < m_positions.size() && index < m_directions.size()) {
            position = m_positions[index].value;
            direction = m_directions[index].value;
            supplied = true;
        }
    };
    blink = false;
    supplied = false;
    if (count == 0)
        return BR_NONE;
    if (time < m_blinks.timeOf(m_blinks.front())) {
        blink = m_blinks.front().value;
        cutTo(0);
        return BR_BEFORE;
    }
    if (time > m_blinks.timeOf(m_blinks.back())) {
        blink = m_blinks.back().value;
        cutTo(count - 1);
        return BR_AFTER;
    }
    // A time equal to that of a lone key is neither before nor after it, and one key makes no pair
    // for pairAt to find.
    if (count == 1) {
        blink = m_blinks.front().value;
        cutTo(0);
        return BR_BETWEEN;
    }
    const std::optional<std::size_t> i = m_blinks.pairAt(time);
    if (!i)
        return BR_NONE;
    // The later key of the pair decides. Between keys 0 and 1, a true value at key 1 shows pose 1
    // for the whole stretch instead of travelling towards it.
    blink = m_blinks[*i + 1].value;
    cutTo(*i + 1);
    return BR_BETWEEN;
}

// A time that is not finite changes nothing, not even the remembered pose. The first and last
// parameters are not used.
void CameraController::updateTimePosition(float, float time, bool) {
    if (!std::isfinite(time))
        return;
    Ogre::Vector3 position = m_startPosition;
    Ogre::Vector3 direction = m_startDirection;
    float roll = m_startRoll;
    float fovy = m_startFovy;

    bool blink = false;
    bool supplied = false;
    Ogre::Vector3 cutPosition;
    Ogre::Vector3 cutDirection;
    const BOUNDRET blinkBound = blinkAt(time, blink, cutPosition, cutDirection, supplied);
    // A blink state without a camera move of its own (added in code) cuts nowhere: the camera travels.
    if (blink && blinkBound != BR_NONE && supplied) {
        position = cutPosition;
        direction = cutDirection;
    } else {
        // Counts the samples that still have a barrier ahead and those that have one behind. A
        // sample exactly on the barrier counts as behind.
        int before = 0;
        int after = 0;
        for (int k = 0; k < kSmoothingSamples; ++k) {
            const float sample = time + static_cast<float>(k - kSamplesBefore) * kSmoothingSpacing;
            if (const auto [near, barrierTime] = _isNearBarrier(sample); near)
                ++(barrierTime > sample ? before : after);
        }
        // Averaging across a barrier would show a pose between two separate shots. With a barrier
        // at 5.0 s, inside a long enough pair of keys, time 5.2 has three samples ahead of it (4.7
        // to 4.9) and seven from 5.0 on, so the pose is held; at 4.5 or 5.5 all ten lie on one
        // side and are averaged.
        if (before == 0 || after == 0) {
            Ogre::Vector3 positionSum = Ogre::Vector3::ZERO;
            Ogre::Vector3 directionSum = Ogre::Vector3::ZERO;
            for (int k = 0; k < kSmoothingSamples; ++k) {
                const float sample = time + static_cast<float>(k - kSamplesBefore) * kSmoothingSpacing;
                Ogre::Vector3 value;
                _getInterpolatedPos(sample, value);
                positionSum += value;
                _getInterpolatedDir(sample, value);
                directionSum += value;
            }
            position = positionSum / static_cast<float>(kSmoothingSamples);
            // The mean of differing unit vectors is shorter than one, hence the second
            // normalising.
            direction = (directionSum / static_cast<float>(kSmoothingSamples)).normalisedCopy();
        } else {
            // The window straddles a barrier: hold still until it has passed, then go on from the far side.
            position = m_lastPosition;
            direction = m_lastDirection;
        }
    }
    // Read at the play time itself, without smoothing, and in the same way after a cut, a blend or
    // a hold.
    _getInterpolatedRotate(time, roll);
    _getInterpolatedFovy(time, fovy);

    if (m_camera) {
        // Blends of valid states can still come out of range (opposite directions cancel, a time before 0
        // extrapolates): such a value is not handed on, and the camera keeps what it had.
        m_driven = true;
        if (trackbounds::isPosition(position))
            m_camera->setPosition(position);
        if (data::isDirection(direction))
            m_camera->setDirection(direction);
        applyFovy(*m_camera, fovy);
        // Camera::roll turns the camera from its present orientation, so it has to follow
        // setDirection. With Ogre's default fixed yaw axis, setDirection rebuilds the orientation
        // and would discard a roll applied earlier.
        if (trackbounds::isAngle(roll))
            m_camera->roll(Ogre::Radian(roll * Ogre::Math::fDeg2Rad));
    }
    // Stored even without a camera or when a value was not handed on; the next hold repeats
    // exactly this pose.
    m_lastPosition = position;
    m_lastDirection = direction;
    m_lastRoll = roll;
}

} // namespace OrvelEngine
