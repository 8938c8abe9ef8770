#include "OvMouseReporter.h"

namespace OrvelEngine {

namespace {
constexpr int kButtonCount = OIS::MB_Button7 + 1;
}

bool OvInputDevice::MouseReporter::mousePressed(const OIS::MouseEvent&, OIS::MouseButtonID id) {
    m_seenButtons |= 1 << id;
    m_flippedButtons |= 1 << id;
    return true;
}

bool OvInputDevice::MouseReporter::mouseReleased(const OIS::MouseEvent&, OIS::MouseButtonID id) {
    m_seenButtons &= ~(1 << id);
    m_flippedButtons |= 1 << id;
    return true;
}

void OvInputDevice::MouseReporter::report(OIS::Mouse& mouse, bool holdButtons) {
    const int previous = m_appliedButtons;
    // A button that went down and up again within one capture is reported as both.
    const int changed = holdButtons ? 0 : (m_seenButtons ^ previous) | m_flippedButtons;
    if (!holdButtons)
        m_appliedButtons = m_seenButtons;
    m_flippedButtons = 0;
    // The input layer has already written what it saw; the state shows only what was applied. The state is the
    // mouse's own member, exposed read-only.
    OIS::MouseState& state = const_cast<OIS::MouseState&>(mouse.getMouseState());
    state.buttons = m_appliedButtons;
    if (!m_listener)
        return;
    const OIS::MouseEvent event(&mouse, state);
    m_listener->mouseMoved(event);
    for (int button = 0; button < kButtonCount; ++button) {
        const int bit = 1 << button;
        if (!(changed & bit))
            continue;
        const auto id = static_cast<OIS::MouseButtonID>(button);
        const bool wasDown = previous & bit, isDown = m_appliedButtons & bit;
        if (wasDown == isDown) {
            // Flipped twice: first away from the old state, then back.
            if (wasDown) {
                m_listener->mouseReleased(event, id);
                m_listener->mousePressed(event, id);
            } else {
                m_listener->mousePressed(event, id);
                m_listener->mouseReleased(event, id);
            }
        } else if (isDown) {
            m_listener->mousePressed(event, id);
        } else {
            m_listener->mouseReleased(event, id);
        }
    }
}

} // namespace OrvelEngine
