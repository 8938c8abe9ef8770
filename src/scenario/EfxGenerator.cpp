/*
 * Spawns character effects when the play time reaches their actions and removes them again.
 * addEfxAction lists the actions, updateActionTrack sweeps them against a mark that remembers
 * progress, and generateEfx creates each effect and notes its id. reset and the destructor delete
 * whatever was created.
 */
#include "OrvelEngine/scenario/EfxGenerator.h"

#include "OrvelEngine/effect/OvCharacterEffect.h"
#include "OrvelEngine/effect/OvEffectExSystem.h"

#include "TrackBounds.h"

#include <rk/effects/OrvelEffect.h>

namespace OrvelEngine {

EfxGenerator::~EfxGenerator() {
    deleteAllCharEffect();
}

void EfxGenerator::reset() {
    m_actions.clear();
    m_mark.reset();
    deleteAllCharEffect();
}

void EfxGenerator::addEfxAction(unsigned int frame, unsigned int efxId, const Ogre::Vector3& position,
                                const Ogre::Quaternion& orientation, float scale) {
    // One value out of range drops the whole action without notice.
    if (trackbounds::isPosition(position) && data::isRotation(orientation) && trackbounds::isScaleOrZero(scale))
        m_actions.append({frame, efxId, position, orientation, scale});
}

void EfxGenerator::updateTimePosition(float, float time, bool) {
    updateActionTrack(time);
}

void EfxGenerator::updateActionTrack(float time) {
    sweepEvents(m_actions, m_mark, time, [this](const EfxAction& action) {
        generateEfx(action.efxId, action.position, action.orientation, action.scale);
    });
}

void EfxGenerator::generateEfx(unsigned int efxId, const Ogre::Vector3& position, const Ogre::Quaternion& orientation,
                               float scale) {
    OvEffectExSystem* effects = OvEffectExSystem::getSingletonPtr();
    if (!effects)
        return;
    OvCharacterEffect* effect =
        effects->CreateCharacterEffect(efxId, position, position, false, nullptr, nullptr, false, 0.0f, nullptr, false);
    if (!effect)
        return;
    // Without a live effect object the scale and orientation are skipped, but the id is still
    // recorded below so that the effect gets removed later.
    if (OrvelEffect::IEffect* live = effect->GetEffectObject()) {
        OrvelEffect::IEffectNode* node = live->GetEffectNode();
        node->SetScale(Ogre::Vector3(scale));
        node->SetOrientation(orientation);
    }
    // The id is kept rather than the pointer, because the system may free the effect before
    // deleteAllCharEffect looks for it.
    m_created.push_back(effect->GetId());
}

void EfxGenerator::deleteAllCharEffect() {
    if (OvEffectExSystem* effects = OvEffectExSystem::getSingletonPtr()) {
        for (const unsigned int id : m_created) {
            // An effect that has played out is gone from the system already and is left alone.
            if (id != 0 && effects->GetCharacterEffect(id))
                effects->Remove(id, true);
        }
    }
    // Also forgets the ids when the effect system no longer exists.
    m_created.clear();
}

} // namespace OrvelEngine
