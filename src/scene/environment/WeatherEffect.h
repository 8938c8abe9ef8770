#pragma once
// The effect that shows one weather type.

#include "OrvelEngine/OvPrerequisites.h"

#include <memory>

namespace OrvelEngine::environment {

/// One weather effect on its node: an Ogre particle system made from the particle template named after the effect.
/// Removed from the node and destroyed with this object, which must go before the node. Host thread only.
class WeatherEffect {
public:
    /// The effect `effectName` on the node, as the object `name` (unique in the scene manager). Null, with a log
    /// line, when there is no particle template of that name or Ogre cannot make it.
    static std::unique_ptr<WeatherEffect> create(Ogre::SceneManager& sceneManager, const String& effectName,
                                                 const String& name, Ogre::SceneNode& node);
    ~WeatherEffect();
    WeatherEffect(const WeatherEffect&) = delete;
    WeatherEffect& operator=(const WeatherEffect&) = delete;

    Ogre::ParticleSystem* particles() const { return m_particles; }

private:
    WeatherEffect(Ogre::SceneManager& sceneManager, Ogre::ParticleSystem& particles);

    Ogre::SceneManager& m_sceneManager;
    Ogre::ParticleSystem* m_particles;
};

} // namespace OrvelEngine::environment
