/*
 * Moves the scene group of a stage prop along its placement tracks. updateTimePosition asks the
 * shared placement code for the state at a time and applies it to the group and its scene node,
 * while reset returns the node to the start placement and drops the tracks.
 */
#include "OrvelEngine/scenario/PlacementController.h"

#include "OrvelEngine/scene/group/OvGroup.h"

#include <OgreSceneNode.h>

#include <cmath>

namespace OrvelEngine {

void StagePropController::initializeStageProp(const Ogre::Vector3& position, const Ogre::Quaternion& orientation,
                                              float scale) {
    // If one of the three values is out of bounds, the whole call is ignored and the earlier start
    // stays.
    setStart(position, orientation, scale);
}

void StagePropController::getInitializeStagePropData(Ogre::Vector3& position, Ogre::Quaternion& orientation,
                                                     float) const {
    position = m_startPosition;
    orientation = m_startOrientation;
}

void StagePropController::reset() {
    // Without a group or a node the placing is skipped, but the states below are still cleared.
    if (Ogre::SceneNode* node = m_group ? m_group->getSceneNode() : nullptr) {
        node->setPosition(m_startPosition);
        node->setScale(Ogre::Vector3(m_startScale));
        node->resetOrientation();
        node->setOrientation(m_startOrientation);
    }
    clearStates();
}

void StagePropController::updateTimePosition(float, float time, bool) {
    if (!m_group || !std::isfinite(time))
        return;
    const Placement placement = placementAt(time);
    // The group is told only when the visibility differs, so an unchanged frame makes no call.
    // This happens before the node is looked up, so a group without a node can still be shown or
    // hidden.
    if (placement.visible != m_group->isVisible())
        m_group->setVisible(placement.visible);
    if (Ogre::SceneNode* node = m_group->getSceneNode()) {
        // Each part is applied on its own flag: if only the orientation is invalid, the prop still
        // moves and scales and keeps its last rotation.
        if (placement.positionValid)
            node->setPosition(placement.position);
        if (placement.scaleValid)
            node->setScale(Ogre::Vector3(placement.scale));
        if (placement.orientationValid)
            node->setOrientation(placement.orientation);
    }
}

} // namespace OrvelEngine
