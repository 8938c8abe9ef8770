/*
 * Shakes the camera with a sine on each axis that fades over the life time and weakens with
 * distance from the shake's position.
 */
#include <rk/render/CCameraShakeMgr.h>

#include <OgreCamera.h>
#include <OgreMath.h>

RK_DEFINE_INSTANCE(CCameraShakeMgr);

void CCameraShakeMgr::SetLifeTime(float seconds) {
    m_lifeTime = seconds;
    m_elapsed = 0;
}

void CCameraShakeMgr::Update(float dt, Ogre::Camera* camera) {
    Ogre::Vector3 offset = Ogre::Vector3::ZERO;
    if (camera && m_elapsed < m_lifeTime) {
        m_elapsed += dt;
        if (m_elapsed < m_lifeTime) {
            // The last offset is taken off first, so the shake does not alter its own strength.
            const float distance = (camera->getPosition() - m_applied - m_position).length();
            const float strength = (1.0f - m_elapsed / m_lifeTime) / (1.0f + m_attenuation * distance);
            for (int axis = 0; axis < 3; ++axis)
                offset[axis] =
                    m_amplitude[axis] * strength * Ogre::Math::Sin(Ogre::Math::TWO_PI * m_frequency[axis] * m_elapsed);
        }
    }
    // Moving by the difference keeps offsets from adding up; once the shake ends, this returns the
    // camera to its place.
    if (camera)
        camera->move(offset - m_applied);
    m_applied = camera ? offset : Ogre::Vector3::ZERO;
}
