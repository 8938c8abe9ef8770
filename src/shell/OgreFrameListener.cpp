/*
 * Passes Ogre's frame and window callbacks on to the event handler of the render device. Each
 * callback asks the device for the handler anew, so a handler that is set or removed takes effect
 * at the next callback; with none set, frames go on and window events are dropped. The frame
 * callbacks hand back the handler's own answer, and false ends Ogre's render loop.
 */
#include "OrvelEngine/shell/OgreFrameListener.h"

#include "OrvelEngine/shell/OvRenderDevice.h"

#include <OgreRenderWindow.h>

namespace OrvelEngine {

OgreFrameListener::OgreFrameListener(OvRenderDevice* device, Ogre::RenderWindow* window)
    : m_device(device), m_window(window) {}

bool OgreFrameListener::frameStarted(const Ogre::FrameEvent& evt) {
    // Ogre's loop reads no window events of its own.
    OgreBites::WindowEventUtilities::messagePump();
    // The pump has to run first, since it is what notices a close. A closed window then ends the
    // loop without the handler seeing this frame start.
    if (m_window->isClosed())
        return false;
    OvRenderDevice::EventHandler* handler = m_device->getEventHandler();
    return handler ? handler->onFrameStarted(evt.timeSinceLastFrame) : true;
}

bool OgreFrameListener::frameRenderingQueued(const Ogre::FrameEvent& evt) {
    OvRenderDevice::EventHandler* handler = m_device->getEventHandler();
    return handler ? handler->onFrameRenderingQueued(evt.timeSinceLastFrame) : true;
}

bool OgreFrameListener::frameEnded(const Ogre::FrameEvent& evt) {
    OvRenderDevice::EventHandler* handler = m_device->getEventHandler();
    return handler ? handler->onFrameEnded(evt.timeSinceLastFrame) : true;
}

void OgreFrameListener::windowMoved(Ogre::RenderWindow*) {
    if (OvRenderDevice::EventHandler* handler = m_device->getEventHandler())
        handler->onWindowMoved();
}

void OgreFrameListener::windowResized(Ogre::RenderWindow* window) {
    unsigned int width = 0, height = 0, colourDepth = 0;
    int left = 0, top = 0;
    // The callback carries no sizes, so they are read from the window itself.
    window->getMetrics(width, height, colourDepth, left, top);
    if (OvRenderDevice::EventHandler* handler = m_device->getEventHandler())
        handler->onWindowResized(width, height, colourDepth, left, top);
}

void OgreFrameListener::windowClosed(Ogre::RenderWindow*) {
    if (OvRenderDevice::EventHandler* handler = m_device->getEventHandler())
        handler->onWindowClosed();
}

void OgreFrameListener::windowFocusChange(Ogre::RenderWindow*) {
    if (OvRenderDevice::EventHandler* handler = m_device->getEventHandler())
        handler->onWindowFocusChange();
}

} // namespace OrvelEngine
