#pragma once
// The receiver of keyboard, mouse and joystick events.

#include "OrvelEngine/OvPrerequisites.h"

#include <OISJoyStick.h>
#include <OISKeyboard.h>
#include <OISMouse.h>

namespace OrvelEngine {

/// Receives the input device's events during OvInputDevice::capture, on the host thread. Every handler returns
/// true and does nothing until overridden; the results are not looked at.
class OV_EXPORT OvInputEventListener : public OIS::KeyListener,
                                       public OIS::MouseListener,
                                       public OIS::JoyStickListener {
public:
    bool keyPressed(const OIS::KeyEvent&) override { return true; }
    bool keyReleased(const OIS::KeyEvent&) override { return true; }

    bool mouseMoved(const OIS::MouseEvent&) override { return true; }
    bool mousePressed(const OIS::MouseEvent&, OIS::MouseButtonID) override { return true; }
    bool mouseReleased(const OIS::MouseEvent&, OIS::MouseButtonID) override { return true; }

    bool buttonPressed(const OIS::JoyStickEvent&, int) override { return true; }
    bool buttonReleased(const OIS::JoyStickEvent&, int) override { return true; }
    bool axisMoved(const OIS::JoyStickEvent&, int) override { return true; }
    bool sliderMoved(const OIS::JoyStickEvent&, int) override { return true; }
    bool povMoved(const OIS::JoyStickEvent&, int) override { return true; }
};

} // namespace OrvelEngine
