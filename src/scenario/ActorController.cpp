/*
 * Plays one actor of a cut-scene from tracks of visibility, position, yaw, action and talk states
 * keyed by frame. The add methods fill the tracks, and updateTimePosition evaluates them for a
 * time and drives the character. Visibility and position follow from the time itself; yaw, action
 * and talk work on the frames swept since a last time that each of them keeps. Call
 * initializeActor before reset, and reset before adding states, because reset applies the start
 * values and empties the tracks. The character must outlive the controller's use of it; the
 * scenario may be null.
 */
#include "OrvelEngine/scenario/ActorController.h"

#include "OrvelEngine/avatar/OvAvatar.h"
#include "OrvelEngine/character/OvCharacter.h"
#include "OrvelEngine/scenario/CameraController.h"
#include "OrvelEngine/scenario/OvScenario.h"
#include "OrvelEngine/scenario/OvScenarioController.h"
#include "OrvelEngine/scenario/ScreenController.h"
#include "OrvelEngine/scene/OvScene.h"

#include "TrackBounds.h"

#include <OgreSceneNode.h>

#include <cmath>

namespace OrvelEngine {
namespace {

/// Two places closer than this, seen from above, are one place: the actor stands.
constexpr float kStandTolerance = 0.001f;
/// Within this of its target yaw an actor stops turning, in degrees.
constexpr float kYawArrived = 1.0f;
constexpr float kSlowestYawRate = 0.001f;
/// Degrees a second of a turn that no scripted rate paces.
constexpr float kDefaultTurnRate = 360.0f;
/// The renderer's texture sharpness for actors.
constexpr float kActorMipmapBias = -5.0f;
/// Talk stands a little above the head, as a share of the view.
constexpr float kTalkLift = 0.025f;

/// An angle in (-180, 180].
float wrapDegrees(float degrees) {
    if (!std::isfinite(degrees))
        return 0.0f;
    // After fmod the value lies between -360 and 360, so one correction is enough: 190 becomes
    // -170, -180 becomes 180 and 540 becomes 180.
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180.0f)
        degrees -= 360.0f;
    else if (degrees <= -180.0f)
        degrees += 360.0f;
    return degrees;
}

Ogre::Vector3 flat(const Ogre::Vector3& v) {
    return Ogre::Vector3(v.x, 0.0f, v.z);
}

// Apart from Empty the value is carried over as a number, so both enums must number their shared
// cases alike.
ActorController::BOUNDRET toBound(TrackBound bound) {
    return bound == TrackBound::Empty ? ActorController::BR_NONE : static_cast<ActorController::BOUNDRET>(bound);
}

} // namespace

ActorController::ActorController(OvCharacter* character, OvScenario* scenario)
    : m_character(character), m_scenario(scenario) {}

// Only stores the start values; it is reset that applies them to the character. A position or yaw
// that fails the check leaves the earlier start in place.
void ActorController::initializeActor(const Ogre::Vector3& position, float yaw, bool inAir) {
    if (!trackbounds::isPosition(position) || !trackbounds::isAngle(yaw))
        return;
    m_startPosition = m_lastPosition = position;
    m_startYaw = wrapDegrees(yaw);
    m_startInAir = inAir;
    m_targetYaw = m_startYaw;
}

void ActorController::getInitializeActorData(Ogre::Vector3& position, float& yaw) const {
    position = m_startPosition;
    yaw = m_startYaw;
}

void ActorController::reset() {
    // The air state comes before the position, because setPosition puts an actor that is not in
    // the air on the terrain.
    m_character->setAirState(m_startInAir);
    setPosition(m_startPosition);
    applyYaw(m_startYaw);
    m_character->setMotion(m_standMotion, true, true, true, true);
    m_currentMotion = m_standMotion;
    m_scriptedMotion = 0;
    m_scriptedLoop = false;
    m_scriptedAutoBack = true;
    m_lastYawTime = m_lastActionTime = m_lastTalkTime = 0.0f;
    m_lastActionFrame = m_lastTalkFrame = kNoFrame;
    m_visible.clear();
    m_positions.clear();
    m_yaws.clear();
    m_actions.clear();
    m_talks.clear();
}

