#pragma once
// A camera that orbits a look-at point.

#include "OrvelEngine/OvPrerequisites.h"

#include <OgreMatrix3.h>
#include <OgreVector.h>

namespace OrvelEngine {

/// Drives an Ogre camera around a look-at point (normally the player) at a yaw, a pitch and a distance. Each
/// setter moves a target; every update eases the current values a fixed share of the way towards their targets,
/// so the easing is per call, not per second. Angles are radians; pitch is measured from the vertical (0 looks
/// straight down, pi/2 is level). The camera is borrowed. Host thread only; copyable member by member.
class OV_EXPORT OvArcCamera {
public:
    /// Below this current distance the pitch is held within the close pitch range.
    static constexpr float kClosePitchDistance = 5.0f;
    /// Differences of distance, yaw and pitch smaller than this are not eased.
    static constexpr float kEaseThreshold = 0.001f;
    /// Margin kept inside the pitch bounds.
    static constexpr float kPitchMargin = 0.0001f;

    explicit OvArcCamera(Ogre::Camera* camera);

    // Angles are radians. A setter given a number outside its meaning (an angle beyond a hundred turns, a distance or
    // offset beyond the world, a speed that is not a number, anything infinite) changes nothing.

    /// No wrapping.
    void setYaw(float yaw, bool immediate);
    /// Clamped to the pitch range of the current distance (see update).
    void setPitch(float pitch, bool immediate);
    /// Clamped to the distance range.
    void setDistance(float distance, bool immediate);
    /// Clamped to 0 .. the maximum distance: the minimum is ignored.
    void forceSetDistance(float distance, bool immediate);
    /// Used at kClosePitchDistance and beyond; the near pitch is the one of the minimum distance.
    void setPitchRange(float nearPitch, float farPitch);
    void setDistanceRange(float minDistance, float maxDistance);
    void getDistanceRange(float& minDistance, float& maxDistance) const;
    /// Shares of the remaining difference eased per update, clamped to 0.1 .. 1.
    void setYawSpeed(float speed);
    void setPitchSpeed(float speed);
    /// Zooming in clamped to 0.1 .. 1, zooming out to 0.05 .. 1.
    void setDistanceSpeed(float zoomInSpeed, float zoomOutSpeed);
    /// Per axis, a share from 0 to 1 of the remaining way; not clamped, and a share outside 0 .. 1 changes nothing.
    void setLookAtSpeed(const Ogre::Vector3& speed);
    /// Extra pitch at the minimum distance, fading to none at the maximum.
    void setPitchOffset(float offset);
    /// World units added to the camera's height above the orbit.
    void setUpOffset(float offset);
    /// When set, the pitch follows the distance from the near pitch (minimum) to the far pitch (maximum).
    void setUpdatePitchByDistance(bool enable) { m_pitchByDistance = enable; }
    /// While locked, every update forces these values on target and current alike.
    void setLocked(bool locked, float pitch, float yaw, float distance);
    /// The first placement (while the eased point is still the origin) jumps, as does `immediate`.
    void setLookAt(const Ogre::Vector3& point, bool immediate);

    /// One easing step, then places the camera and turns it to the eased look-at point. The time is not read.
    void update(float timeStep);

    /// The orbit position of the current yaw, pitch and distance around the eased look-at point, without the up
    /// offset. Keeps the rotation for getRotationMatrix.
    Ogre::Vector3 getSupposePosition();

    /// The targets.
    float getYaw() const { return m_targetYaw; }
    float getPitch() const { return m_targetPitch; }
    float getDistance() const { return m_targetDistance; }
    /// The current, eased distance.
    float getRealDistance() const { return m_distance; }
    /// The target point, not the eased one.
    const Ogre::Vector3& getLookAt() const { return m_targetLookAt; }
    const Ogre::Matrix3& getRotationMatrix() const { return m_orientation; }
    float getUpOffset() const { return m_upOffset; }
    Ogre::Camera* getCamera() const { return m_camera; }

protected:
    void updatePitchByDistance();
    void updatePitchOffset();

private:
    /// The pitch held within the bounds of the current distance, moved up by the offset's share `closeness`.
    float clampPitch(float pitch, float closeness) const;
    /// 1 at the minimum distance, 0 at the maximum; 1 when the range has no length.
    float closeness() const;

    Ogre::Camera* m_camera;
    float m_targetYaw;
    float m_targetPitch;
    float m_targetDistance = 15.0f;
    float m_yaw;
    float m_pitch;
    float m_distance = 15.0f;
    float m_nearPitch;
    float m_farPitch;
    float m_closePitchMin;
    float m_closePitchMax;
    float m_minDistance = 2.0f;
    float m_maxDistance = 24.0f;
    float m_yawSpeed = 1.0f;
    float m_pitchSpeed = 1.0f;
    float m_zoomInSpeed = 1.0f;
    float m_zoomOutSpeed = 1.0f;
    float m_upOffset = 0.0f;
    float m_pitchOffset = 0.0f;
    Ogre::Vector3 m_lookAtSpeed{1.0f, 1.0f, 1.0f};
    Ogre::Vector3 m_targetLookAt = Ogre::Vector3::ZERO;
    Ogre::Vector3 m_lookAt = Ogre::Vector3::ZERO;
    Ogre::Matrix3 m_orientation = Ogre::Matrix3::IDENTITY;
    bool m_pitchByDistance = false;
    bool m_locked = false;
    float m_lockedPitch = 0.0f;
    float m_lockedYaw = 0.0f;
    float m_lockedDistance = 0.0f;
};

} // namespace OrvelEngine
