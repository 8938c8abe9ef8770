// Where a character stands, how it walks, turns and grows.
#include "OrvelEngine/character/OvCharacter.h"

#include "OrvelEngine/avatar/OvAvatar.h"
#include "OrvelEngine/character/OvCharacterDesc.h"
#include "OrvelEngine/scenario/OvScenarioController.h"
#include "OrvelEngine/scene/OvScene.h"
#include "data/ValueBounds.h"
#include "scene/NodePlacement.h"

#include <OgreMatrix3.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace OrvelEngine {
namespace {

/// Below this squared distance to its target a walker has arrived.
constexpr float kArrivalDistanceSquared = 0.0001f;
/// Walking on water keeps the feet this far below the surface.
constexpr float kWaterSink = 0.01f;
/// Full turns a second of a turning character: a whole turn takes 0.2 s.
constexpr float kTurnsPerSecond = 5.0f;
/// Facings closer than a degree count as equal unless forced.
const float kFacingTolerance = Ogre::Math::fDeg2Rad;
constexpr float kFloatEpsilon = std::numeric_limits<float>::epsilon();
/// Negative facings are brought into range at this precision (hundredths of a radian).
constexpr float kNegativeFacingSteps = 100.0f;
/// A lean on the terrain steeper than this is not followed.
const float kMaxGroundLean = Ogre::Math::PI / 4.0f;
constexpr float kScaleTolerance = 0.0001f;
/// The scale changes by this much for each second of frame time, and frames count at most kMaxScaleStep.
constexpr float kScaleRate = 0.2f;
constexpr float kMaxScaleStep = 0.5f;

Ogre::Quaternion facingOrientation(Ogre::Radian facing) {
    return Ogre::Quaternion(Ogre::Radian(Ogre::Math::HALF_PI) - facing, Ogre::Vector3::UNIT_Y);
}

Ogre::Matrix3 facingMatrix(Ogre::Radian facing, Ogre::Radian pitch, Ogre::Radian roll) {
    Ogre::Matrix3 matrix;
    matrix.FromEulerAnglesYXZ(Ogre::Radian(Ogre::Math::HALF_PI) - facing, pitch, roll);
    return matrix;
}

/// The signed angle between a vector and its horizontal part; positive when it points up.
Ogre::Radian leanOf(const Ogre::Vector3& span, bool firstIsHigher) {
    Ogre::Vector3 flat = span;
    flat.y = 0.0f;
    const Ogre::Radian angle = span.angleBetween(flat);
    const Ogre::Radian lean = firstIsHigher ? angle : -angle;
    return Ogre::Math::Abs(lean.valueRadians()) > kMaxGroundLean ? Ogre::Radian(0.0f) : lean;
}

} // namespace

const Ogre::Vector3& OvCharacter::getPosition() const {
    return m_moveNode ? m_moveNode->_getDerivedPosition() : Ogre::Vector3::ZERO;
}

void OvCharacter::placeNode(const Ogre::Vector3& position) {
    if (m_moveNode && scene::placeNode(*m_moveNode, position))
        refreshCarried();
}

void OvCharacter::orientNode(const Ogre::Quaternion& orientation) {
    if (m_moveNode && scene::turnNode(*m_moveNode, orientation))
        refreshCarried();
}

void OvCharacter::refreshCarried() {
    // The control node was just flagged, so flagging the avatar's node queues nothing. Both bring their derived
    // transforms up to date when next read; bounds and deeper nodes wait for the frame's own update.
    if (carriesAvatarNode())
        m_avatarNode->needUpdate();
}

void OvCharacter::bringCarriedUpToDate() {
    // Only the control node, which tells where the character stands; nothing when it did not move. The avatar's
    // node below it stays flagged and follows when it is read: by the renderer's update, by a trail's link points.
    if (m_moveNode)
        m_moveNode->_getDerivedPosition();
}

void OvCharacter::orientByFacing() {
    orientNode(facingOrientation(m_curFaceDirection));
}

OvScene* OvCharacter::sceneOfAvatar() const {
    return liveAvatar() ? m_avatarScene : nullptr;
}

bool OvCharacter::inCutScene() const {
    OvScene* scene = sceneOfAvatar();
    const OvScenarioController* player = scene ? scene->getScenarioController() : nullptr;
    return player && player->isScenarioMode();
}

float OvCharacter::terrainHeight(float x, float z) const {
    OvScene* scene = sceneOfAvatar();
    return scene ? scene->getTerrainHeight(x, z, /*exact=*/false) : 0.0f;
}

float OvCharacter::waterHeight(float x, float z) const {
    OvScene* scene = sceneOfAvatar();
    return scene ? scene->getWaterHeight(x, z) : 0.0f;
}

void OvCharacter::setMoveSpeed(float speed) {
    if (speed == 0.0f || data::isWithin(data::Meaning::Speed, speed))
        m_moveSpeed = speed;
}

