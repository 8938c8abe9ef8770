// Scripted displacements of a character: knock-backs and dashes along a line, throws along an arc.
#include "OrvelEngine/character/OvCharacter.h"

#include "OrvelEngine/avatar/OvAvatar.h"
#include "data/ValueBounds.h"

#include <cmath>

namespace OrvelEngine {
namespace {

/// A linear slip shorter than this does not start.
constexpr float kMinSlipLength = 0.01f;
/// A parabola is sampled at ten equal steps of its time; summing the steps in floats may let in one more.
constexpr float kParabolaStepShare = 0.1f;
constexpr int kMaxParabolaSamples = 11;
/// The horizontal speed of a throw falls evenly from 1.8 to 0.2 times the given speed.
constexpr float kParabolaStartSpeed = 1.8f;
constexpr float kParabolaSpeedDrop = 1.6f;

} // namespace

void OvCharacter::startSlip(float duration, const String& animationName) {
    if (getPosition() == m_slipTarget || !data::isWithin(data::Meaning::PositiveDuration, duration))
        return;
    _onStartSlip();
    faceTo(m_slipTarget, true);
    m_slipTimeLeft = 0.0f;
    m_slipStart = Ogre::Vector3::ZERO;
    if (animationName.empty())
        return;
    m_slipTimeLeft = duration;
    m_slipDuration = duration;
    m_slipElapsed = 0.0f;
    m_slipStart = getPosition();
}

void OvCharacter::startSlip(float duration, const std::vector<Ogre::Vector3>& points) {
    if (points.size() < 2 || !data::isWithin(data::Meaning::PositiveDuration, duration))
        return;
    m_slipTimeLeft = duration;
    m_slipDuration = duration;
    m_slipElapsed = 0.0f;
    m_slipStart = getPosition();
}

void OvCharacter::startLinearSlip(float duration, const Ogre::Vector3& from, const Ogre::Vector3& to) {
    if ((to - from).length() <= kMinSlipLength)
        return;
    std::vector<Ogre::Vector3> points{from};
    _getFixedSlipPathPoints(from, to, points);
    points.push_back(to);
    startSlip(duration, points);
}

void OvCharacter::startParabolaSlip(float speed, const Ogre::Vector3& from, const Ogre::Vector3& to, float gravity) {
    // A throw without forward speed would never end, and one faster than anything crosses no distance in a float.
    if (!data::isWithin(data::Meaning::Speed, speed) || !data::isWithin(data::Meaning::Position, from) ||
        !data::isWithin(data::Meaning::Position, to))
        return;
    Ogre::Vector3 span(to.x - from.x, 0.0f, to.z - from.z);
    const float length = span.length();
    if (length == 0.0f)
        return;
    const Ogre::Vector3 direction = span / length;
    const float total = length / speed;
    // Nor would one whose time does not fit a float: its steps could never add up to it.
    if (!std::isfinite(total))
        return;
    const double climb = (from.y - to.y) / total - 0.5 * gravity * total;
    const float step = kParabolaStepShare * total;
    m_slipStart = getPosition();
    m_slipPath.clear();
    m_slipPath[0.0f] = from;
    // Counted as well as summed: a step that underflows to nothing must not hold the loop.
    float t = step;
    for (int sample = 0; sample < kMaxParabolaSamples && t <= total; ++sample, t += step) {
        const float covered = kParabolaStartSpeed * speed * t + 0.5f * (-kParabolaSpeedDrop * speed / total) * t * t;
        const double drop = 0.5 * gravity * static_cast<double>(t) * t + climb * t;
        m_slipPath[t] = Ogre::Vector3(from.x + direction.x * covered, static_cast<float>(from.y - drop),
                                      from.z + direction.z * covered);
    }
    m_slipPath[total] = to;
}

void OvCharacter::updateSlipAnimateState(float dt) {
    if ((m_slipTimeLeft <= 0.0f && m_slipPath.empty()) || !data::isWithin(data::Meaning::Duration, dt))
        return;
    OvAvatar* avatar = liveAvatar();
    if (!avatar || !avatar->getScene())
        return;
    if (m_slipTimeLeft > 0.0f) {
        m_slipTimeLeft -= dt;
        m_slipElapsed += dt;
        if (m_slipTimeLeft <= 0.0f || avatar->isAnimationEnded()) {
            m_slipTimeLeft = 0.0f;
            stopSlip();
        } else if (m_slipElapsed <= m_slipDuration) {
            const Ogre::Vector3 p = m_slipStart + (m_slipTarget - m_slipStart) * (m_slipElapsed / m_slipDuration);
            placeNode(Ogre::Vector3(p.x, terrainHeight(p.x, p.z), p.z));
        }
    } else if (!m_slipPath.empty()) {
        const Ogre::Vector3 p = _getSlipPosByCurrTime(avatar->getAnimationCurrTime());
        if (p != Ogre::Vector3::ZERO)
            placeNode(Ogre::Vector3(p.x, terrainHeight(p.x, p.z), p.z));
    }
}

Ogre::Vector3 OvCharacter::_getSlipPosByCurrTime(float t) const {
    if (m_slipPath.empty())
        return Ogre::Vector3::ZERO;
    if (m_slipPath.size() == 1)
        return m_slipPath.begin()->second;
    for (auto next = std::next(m_slipPath.begin()), previous = m_slipPath.begin(); next != m_slipPath.end();
         previous = next++) {
        if (previous->first < t && t <= next->first)
            return previous->second +
                   (next->second - previous->second) * ((t - previous->first) / (next->first - previous->first));
    }
    return Ogre::Vector3::ZERO;
}

void OvCharacter::stopSlip() {
    m_slipPath.clear();
    setPosition(m_slipTarget, true);
    _onStopSlip();
}

void OvCharacter::ForceSlip() {
    m_slipPath.clear();
    m_slipTimeLeft = 0.0f;
    _onStopSlip();
}

} // namespace OrvelEngine
