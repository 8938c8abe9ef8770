#include "OrvelEngine/shell/OvInputDevice.h"

#include "OrvelEngine/shell/OvInputEventListener.h"
#include "OvMouseReporter.h"

#include <OISInputManager.h>

#include <algorithm>

namespace OrvelEngine {

void OvInputDevice::InputManagerDeleter::operator()(OIS::InputManager* manager) const {
    OIS::InputManager::destroyInputSystem(manager);
}

OvInputDevice::OvInputDevice() : m_mouseReporter(std::make_unique<MouseReporter>()) {}

OvInputDevice::~OvInputDevice() = default;

bool OvInputDevice::initialize(WindowHandle window, bool /*background*/, bool /*exclusive*/, bool buffered) {
    // The X11 input layer ends the process on a window it cannot listen on.
    if (window == 0)
        return false;
    OIS::ParamList params;
    params.insert({"WINDOW", std::to_string(window)});
    // The X11 input layer's own switches. A grabbed or hidden pointer would keep other programs, and input sent
    // by them, away from the window; the cooperative levels of other systems have no meaning here.
    params.insert({"x11_mouse_grab", "false"});
    params.insert({"x11_keyboard_grab", "false"});
    params.insert({"x11_mouse_hide", "false"});

    m_inputManager.reset(OIS::InputManager::createInputSystem(params));
    if (!m_inputManager)
        return false;

    if (m_inputManager->getNumberOfDevices(OIS::OISKeyboard) > 0)
        m_keyboard = static_cast<OIS::Keyboard*>(m_inputManager->createInputObject(OIS::OISKeyboard, buffered));
    if (m_inputManager->getNumberOfDevices(OIS::OISMouse) > 0) {
        // Always buffered underneath: the reporter turns its events into polled-mouse reports.
        m_mouse = static_cast<OIS::Mouse*>(m_inputManager->createInputObject(OIS::OISMouse, /*bufferMode=*/true));
        m_mouseReporter->reset();
        m_mouse->setEventCallback(m_mouseReporter.get());
    }
    m_numJoySticks = std::min(m_inputManager->getNumberOfDevices(OIS::OISJoyStick), kMaxJoySticks);
    for (int i = 0; i < m_numJoySticks; ++i)
        m_joySticks[i] = static_cast<OIS::JoyStick*>(m_inputManager->createInputObject(OIS::OISJoyStick, buffered));
    return true;
}

void OvInputDevice::finalize() {
    if (m_inputManager) {
        if (m_mouse)
            m_inputManager->destroyInputObject(m_mouse);
        if (m_keyboard)
            m_inputManager->destroyInputObject(m_keyboard);
        for (int i = 0; i < m_numJoySticks; ++i)
            m_inputManager->destroyInputObject(m_joySticks[i]);
        m_inputManager.reset();
    }
    m_mouse = nullptr;
    m_keyboard = nullptr;
    m_joySticks.fill(nullptr);
    m_numJoySticks = 0;
    setEventListener(nullptr);
}

void OvInputDevice::capture(bool holdMouseButtons) {
    if (m_keyboard)
        m_keyboard->capture();
    if (m_mouse) {
        m_mouse->capture();
        m_mouseReporter->report(*m_mouse, holdMouseButtons);
    }
    for (int i = 0; i < m_numJoySticks; ++i)
        m_joySticks[i]->capture();
}

void OvInputDevice::setEventListener(OvInputEventListener* listener) {
    m_listener = listener;
    if (m_keyboard)
        m_keyboard->setEventCallback(listener);
    m_mouseReporter->setListener(listener);
    for (int i = 0; i < m_numJoySticks; ++i)
        m_joySticks[i]->setEventCallback(listener);
}

OIS::JoyStick* OvInputDevice::getJoyStick(int index) {
    if (index < 0 || index >= m_numJoySticks)
        return nullptr;
    return m_joySticks[index];
}

} // namespace OrvelEngine