void ActorController::addVisibleState(unsigned int frame, bool visible) {
    m_visible.add({frame, visible});
}

void ActorController::addPosState(unsigned int frame, const Ogre::Vector3& position, unsigned int moveMotion,
                                  bool inAir) {
    if (trackbounds::isPosition(position))
        m_positions.add({frame, position, moveMotion, inAir});
}

void ActorController::addYawState(unsigned int frame, float yaw) {
    if (trackbounds::isAngle(yaw))
        m_yaws.add({frame, yaw});
}

void ActorController::addActionState(float frame, unsigned int motion, bool loop, bool autoBack) {
    if (std::isfinite(frame))
        m_actions.add({truncateToFrame(frame), motion, loop, autoBack});
}

void ActorController::addTalkState(float frame, int, const String& text, unsigned int stayFrames) {
    if (std::isfinite(frame) && trackbounds::isFrameSpan(stayFrames))
        m_talks.add({truncateToFrame(frame), text, stayFrames});
}

ActorController::BOUNDRET ActorController::_getInterpolatedVisible(float time, bool& visible) const {
    return toBound(visibleAt(m_visible, time, StateValue(), visible));
}

// Between two keys the motion is that of the key ahead, while the air state is that of the key
// behind. With keys at frame 10 (motion 1, ground) and 20 (motion 5, air), frame 15 gives motion 5
// on the ground. Before the first key the start's air state holds, and without keys the actor
// stands.
ActorController::BOUNDRET ActorController::_getInterpolatedPosAndAction(float time, Ogre::Vector3& position,
                                                                        unsigned int& moveMotion, bool& inAir) const {
    const TrackBound bound = blendFromStart(
        m_positions, time, m_startPosition, [](const PosState& s) { return s.position; }, vec3Interpolater, position);
    moveMotion = m_standMotion;
    inAir = m_startInAir;
    switch (bound) {
    case TrackBound::Before:
        moveMotion = m_positions.front().moveMotion;
        break;
    case TrackBound::After:
        moveMotion = m_positions.back().moveMotion;
        inAir = m_positions.back().inAir;
        break;
    case TrackBound::Between:
        if (const std::optional<std::size_t> i = m_positions.pairAt(time)) {
            moveMotion = m_positions[*i + 1].moveMotion;
            inAir = m_positions[*i].inAir;
        }
        break;
    default:
        break;
    }
    return toBound(bound);
}

void ActorController::updateTimePosition(float delta, float time, bool) {
    if (!std::isfinite(delta) || !std::isfinite(time))
        return;
    bool visible = false;
    _getInterpolatedVisible(time, visible);
    m_character->setVisible(visible);

    Ogre::Vector3 position;
    unsigned int moveMotion = m_standMotion;
    bool inAir = false;
    _getInterpolatedPosAndAction(time, position, moveMotion, inAir);
    // A time before 0 extrapolates beyond the start: the actor then stays where it is.
    if (!trackbounds::isPosition(position))
        position = m_character->getPosition();
    // The order matters from here on: setPosition reads the air state and stores the place the
    // actor came from in m_lastPosition, which the yaw and the standing test then compare with the
    // new place.
    m_character->setAirState(inAir);
    setPosition(position);
    setYawTo(m_lastPosition, position);
    const bool standing = flat(m_lastPosition).positionEquals(flat(position), kStandTolerance);
    m_currentMotion = standing ? m_standMotion : moveMotion;

    // Runs first, so that an action reached in this step is recorded before scriptedMotionHolds is
    // asked.
    updateActionTrack(time, /*sweep=*/true);
    if (!scriptedMotionHolds() && m_character->getMotionId() != static_cast<int>(m_currentMotion))
        m_character->setMotion(m_currentMotion, true, true, true, true);
    // A moving actor faces its way through setYawTo above; the yaw track steers one that stands.
    updateYawTrack(time, standing);
    updateTalkTrack(time);

    m_character->updateFrame(delta);
    m_character->checkMotionEvent(delta);
    if (OvAvatar* avatar = m_character->getAvatar())
        avatar->setMipmapBias(kActorMipmapBias);
    updateYawApproaching(delta);
}