void OvCharacter::setSlipTargetPos(Ogre::Vector3 position) {
    if (data::isWithin(data::Meaning::Position, position))
        m_slipTarget = position;
}

void OvCharacter::setPosition(const Ogre::Vector3& position, bool stop) {
    if (!data::isWithin(data::Meaning::Position, position))
        return;
    placeNode(position);
    if (stop)
        m_arrived = true;
}

void OvCharacter::moveTo(const Ogre::Vector3& target, bool) {
    if (!data::isWithin(data::Meaning::Position, target))
        return;
    faceTo(target, false);
    m_targetPosition = Ogre::Vector3(target.x, 0.0f, target.z);
    const Ogre::Vector3& here = getPosition();
    m_moveDirection = Ogre::Vector3(m_targetPosition.x - here.x, 0.0f, m_targetPosition.z - here.z);
    m_moveDirection.normalise();
    m_arrived = false;
}

bool OvCharacter::updateMovement(float dt) {
    if (m_arrived)
        return true;
    if (!data::isWithin(data::Meaning::Duration, dt))
        return false;
    const Ogre::Vector3& here = getPosition();
    Ogre::Vector3 flat(here.x, 0.0f, here.z);
    Ogre::Vector3 direction = m_targetPosition - flat;
    direction.y = 0.0f;
    const float distance = direction.normalise();
    m_moveDirection = direction;
    const float step = std::min(m_moveSpeed * dt, distance);
    Ogre::Vector3 next = flat + direction * step;
    if (next.squaredDistance(m_targetPosition) < kArrivalDistanceSquared)
        m_arrived = true;
    if (m_airState)
        next.y = here.y;
    else if (m_moveOnWater)
        next.y = waterHeight(next.x, next.z) - kWaterSink;
    else
        next.y = terrainHeight(next.x, next.z);
    placeNode(next);
    return m_arrived;
}

void OvCharacter::faceTo(const Ogre::Vector3& target, bool immediate) {
    if (!data::isWithin(data::Meaning::Position, target))
        return;
    const Ogre::Vector3& here = getPosition();
    if (Ogre::Math::RealEqual(here.x, target.x) && Ogre::Math::RealEqual(here.z, target.z))
        return;
    // Facing θ shows the model's front along (cos θ, sin θ) in x and z.
    setFaceDirection(Ogre::Math::ATan2(target.z - here.z, target.x - here.x), immediate, false, false);
}

void OvCharacter::setFaceDirection(Ogre::Radian angle, bool immediate, bool force, bool ignoreNever) {
    if (m_desc && m_desc->FaceToNever && !ignoreNever)
        return;
    float value = angle.valueRadians();
    if (!data::isWithinRadians(data::Meaning::Angle, value))
        return;
    if (std::abs(value) > Ogre::Math::TWO_PI)
        value = std::abs(value) - std::trunc(std::abs(value) / Ogre::Math::TWO_PI) * Ogre::Math::TWO_PI;
    if (value < 0.0f) {
        const int steps = static_cast<int>(value * kNegativeFacingSteps);
        const int turn = static_cast<int>(Ogre::Math::TWO_PI * kNegativeFacingSteps);
        value = static_cast<float>(steps % turn) / kNegativeFacingSteps + Ogre::Math::TWO_PI;
    }
    if (!force && Ogre::Math::RealEqual(m_curFaceDirection.valueRadians(), value, kFacingTolerance))
        return;
    m_faceDirection = Ogre::Radian(value);
    if (immediate) {
        m_curFaceDirection = m_faceDirection;
        orientByFacing();
    }
}

void OvCharacter::updateFaceDirection(float dt) {
    if (!data::isWithin(data::Meaning::Duration, dt))
        return;
    const float target = m_faceDirection.valueRadians();
    float current = m_curFaceDirection.valueRadians();
    if (!Ogre::Math::RealEqual(target, current, kFloatEpsilon)) {
        const float step = std::min(Ogre::Math::TWO_PI * dt * kTurnsPerSecond, Ogre::Math::TWO_PI);
        const float diff = target - current;
        if (diff > 0.0f && std::abs(diff) > Ogre::Math::PI) {
            current -= step;
            if (current < 0.0f)
                current += Ogre::Math::TWO_PI;
        } else if (diff > 0.0f) {
            current = std::min(current + step, target);
        } else if (std::abs(diff) > Ogre::Math::PI) {
            current += step;
            if (current > Ogre::Math::TWO_PI)
                current -= Ogre::Math::TWO_PI;
        } else {
            current = std::max(current - step, target);
        }
        m_curFaceDirection = Ogre::Radian(current);
        if (m_desc && !m_desc->FollowGround)
            orientByFacing();
    }
    // A playing cut-scene drives the facing itself.
    if (m_desc && m_desc->FollowGround && !inCutScene()) {
        Ogre::Radian pitch(0.0f);
        Ogre::Radian roll(0.0f);
        _calcQuaternionByTerrain(pitch, roll);
        Ogre::Quaternion orientation;
        orientation.FromRotationMatrix(facingMatrix(m_curFaceDirection, pitch, roll));
        orientNode(orientation);
    }
}

