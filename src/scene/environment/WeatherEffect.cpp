/*
 * Creates a particle system from a named template, attaches it to a node and ties its lifetime to
 * the returned object.
 */
#include "WeatherEffect.h"

#include <OgreException.h>
#include <OgreParticleSystem.h>
#include <OgreParticleSystemManager.h>

namespace OrvelEngine::environment {

std::unique_ptr<WeatherEffect> WeatherEffect::create(Ogre::SceneManager& sceneManager, const String& effectName,
                                                     const String& name, Ogre::SceneNode& node) {
    if (!Ogre::ParticleSystemManager::getSingleton().getTemplate(effectName)) {
        Ogre::LogManager::getSingleton().logWarning("weather effect " + effectName + " has no particle template");
        return nullptr;
    }
    Ogre::ParticleSystem* particles = nullptr;
    // Ogre throws when, for instance, the object name is already taken; that becomes a log line
    // and a null result, with nothing attached to the node.
    try {
        particles = sceneManager.createParticleSystem(name, effectName);
    } catch (const Ogre::Exception& failure) {
        Ogre::LogManager::getSingleton().logWarning("weather effect " + effectName + ": " + failure.getDescription());
        return nullptr;
    }
    node.attachObject(particles);
    return std::unique_ptr<WeatherEffect>(new WeatherEffect(sceneManager, *particles));
}

WeatherEffect::WeatherEffect(Ogre::SceneManager& sceneManager, Ogre::ParticleSystem& particles)
    : m_sceneManager(sceneManager), m_particles(&particles) {}

WeatherEffect::~WeatherEffect() {
    // Detached first, so that the node keeps no pointer to the destroyed particle system. The
    // scene manager must still exist here.
    m_particles->detachFromParent();
    m_sceneManager.destroyParticleSystem(m_particles);
}

} // namespace OrvelEngine::environment
