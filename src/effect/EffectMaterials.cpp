/*
 * Passes requests on to the effect library while its manager exists, and otherwise returns a
 * material with just its name or does nothing.
 */
#include "EffectMaterials.h"

#include "OrvelEngine/effect/OvEffectExSystem.h"

namespace OrvelEngine {

namespace {

// Looked up on each call, because the manager is null until Initial succeeds and again after
// Release.
OrvelEffect::IEffectManager* effectLibrary() {
    const OvEffectExSystem* system = OvEffectExSystem::getSingletonPtr();
    return system ? system->GetEffectManager() : nullptr;
}

} // namespace

SMaterial effectScriptMaterial(const String& name) {
    if (OrvelEffect::IEffectManager* library = effectLibrary())
        return library->GetScriptLoader()->GetMaterial(name);
    SMaterial material;
    material.materialName = name;
    return material;
}

void addEffectTexture(const String& name, CTexture* texture) {
    if (OrvelEffect::IEffectManager* library = effectLibrary())
        library->addEffectTexture(name, texture);
}

} // namespace OrvelEngine
