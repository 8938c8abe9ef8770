/*
 * Places one scene effect of a cut-scene by writing to its library node. reset puts the node at
 * the start placement and empties the tracks, and updateTimePosition passes on what placementAt
 * yields for the play time. Both look the node up afresh on each call, since the effect may have
 * gone since the last one.
 */
#include "OrvelEngine/scenario/PlacementController.h"

#include "OrvelEngine/scene/object/OvSceneEffectExObj.h"

#include <rk/effects/OrvelEffect.h>

#include <cmath>

namespace OrvelEngine {
namespace {

/// The node of the object's effect while the library keeps it; null once the effect is gone.
OrvelEffect::IEffectNode* effectNode(const OvSceneEffectExObj* object) {
    OrvelEffect::IEffect* effect = object ? object->GetEffectObj() : nullptr;
    return effect ? effect->GetEffectNode() : nullptr;
}

} // namespace

void EfxController::initializeEfx(const Ogre::Vector3& position, const Ogre::Quaternion& orientation, float scale) {
    setStart(position, orientation, scale);
}

void EfxController::getInitializeEfxData(Ogre::Vector3& position, Ogre::Quaternion& orientation, float) const {
    position = m_startPosition;
    orientation = m_startOrientation;
}

void EfxController::reset() {
    if (OrvelEffect::IEffectNode* node = effectNode(m_effect)) {
        node->SetOrientation(m_startOrientation);
        node->SetPosition(m_startPosition);
        node->SetScale(Ogre::Vector3(m_startScale));
    }
    // Runs even when the node is gone, so old states never outlive a reset.
    clearStates();
}

void EfxController::updateTimePosition(float, float time, bool) {
    OrvelEffect::IEffectNode* node = effectNode(m_effect);
    if (!node || !std::isfinite(time))
        return;
    const Placement placement = placementAt(time);
    node->SetVisible(placement.visible);
    // Each part is checked on its own: an invalid position leaves the node where it was while
    // scale and orientation still follow.
    if (placement.positionValid)
        node->SetPosition(placement.position);
    if (placement.scaleValid)
        node->SetScale(Ogre::Vector3(placement.scale));
    if (placement.orientationValid)
        node->SetOrientation(placement.orientation);
}

} // namespace OrvelEngine
