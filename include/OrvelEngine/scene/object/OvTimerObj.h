#pragma once
// A timer that fires a host callback again and again after random delays.

#include "OrvelEngine/scene/OvSceneObj.h"

#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <memory>

namespace OrvelEngine {

/// The host's side of a timer: told when it fires, each update's time step and the timer node's world transform.
/// Implemented by the host; given to OvTimerObj::setTimerEvent, which then owns it. Host thread only.
class OV_EXPORT OvTimerEvent {
public:
    OvTimerEvent() = default;
    virtual ~OvTimerEvent() = default;
    OvTimerEvent(const OvTimerEvent&) = delete;
    OvTimerEvent& operator=(const OvTimerEvent&) = delete;

    /// The timer node's world position, scale and orientation, in this order, at each update.
    virtual void setPosition(const Ogre::Vector3& position) = 0;
    virtual void setScale(const Ogre::Vector3& scale) = 0;
    virtual void setOrientation(const Ogre::Quaternion& orientation) = 0;
    /// For the host's own use: the engine never calls it.
    virtual void setVisible(bool visible) = 0;
    /// The timer's delay has run out.
    virtual void onTrigger() = 0;
    /// The time step of the timer's update, in seconds; after the transform and any firing.
    virtual void update(float timeStep) = 0;
    /// Called by OvTimerObj::refresh; does nothing unless replaced.
    virtual void refresh() {}
    /// Empty unless replaced.
    virtual String getResourceName() { return String(); }
};

/// Fires its event after a random delay between a minimum and a maximum (seconds), then draws the next delay, again
/// and again while the host calls `update` each frame. A range of 0 to 0 stops it. Kind SceneObjType::Timer.
/// Created by OvScene::createTimerObj on a child node of the root node, which the destructor destroys. Host thread
/// only.
class OV_EXPORT OvTimerObj : public OvSceneObj {
public:
    /// `unused` is the factory's second text; it is not read.
    OvTimerObj(OvScene* scene, Ogre::SceneNode* node, const String& name, const String& unused);
    /// Deletes the event, then destroys the scene node.
    ~OvTimerObj() override;

    int getObjType() const override { return SceneObjType::Timer; }
    /// With an event: tells it the node's world position, scale and orientation.
    void updateWorldBoundingBox() override;
    /// With an event: its `refresh`.
    void refresh() override;

    /// Restarts the count and draws a delay in the new range (seconds).
    void setTriggerTime(float minSeconds, float maxSeconds);
    void getTriggerTime(float& minSeconds, float& maxSeconds) const;
    /// Takes ownership; deletes the event held before (not when it is the same one). Restarts the count and draws a
    /// new delay. Null leaves the timer without event.
    void setTimerEvent(OvTimerEvent* event);
    /// Borrowed; null when there is none.
    OvTimerEvent* getTimerEvent() { return m_event.get(); }

    /// Counts the time step (seconds); once the count passes the delay, fires the event, draws the next delay and
    /// counts from 0. Then the event hears the node's world transform and the time step. Nothing at all while both
    /// limits are 0.
    void update(float timeStep);

protected:
    /// The event's onTrigger, when there is an event.
    void invokeEvent();
    void _onFlagUpdated(unsigned long changedBits) override;

private:
    void drawTriggerTime();
    void tellTransform();

    float m_elapsed = 0.0f;
    float m_minTime = 0.0f;
    float m_maxTime = 0.0f;
    float m_triggerTime = 0.0f;
    std::unique_ptr<OvTimerEvent> m_event;
};

} // namespace OrvelEngine