// The given height counts only in the air or without a scene; otherwise the terrain height at x
// and z replaces it.
void ActorController::setPosition(const Ogre::Vector3& position) {
    m_lastPosition = m_character->getPosition();
    Ogre::Vector3 placed = position;
    OvScene* scene =
        m_scenario && m_scenario->getScenarioController() ? m_scenario->getScenarioController()->getScene() : nullptr;
    if (!m_character->getAirState() && scene)
        placed.y = scene->getTerrainHeight(position.x, position.z, /*exact=*/false);
    m_character->setPosition(placed, /*stop=*/true);
}

void ActorController::setYawTo(const Ogre::Vector3& from, const Ogre::Vector3& to) {
    if (flat(from).positionEquals(flat(to), kStandTolerance))
        return;
    // The vector holds (dz, dx), so its x is the cosine of the angle from +Z and the sign of its y
    // tells the side. A step along +X gives (0, 1) and 90 degrees, along -X -90, and along -Z 180
    // once wrapped. The clamp keeps a rounding error just above 1 from making acos return NaN.
    const Ogre::Vector2 way = Ogre::Vector2(to.z - from.z, to.x - from.x).normalisedCopy();
    float yaw = std::acos(Ogre::Math::Clamp(way.x, -1.0f, 1.0f)) * Ogre::Math::fRad2Deg;
    if (!(way.y > 0.0f))
        yaw = -yaw;
    m_targetYaw = wrapDegrees(yaw);
    m_approach = false;
}

void ActorController::setYawTo(float yaw, bool approach) {
    m_targetYaw = wrapDegrees(yaw);
    m_approach = approach;
}

void ActorController::updateYawTrack(float time, bool standing) {
    if (standing) {
        unsigned int from = 0;
        unsigned int to = 0;
        getSweptFramePosByTimePos(m_lastYawTime, time, from, to);
        if (to > from && m_yaws.size() >= 2) {
            const float current = currentYaw();
            // The turn under way: the pair of yaw states whose span holds the frame reached.
            if (const std::optional<std::size_t> i =
                    m_yaws.pairAt(framePositionToTimePosition(to), /*strictUpper=*/true)) {
                const KeyState<float>& next = m_yaws[*i + 1];
                setYawTo(next.value, /*approach=*/true);
                const float delta = wrapDegrees(m_targetYaw - current);
                // The turn for this step, from the angle left and the frames left: going from
                // frame 10 to 12 with the next state at 20 and 90 degrees left gives 2 * 90 / 8 =
                // 22.5 degrees. The divisor needs next.frame above to, hence the strict upper
                // bound in the lookup.
                m_yawRate = std::abs(static_cast<float>(to - from) * delta / static_cast<float>(next.frame - to));
            }
        } else if (to <= from) {
            // When time ran backwards or reached no new frame, a yaw state in the span is taken at
            // once, without a gradual turn.
            m_yaws.forEachInFrames(to, from, [this](const KeyState<float>& state) {
                m_targetYaw = wrapDegrees(state.value);
                m_approach = false;
            });
        }
    }
    // Kept up while the actor walks too, so that the frames walked through are not swept later.
    m_lastYawTime = time;
}

void ActorController::updateYawApproaching(float delta) {
    const float current = currentYaw();
    const float diff = wrapDegrees(m_targetYaw - current);
    float yaw = m_targetYaw;
    if (std::abs(diff) < kYawArrived || !m_approach) {
        m_yawRate = 0.0f;
    } else {
        // m_yawRate is the step for one update and is not scaled by delta; the default rate is, so
        // 0.1 s gives 36 degrees. A step at least as long as the angle left lands on the target,
        // which keeps the yaw from swinging about it.
        const float step = m_yawRate > kSlowestYawRate ? m_yawRate : delta * kDefaultTurnRate;
        yaw = diff >= 0.0f ? current + step : current - step;
        if (std::abs(step) >= std::abs(diff)) {
            yaw = m_targetYaw;
            m_yawRate = 0.0f;
        }
        yaw = wrapDegrees(yaw);
    }
    applyYaw(yaw);
}

