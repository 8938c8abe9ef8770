/*
 * Refers to an effect by its id and the effect system's generation instead of by pointer, so get()
 * gives null for id 0, without a system, or once the generation has changed.
 */
#include "OrvelEngine/effect/OvEffectHandle.h"

#include "OrvelEngine/effect/OvEffectExSystem.h"

namespace OrvelEngine {

OvEffectHandle::OvEffectHandle(OrvelEffect::IEffect* effect) {
    const OvEffectExSystem* system = OvEffectExSystem::getSingletonPtr();
    if (effect && system) {
        m_generation = system->GetGeneration();
        m_id = effect->GetId();
    }
}

OrvelEffect::IEffect* OvEffectHandle::get() const {
    const OvEffectExSystem* system = OvEffectExSystem::getSingletonPtr();
    if (m_id == 0 || !system || system->GetGeneration() != m_generation)
        return nullptr;
    return system->GetById(m_id);
}

} // namespace OrvelEngine
