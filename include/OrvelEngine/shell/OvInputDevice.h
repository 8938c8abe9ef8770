#pragma once
// The input device: keyboard, mouse and up to four joysticks opened on one window.

#include "OrvelEngine/OvPrerequisites.h"

#include <array>
#include <memory>

namespace OIS {
class InputManager;
class JoyStick;
class Keyboard;
class Mouse;
} // namespace OIS

namespace OrvelEngine {

class OvInputEventListener;

/// Opens the input system on a window and owns its devices; the host polls them once a frame with capture(),
/// which hands their events to one listener. Created and owned by the application. Host thread only.
///
/// The mouse reports like a polled device: each capture gives one moved event, then a pressed or released event
/// for each button whose state changed since the last capture that applied buttons.
class OV_EXPORT OvInputDevice {
public:
    static constexpr int kMaxJoySticks = 4;

    OvInputDevice();
    /// Releases nothing of the input system: the owner calls finalize() first.
    virtual ~OvInputDevice();
    OvInputDevice(const OvInputDevice&) = delete;
    OvInputDevice& operator=(const OvInputDevice&) = delete;

    /// Opens the keyboard (buffered when `buffered`), the mouse and up to four joysticks (buffered when
    /// `buffered`) on `window`. The pointer and keyboard are never grabbed or hidden, so `background` and
    /// `exclusive` change nothing on X11. False for window 0 or when no input system could be made; errors of the
    /// input layer propagate as OIS::Exception. Called once.
    bool initialize(WindowHandle window, bool background, bool exclusive, bool buffered);
    /// Releases the devices and the input system; harmless when there are none.
    void finalize();
    /// Polls every device once. While `holdMouseButtons` is true, the mouse still moves and scrolls, but button
    /// changes are neither applied to its state nor reported; a later capture with false reports them.
    /// The position is clamped to the mouse state's width and height.
    void capture(bool holdMouseButtons);
    /// Borrowed; null clears the callbacks of all devices.
    void setEventListener(OvInputEventListener* listener);

    /// Owned by the device; null before initialize, after finalize and for a device the system lacks.
    OIS::InputManager* getInputMgr() { return m_inputManager.get(); }
    OIS::Mouse* getMouse() { return m_mouse; }
    OIS::Keyboard* getKeyboard() { return m_keyboard; }
    OvInputEventListener* getListener() { return m_listener; }
    int getNumJoySticks() const { return m_numJoySticks; }
    /// Null for an index outside 0 to 3 or beyond the joysticks in use.
    OIS::JoyStick* getJoyStick(int index);

private:
    class MouseReporter;
    struct InputManagerDeleter {
        void operator()(OIS::InputManager* manager) const;
    };

    std::unique_ptr<OIS::InputManager, InputManagerDeleter> m_inputManager;
    OIS::Mouse* m_mouse = nullptr;
    OIS::Keyboard* m_keyboard = nullptr;
    std::array<OIS::JoyStick*, kMaxJoySticks> m_joySticks{};
    int m_numJoySticks = 0;
    OvInputEventListener* m_listener = nullptr;
    std::unique_ptr<MouseReporter> m_mouseReporter;
};

} // namespace OrvelEngine