void OvCharacter::_calcQuaternionByTerrain(Ogre::Radian& pitch, Ogre::Radian& roll) {
    OvAvatar* avatar = liveAvatar();
    if (!avatar || !m_desc || !avatar->getSceneNode())
        return;
    m_moveOnWater = false;
    const Ogre::Matrix3 turn = facingMatrix(m_curFaceDirection, Ogre::Radian(0.0f), Ogre::Radian(0.0f));
    const Ogre::Vector3& size = m_desc->BoundsRadius;
    const Ogre::Vector3 front = turn * Ogre::Vector3(0.0f, 0.0f, size.z * 0.5f);
    const Ogre::Vector3 right = turn * Ogre::Vector3(size.x * 0.5f, 0.0f, 0.0f);
    const Ogre::Vector3& centre = avatar->getSceneNode()->_getDerivedPosition();
    Ogre::Vector3 frontPoint = centre - front;
    Ogre::Vector3 backPoint = centre + front;
    Ogre::Vector3 leftPoint = centre + right;
    Ogre::Vector3 rightPoint = centre - right;
    if (avatar->getScene()) {
        frontPoint.y = terrainHeight(frontPoint.x, frontPoint.z);
        backPoint.y = terrainHeight(backPoint.x, backPoint.z);
        // Both sides take their mean height: the character leans forwards and back but never rolls.
        const float side = 0.5f * (terrainHeight(leftPoint.x, leftPoint.z) + terrainHeight(rightPoint.x, rightPoint.z));
        leftPoint.y = side;
        rightPoint.y = side;
    }
    pitch = leanOf(frontPoint - backPoint, frontPoint.y >= backPoint.y);
    roll = leanOf(leftPoint - rightPoint, leftPoint.y >= rightPoint.y);
}

void OvCharacter::setScale(float scale) {
    // A mirror (a negative scale) is a scale too.
    if (!data::isWithin(data::Meaning::Scale, scale))
        return;
    if (m_moveNode && scene::scaleNode(*m_moveNode, Ogre::Vector3(scale)))
        refreshCarried();
    m_scale = scale;
}

void OvCharacter::startScale(float delta, bool immediate) {
    // The target may shrink to nothing, where the easing stops short of it.
    const float end = m_scaleEnd + delta;
    if (end != 0.0f && !data::isWithin(data::Meaning::Scale, end))
        return;
    m_scaleEnd = end;
    if (immediate)
        setScale(m_scaleEnd);
}

void OvCharacter::updateScaleState(float dt) {
    if (std::abs(m_scaleEnd - m_scale) <= kScaleTolerance || !data::isWithin(data::Meaning::Duration, dt))
        return;
    const float step = std::min(dt, kMaxScaleStep) * kScaleRate;
    const float next =
        m_scaleEnd > m_scale ? std::min(m_scale + step, m_scaleEnd) : std::max(m_scale - step, m_scaleEnd);
    if (next > 0.0f)
        setScale(next);
}

void OvCharacter::StartRise(float initialSpeed, float gravityUp, float gravityDown) {
    m_riseTimeUp = 0.0f;
    m_riseTimeDown = 0.0f;
    m_riseSpeed = initialSpeed;
    m_riseGravityUp = gravityUp;
    m_riseGravityDown = gravityDown;
    const Ogre::Vector3& here = getPosition();
    m_riseBaseHeight = terrainHeight(here.x, here.z);
}

void OvCharacter::_updateRiseState(float dt) {
    constexpr float kRiseActive = 0.00001f;
    if (m_riseSpeed <= kRiseActive || m_riseGravityUp <= kRiseActive || m_riseGravityDown <= kRiseActive)
        return;
    float height;
    if (m_riseSpeed - m_riseTimeUp * m_riseGravityUp > 0.0f) {
        height = m_riseBaseHeight + m_riseSpeed * m_riseTimeUp - 0.5f * m_riseGravityUp * m_riseTimeUp * m_riseTimeUp;
        m_riseTimeUp += dt;
    } else {
        const float apex = 0.5f * m_riseSpeed * m_riseSpeed / m_riseGravityUp;
        height = m_riseBaseHeight + apex - 0.5f * m_riseGravityDown * m_riseTimeDown * m_riseTimeDown;
        m_riseTimeDown += dt;
    }
    if (height < m_riseBaseHeight) {
        m_riseSpeed = 0.0f;
        m_riseGravityUp = 0.0f;
        m_riseGravityDown = 0.0f;
        m_riseTimeUp = 0.0f;
        height = m_riseBaseHeight;
    }
    const Ogre::Vector3& here = getPosition();
    setPosition(Ogre::Vector3(here.x, height, here.z), true);
}

} // namespace OrvelEngine