void ActorController::updateActionTrack(float time, bool sweep) {
    if (sweep) {
        unsigned int from = 0;
        unsigned int to = 0;
        getSweptFramePosByTimePos(m_lastActionTime, time, from, to);
        m_actions.forEachInFrames(std::min(from, to), std::max(from, to), [this](const ActionState& action) {
            m_scriptedMotion = action.motion;
            m_scriptedLoop = action.loop;
            m_scriptedAutoBack = action.autoBack;
            // A frame swept again right after it was handled does not restart its motion.
            if (action.frame != m_lastActionFrame) {
                m_character->setMotion(action.motion, action.loop, true, true, false);
                m_lastActionFrame = action.frame;
            }
        });
    }
    m_lastActionTime = time;
    const OvAvatar* avatar = m_character->getAvatar();
    // An ended action that may fall back clears the scripted motion, returning to the values reset
    // gives.
    if (m_scriptedAutoBack && avatar && avatar->isAnimationEnded()) {
        m_scriptedMotion = 0;
        m_scriptedLoop = false;
        m_scriptedAutoBack = true;
    }
}

void ActorController::updateTalkTrack(float time) {
    OvScenarioController* owner = m_scenario ? m_scenario->getScenarioController() : nullptr;
    Ogre::SceneNode* node = m_character->getMoveControlNode();
    unsigned int from = 0;
    unsigned int to = 0;
    getSweptFramePosByTimePos(m_lastTalkTime, time, from, to);
    // Advanced before the return below, so talks passed while there is no controller or node are
    // skipped, not shown late.
    m_lastTalkTime = time;
    if (!owner || !node)
        return;
    // The host's camera, or the one the cut-scene drives when the host gave none.
    Ogre::Camera* camera =
        owner->getCurrCamera() ? owner->getCurrCamera() : m_scenario->getCameraController()->getControlledCamera();
    const Ogre::Vector3 head = node->_getDerivedPosition() + Ogre::Vector3(0.0f, m_character->getHeadOffset(), 0.0f);
    // The screen track's callback: the host's, as every callback of a play step reaches it.
    OvGUIActionCallback* callback = m_scenario->getScreenController()->getGUIActionCallback();
    m_talks.forEachInFrames(std::min(from, to), std::max(from, to), [&](const TalkState& talk) {
        if (talk.frame == m_lastTalkFrame)
            return;
        Ogre::Vector2 screen = Ogre::Vector2::ZERO;
        if (camera)
            worldPos2ScreenPos(camera, head, screen);
        m_lastTalkFrame = talk.frame;
        // Coordinates from -1 to 1 become 0 to 1 with y turned over: (0, 0.5) is shown at x 0.5
        // and y 0.25 - 0.025 = 0.225. Without a camera the zero vector puts the text just above
        // the middle.
        if (callback)
            callback->showScreenText((screen.x + 1.0f) * 0.5f, (1.0f - screen.y) * 0.5f - kTalkLift, 0,
                                     talk.text.c_str(), static_cast<float>(talk.stayFrames) * kScenarioFrameTime);
    });
}

float ActorController::currentYaw() const {
    const Ogre::SceneNode* node = m_character->getMoveControlNode();
    return node ? wrapDegrees(node->getOrientation().getYaw().valueDegrees()) : 0.0f;
}

void ActorController::applyYaw(float yaw) {
    if (Ogre::SceneNode* node = m_character->getMoveControlNode()) {
        // Reset first, because yaw() turns the node relative to its present orientation and the
        // value here is absolute.
        node->resetOrientation();
        node->yaw(Ogre::Degree(yaw), Ogre::Node::TS_LOCAL);
    }
}

} // namespace OrvelEngine
