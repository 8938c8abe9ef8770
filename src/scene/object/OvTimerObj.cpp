/*
 * Fires an event at random intervals drawn between a minimum and a maximum time. update adds up
 * the elapsed time, triggers the event when the drawn time is passed, then draws the next one. The
 * event also gets the node's transform before each of its own updates. The timer owns the event.
 */
#include "OrvelEngine/scene/object/OvTimerObj.h"

#include "OwnedNode.h"

#include <OgreMath.h>
#include <OgreSceneNode.h>

namespace OrvelEngine {

OvTimerObj::OvTimerObj(OvScene* scene, Ogre::SceneNode* node, const String& name, const String& /*unused*/)
    : OvSceneObj(scene, node, name) {}

OvTimerObj::~OvTimerObj() {
    // The event goes first, while the scene node still exists.
    m_event.reset();
    destroyOwnedNode(*this);
}

void OvTimerObj::updateWorldBoundingBox() {
    if (m_event)
        tellTransform();
}

void OvTimerObj::refresh() {
    if (m_event)
        m_event->refresh();
}

void OvTimerObj::setTriggerTime(float minSeconds, float maxSeconds) {
    m_minTime = minSeconds;
    m_maxTime = maxSeconds;
    m_elapsed = 0.0f;
    drawTriggerTime();
}

void OvTimerObj::getTriggerTime(float& minSeconds, float& maxSeconds) const {
    minSeconds = m_minTime;
    maxSeconds = m_maxTime;
}

void OvTimerObj::setTimerEvent(OvTimerEvent* event) {
    // Resetting to the pointer already held would delete the event and keep a dangling pointer, so
    // the same event only restarts the countdown.
    if (event != m_event.get())
        m_event.reset(event);
    m_elapsed = 0.0f;
    drawTriggerTime();
}

void OvTimerObj::update(float timeStep) {
    // A range of zero to zero switches the timer off, and the event's own update with it.
    if (m_minTime == 0.0f && m_maxTime == 0.0f)
        return;
    m_elapsed += timeStep;
    // The comparison is strict and the surplus is dropped: with a drawn time of 3 and steps of 1,
    // it fires on the fourth step, and counting restarts from 0.
    if (m_elapsed > m_triggerTime) {
        invokeEvent();
        drawTriggerTime();
        m_elapsed = 0.0f;
    }
    if (m_event) {
        tellTransform();
        m_event->update(timeStep);
    }
}

void OvTimerObj::invokeEvent() {
    if (m_event)
        m_event->onTrigger();
}

void OvTimerObj::_onFlagUpdated(unsigned long /*changedBits*/) {
    showBoundingBoxByFlag();
}

void OvTimerObj::drawTriggerTime() {
    m_triggerTime = Ogre::Math::RangeRandom(m_minTime, m_maxTime);
}

// Callers must have checked m_event, as only the node is tested here.
void OvTimerObj::tellTransform() {
    Ogre::SceneNode* node = getSceneNode();
    if (!node)
        return;
    m_event->setPosition(node->_getDerivedPosition());
    m_event->setScale(node->_getDerivedScale());
    m_event->setOrientation(node->_getDerivedOrientation());
}

} // namespace OrvelEngine
