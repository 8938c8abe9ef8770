#pragma once
// Where a flying skill effect is on its way to its target, frame by frame.

#include "OrvelEngine/OvPrerequisites.h"

#include <OgreVector.h>

namespace Ogre {
class NodeAnimationTrack;
}

namespace OrvelEngine {

/// A flight path. init once with the start, the target, the speed (world units a second) and an angle (degrees);
/// then update each frame, which writes the effect's new position and tells whether it arrived. Positions not yet
/// computed are (-1, -1, -1). The parameters and the custom track are borrowed from the character effect.
class OV_EXPORT OvEffectBaseTrack {
public:
    static const Ogre::Vector3 kNoPosition;

    OvEffectBaseTrack() = default;
    virtual ~OvEffectBaseTrack() = default;

    virtual void init(const Ogre::Vector3& src, const Ogre::Vector3& dst, float speed, float angle);
    /// `current` is where the effect is, `target` where it goes; `out` receives the new position.
    virtual bool update(const Ogre::Vector3& current, const Ogre::Vector3& target, float speed, float dt,
                        Ogre::Vector3& out) = 0;
    virtual void setCustomParams(float* params, unsigned int count);
    virtual void setCustomTrack(Ogre::NodeAnimationTrack* track) { m_customTrack = track; }

    unsigned int getCustomParamCount() const { return m_paramCount; }
    const Ogre::Vector3& getCurrentPosition() const { return m_currentPosition; }
    const Ogre::Vector3& getPreviousPosition() const { return m_previousPosition; }

protected:
    /// Parameter `index`, 0 when the list is shorter.
    float param(unsigned int index) const { return index < m_paramCount ? m_params[index] : 0.0f; }

    float* m_params = nullptr;
    unsigned int m_paramCount = 0;
    Ogre::Vector3 m_currentPosition = kNoPosition;
    Ogre::Vector3 m_previousPosition = kNoPosition;
    Ogre::NodeAnimationTrack* m_customTrack = nullptr;
};

/// A straight flight. With a custom track, the track's key frames shape a sideways path, stretched to the
/// distance; with four parameters (amplitude factor, start angle in degrees, angular speed in degrees a second,
/// extra speed) a wave about the line; with fewer, a plain straight step from wherever the effect is.
class OV_EXPORT OvEffectTrackLinear : public OvEffectBaseTrack {
public:
    /// The parameters the wave reads.
    static constexpr unsigned int kWaveParamCount = 4;

    void init(const Ogre::Vector3& src, const Ogre::Vector3& dst, float speed, float angle) override;
    bool update(const Ogre::Vector3& current, const Ogre::Vector3& target, float speed, float dt,
                Ogre::Vector3& out) override;

private:
    /// Moves the base point toward the target; whether it has reached it.
    bool advanceBase(const Ogre::Vector3& dir, float dist, float speed, float dt, const Ogre::Vector3& target);
    bool updateCustom(const Ogre::Vector3& target, float speed, float dt, Ogre::Vector3& out);
    bool updateWave(const Ogre::Vector3& target, float speed, float dt, Ogre::Vector3& out);

    float m_totalDistance = 0.0f;
    float m_amplitude = 0.0f;
    float m_startAngle = 0.0f;
    float m_currentAngle = 0.0f;
    float m_angularSpeed = 0.0f;
    float m_extraSpeed = 0.0f;
    Ogre::Vector3 m_basePoint = Ogre::Vector3::ZERO;
};

/// A thrown flight: level at the speed, up and down along a parabola launched at the angle, landing at the target's
/// height after the flight time |dst - src| / speed.
class OV_EXPORT OvEffectTrackParabola : public OvEffectBaseTrack {
public:
    void init(const Ogre::Vector3& src, const Ogre::Vector3& dst, float speed, float angle) override;
    bool update(const Ogre::Vector3& current, const Ogre::Vector3& target, float speed, float dt,
                Ogre::Vector3& out) override;

private:
    float m_verticalSpeed = 0.0f;
    float m_verticalAcceleration = 0.0f;
    /// Seconds.
    float m_flightTime = 0.0f;
    float m_elapsed = 0.0f;
    float m_startHeight = 0.0f;
};

} // namespace OrvelEngine
