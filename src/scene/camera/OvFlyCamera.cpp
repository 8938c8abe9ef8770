#include "OrvelEngine/scene/camera/OvFlyCamera.h"

#include "data/ValueBounds.h"

#include <OgreCamera.h>

#include <algorithm>

namespace OrvelEngine {

OvFlyCamera::OvFlyCamera(Ogre::Camera* camera, OvScene* scene)
    : m_camera(camera), m_scene(scene), m_radius(camera ? std::max(1.5f * camera->getNearClipDistance(), 1.0f) : 1.0f) {
}

void OvFlyCamera::move(float x, float y, float z, bool /*unused*/) {
    const Ogre::Vector3 step(x, y, z);
    if (!m_camera || !data::isWithin(data::Meaning::Position, step))
        return;
    setPosition(m_camera->getPosition() + m_camera->getOrientation() * step);
}

void OvFlyCamera::moveForward(float distance, bool unused) {
    move(0.0f, 0.0f, -distance, unused);
}

void OvFlyCamera::moveBackward(float distance, bool unused) {
    move(0.0f, 0.0f, distance, unused);
}

void OvFlyCamera::moveLeft(float distance, bool unused) {
    move(-distance, 0.0f, 0.0f, unused);
}

void OvFlyCamera::moveRight(float distance, bool unused) {
    move(distance, 0.0f, 0.0f, unused);
}

void OvFlyCamera::turnLeft(float angle) {
    if (data::isWithinRadians(data::Meaning::Angle, angle))
        m_yawDelta = angle;
}

void OvFlyCamera::turnRight(float angle) {
    if (data::isWithinRadians(data::Meaning::Angle, angle))
        m_yawDelta = -angle;
}

void OvFlyCamera::turnUp(float angle) {
    if (data::isWithinRadians(data::Meaning::Angle, angle))
        m_pitchDelta = angle;
}

void OvFlyCamera::turnDown(float angle) {
    if (data::isWithinRadians(data::Meaning::Angle, angle))
        m_pitchDelta = -angle;
}

void OvFlyCamera::update() {
    if (m_camera) {
        Ogre::Quaternion orientation =
            Ogre::Quaternion(Ogre::Radian(m_yawDelta), Ogre::Vector3::UNIT_Y) * m_camera->getOrientation();
        const Ogre::Vector3 ownX = orientation * Ogre::Vector3::UNIT_X;
        orientation = Ogre::Quaternion(Ogre::Radian(m_pitchDelta), ownX) * orientation;
        orientation.normalise();
        m_camera->setOrientation(orientation);
    }
    m_yawDelta = 0.0f;
    m_pitchDelta = 0.0f;
}

void OvFlyCamera::reset() {
    if (m_camera)
        m_camera->setOrientation(Ogre::Quaternion::IDENTITY);
    m_yawDelta = 0.0f;
    m_pitchDelta = 0.0f;
}

void OvFlyCamera::setPosition(const Ogre::Vector3& position) {
    if (m_camera && data::isWithin(data::Meaning::Position, position))
        m_camera->setPosition(position);
}

bool OvFlyCamera::checkSweepCollision(const Ogre::Vector3& /*position*/, Ogre::Vector3* /*first*/,
                                      Ogre::Vector3* /*second*/, float* /*distance*/) {
    return false;
}

} // namespace OrvelEngine
