#pragma once
// A camera that flies freely, for editor-style navigation.

#include "OrvelEngine/OvPrerequisites.h"

#include <OgreVector.h>

namespace OrvelEngine {

class OvScene;

/// Moves and turns an Ogre camera in its own axes. Turns wait for update; each turn call replaces the pending
/// turn of its axis. The camera and the scene are borrowed. Host thread only.
class OV_EXPORT OvFlyCamera {
public:
    OvFlyCamera(Ogre::Camera* camera, OvScene* scene);

    /// Moves the camera by (x, y, z) in its own axes: -z is forward. The flag is not read. A move that is not a
    /// position, or that would take the camera out of the world, does nothing.
    void move(float x, float y, float z, bool unused);
    void moveForward(float distance, bool unused);
    void moveBackward(float distance, bool unused);
    void moveLeft(float distance, bool unused);
    void moveRight(float distance, bool unused);
    /// Radians, pending until update; an angle beyond a hundred turns, or not finite, changes nothing.
    void turnLeft(float angle);
    void turnRight(float angle);
    void turnUp(float angle);
    void turnDown(float angle);

    /// Turns by the pending yaw about the world's up axis, then by the pending pitch about the camera's own x axis;
    /// both pending turns return to 0.
    void update();
    /// Identity orientation, no pending turn.
    void reset();
    /// A place outside the world does nothing.
    void setPosition(const Ogre::Vector3& position);
    Ogre::Camera* getCamera() const { return m_camera; }

    // Collision is the host's: this answers false and leaves its arguments alone.
    bool checkSweepCollision(const Ogre::Vector3& position, Ogre::Vector3* first, Ogre::Vector3* second,
                             float* distance);

private:
    Ogre::Camera* m_camera;
    [[maybe_unused]] OvScene* m_scene;
    float m_yawDelta = 0.0f;
    float m_pitchDelta = 0.0f;
    /// 1.5 near clip distances, at least 1; kept for the collision test.
    [[maybe_unused]] float m_radius;
};

} // namespace OrvelEngine
