#pragma once
// Makes a buffered mouse of the input layer report like a polled one, with button changes that can be held back.

#include "OrvelEngine/shell/OvInputDevice.h"

#include <OISMouse.h>

namespace OrvelEngine {

/// The mouse's own callback. During a capture it only records which buttons the input layer saw go down or up;
/// report() then applies them to the mouse state (unless held back) and tells the device's listener.
class OvInputDevice::MouseReporter : public OIS::MouseListener {
public:
    void setListener(OIS::MouseListener* listener) { m_listener = listener; }
    void reset() { m_seenButtons = m_appliedButtons = m_flippedButtons = 0; }

    /// Once after each capture of `mouse`.
    void report(OIS::Mouse& mouse, bool holdButtons);

    bool mouseMoved(const OIS::MouseEvent&) override { return true; }
    bool mousePressed(const OIS::MouseEvent&, OIS::MouseButtonID id) override;
    bool mouseReleased(const OIS::MouseEvent&, OIS::MouseButtonID id) override;

private:
    OIS::MouseListener* m_listener = nullptr;
    /// Button bits as the input layer last saw them, and as last applied to the state and reported.
    int m_seenButtons = 0;
    int m_appliedButtons = 0;
    /// Buttons that went down or up during the current capture, so that a click between two captures is not lost.
    int m_flippedButtons = 0;
};

} // namespace OrvelEngine
