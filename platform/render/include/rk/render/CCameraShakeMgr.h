#pragma once

#include <rk/os/Export.h>
#include <rk/render/RkInstance.h>

#include <OgreVector.h>

/// Shakes the camera of RkRender: an offset of `amplitude` × sin(2π × frequency × t) on each
/// axis, fading linearly to 0 over the life time and with distance d from the shake position
/// by 1 / (1 + attenuation × d). Setting the life time starts a shake. Made and owned by
/// RkRender; host thread only; RkRender::Update moves it on.
class RK_EXPORT CCameraShakeMgr : public RkInstance<CCameraShakeMgr> {
public:
    /// Seconds; starts the shake.
    void SetLifeTime(float seconds);
    void SetAmplitude(const Ogre::Vector3& amplitude) { m_amplitude = amplitude; }
    /// Hertz per axis.
    void SetOffsetFrequency(const Ogre::Vector3& frequency) { m_frequency = frequency; }
    void SetShakePosition(const Ogre::Vector3& position) { m_position = position; }
    void SetAttenuation(float attenuation) { m_attenuation = attenuation; }

    bool IsShaking() const { return m_elapsed < m_lifeTime; }
    /// The offset applied to the camera now.
    const Ogre::Vector3& GetOffset() const { return m_applied; }

    /// Moves the shake on by `dt` seconds and the camera by the change of offset.
    void Update(float dt, Ogre::Camera* camera);

private:
    float m_lifeTime = 0;
    float m_elapsed = 0;
    Ogre::Vector3 m_amplitude = Ogre::Vector3::ZERO;
    Ogre::Vector3 m_frequency = Ogre::Vector3::ZERO;
    Ogre::Vector3 m_position = Ogre::Vector3::ZERO;
    float m_attenuation = 0;
    Ogre::Vector3 m_applied = Ogre::Vector3::ZERO;
};

template <>
CCameraShakeMgr* RkInstance<CCameraShakeMgr>::s_instance;
