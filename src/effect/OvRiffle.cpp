/*
 * Shows ripples on the water around a scene node, with one effect for splashing and another for
 * standing still. SetSlpashing swaps the two, Update keeps the current one at the water's height,
 * and disabling removes both. The effects are held through handles, so one that has gone in the
 * meantime reads as null and is skipped or created anew.
 */
#include "OrvelEngine/effect/OvRiffle.h"

#include "OrvelEngine/effect/OvEffectExSystem.h"

#include <rk/effects/OrvelEffect.h>

#include <OgreStringConverter.h>

namespace OrvelEngine {

namespace {

/// How far above the water the ripples lie, world units.
constexpr double kAboveWater = 0.1;

} // namespace

void OvRiffle::Init(Ogre::SceneNode* node, unsigned int moveEffectId, unsigned int standEffectId) {
    m_node = node;
    m_moveEffectId = moveEffectId;
    m_standEffectId = standEffectId;
}

// Acts only on a change of state while enabled, so it can be called repeatedly without restarting
// an effect. The old effect is removed before the other is created.
void OvRiffle::SetSlpashing(bool splashing) {
    if (!m_enabled || splashing == m_splashing)
        return;
    m_splashing = splashing;
    if (splashing) {
        removeEffect(m_standEffect);
        if (!m_moveEffect.get())
            CreateMoveEffect(m_node, m_moveEffectId);
    } else {
        removeEffect(m_moveEffect);
        if (!m_standEffect.get())
            CreateStandEffect(m_node, m_standEffectId);
    }
}

void OvRiffle::SetEnable(bool enable) {
    if (enable == m_enabled)
        return;
    m_enabled = enable;
    if (!enable) {
        Destroy();
        m_splashing = false;
    }
}

void OvRiffle::Update(float waterHeight, Ogre::Vector3& scale) {
    if (!m_enabled)
        return;
    OrvelEffect::IEffect* effect = (m_splashing ? m_moveEffect : m_standEffect).get();
    if (!effect)
        return;
    OrvelEffect::IEffectNode* node = effect->GetEffectNode();
    Ogre::Vector3 position = node->GetPosition();
    // Only the height is replaced; x and z stay as the effect node has them.
    position.y = static_cast<float>(static_cast<double>(waterHeight) + kAboveWater);
    node->SetPosition(position);
    // The scale applies to the standing ripples alone.
    if (!m_splashing)
        node->SetScale(scale);
}

void OvRiffle::Destroy() {
    removeEffect(m_moveEffect);
    removeEffect(m_standEffect);
}

bool OvRiffle::CreateMoveEffect(Ogre::SceneNode* node, unsigned int id) {
    return createEffect(node, id, m_moveEffect);
}

bool OvRiffle::CreateStandEffect(Ogre::SceneNode* node, unsigned int id) {
    return createEffect(node, id, m_standEffect);
}

// An effect already held in `into` is not removed here, which is why SetSlpashing checks the
// handle first. False means no system, no description for the id, or a failed creation.
bool OvRiffle::createEffect(Ogre::SceneNode* node, unsigned int id, OvEffectHandle& into) {
    OvEffectExSystem* system = OvEffectExSystem::getSingletonPtr();
    const OvEffectDesc* desc = system ? system->GetDesc(id) : nullptr;
    if (!desc)
        return false;
    String baseName, extension;
    // Only the extension is cut off and any folder stays: "fx/Ripple.abc" becomes "fx/ripple".
    Ogre::StringUtil::splitBaseFilename(desc->File, baseName, extension);
    Ogre::StringUtil::toLowerCase(baseName);
    into = OvEffectHandle(system->Create(baseName, node, OrvelEffect::ET_CHARACTER, false, false, false, false, false));
    return !into.empty();
}

void OvRiffle::removeEffect(OvEffectHandle& effect) {
    if (OvEffectExSystem* system = OvEffectExSystem::getSingletonPtr())
        system->Remove(effect.get(), true);
    // The handle is cleared even when the system is already gone.
    effect.reset();
}

} // namespace OrvelEngine
