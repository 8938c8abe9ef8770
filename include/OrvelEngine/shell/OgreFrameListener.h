#pragma once
// Hands Ogre's frame events and the render window's events to the render device's event handler.

#include "OrvelEngine/OvPrerequisites.h"

#include <OgreFrameListener.h>
#include <OgreWindowEventUtilities.h>

namespace OrvelEngine {

class OvRenderDevice;

/// Created by the render device for its render window and owned by it. Each frame start pumps the window events
/// first, since Ogre's loop does not. Host thread only.
class OV_EXPORT OgreFrameListener : public Ogre::FrameListener, public OgreBites::WindowEventListener {
public:
    OgreFrameListener(OvRenderDevice* device, Ogre::RenderWindow* window);

    /// False (ending the loop) once the render window is closed, without calling the handler.
    bool frameStarted(const Ogre::FrameEvent& evt) override;
    bool frameRenderingQueued(const Ogre::FrameEvent& evt) override;
    bool frameEnded(const Ogre::FrameEvent& evt) override;

    void windowMoved(Ogre::RenderWindow* window) override;
    /// Passes the window's new metrics: width, height, colour depth, left, top.
    void windowResized(Ogre::RenderWindow* window) override;
    void windowClosed(Ogre::RenderWindow* window) override;
    void windowFocusChange(Ogre::RenderWindow* window) override;

private:
    OvRenderDevice* m_device;
    Ogre::RenderWindow* m_window;
};

} // namespace OrvelEngine
