/*
 * Owns the render, input and audio devices and the Ogre plugin, and takes them through start-up,
 * the render loop and shutdown. The start-up steps run in a fixed order because later ones build
 * on earlier ones: resource locations need the Ogre root that the render device's constructor
 * made, and input takes its mouse area, and if need be its window, from the render window. The
 * object is also the render device's event handler and the input device's listener, so frame,
 * window and input events come back to it.
 */
#include "OrvelEngine/shell/OvApplication.h"

#include "OrvelEngine/effect/OvEffectExSystem.h"
#include "OrvelEngine/shell/OvInputDevice.h"
#include "OrvelEngine/shell/OvUtil.h"

#include <OISMouse.h>
#include <rk/audio/OvAudioDevice.h>
#include <rk/terrain/OvOgrePlugin.h>

namespace OrvelEngine {

namespace {
const char* const kPluginList = "plugins.cfg";

void clampMouseTo(OvInputDevice* input, int width, int height) {
    // A resize can arrive while the input device has no mouse yet; there is then nothing to clamp.
    if (!input || !input->getMouse())
        return;
    // The state's area is mutable: it is the input layer's clamping area, not a reading.
    const OIS::MouseState& state = input->getMouse()->getMouseState();
    state.width = width;
    state.height = height;
}
} // namespace

OvApplication::OvApplication()
    : m_renderDevice(std::make_unique<OvRenderDevice>(kPluginList)),
      m_ogrePlugin(std::make_unique<Ogre::OvOgrePlugin>()), m_inputDevice(std::make_unique<OvInputDevice>()),
      m_audioDevice(std::make_unique<OvAudioDevice>()) {}

// The parts are all shut down before the first one is destroyed, so the plugin is uninstalled
// while the render device still holds the Ogre root. The explicit resets fix the order of
// destruction, whatever order the members are declared in.
OvApplication::~OvApplication() {
    finalizeSingletons();
    m_audioDevice->finalize();
    m_renderDevice->finalize();
    m_inputDevice->finalize();
    m_ogrePlugin->uninstall();
    m_audioDevice.reset();
    m_renderDevice.reset();
    m_inputDevice.reset();
    m_ogrePlugin.reset();
}

// Stops at the first step that reports failure and leaves the earlier ones up; the destructor
// takes those down. The mode is updated in place with what the render system reports back.
bool OvApplication::initialize(OvRenderDevice::DisplayMode& mode, const String& title, const String& resourceFile,
                               WindowHandle renderWindow, WindowHandle inputWindow, AppConfig& config) {
    initializeSingletons(m_renderDevice.get(), m_audioDevice.get());
    if (!resourceFile.empty())
        setupResources(resourceFile);
    else
        onInitializeResourceLocation();
    if (!initializeRenderDevice(mode, title, renderWindow, config.renderFlag, config.useNVPerfHUD))
        return false;
    if (!initializeInputDevice(inputWindow, config.mouseBackground, config.mouseExclusive, config.bufferedInput))
        return false;
    if (!initializeAudioDevice(config.audioParam, config.audioFlag))
        return false;
    if (!initializeOgrePlugin())
        return false;
    return onInitialized();
}

bool OvApplication::initializeRenderDevice(OvRenderDevice::DisplayMode& mode, const String& title, WindowHandle window,
                                           bool renderFlag, bool useNVPerfHUD) {
    if (!m_renderDevice->initialize(mode, title, window, renderFlag, useNVPerfHUD))
        return false;
    m_renderDevice->setEventHandler(this);
    // Without the effect library the engine runs on without effects.
    if (OvEffectExSystem* effects = getEffectSystem())
        effects->Initial();
    return true;
}

bool OvApplication::initializeInputDevice(WindowHandle window, bool background, bool exclusive, bool buffered) {
    try {
        if (window == 0)
            window = m_renderDevice->getWindowHandle();
        m_inputDevice->initialize(window, background, exclusive, buffered);
        // This has to follow initialize(): the listener is attached to the keyboard and joysticks
        // that exist at this moment.
        m_inputDevice->setEventListener(this);
        int width = 0, height = 0, left = 0, top = 0;
        m_renderDevice->getWindowSize(width, height, left, top);
        clampMouseTo(m_inputDevice.get(), width, height);
    } catch (...) {
        // The input layer reports its failures as exceptions of any kind.
        return false;
    }
    return true;
}

bool OvApplication::initializeAudioDevice(int param, bool flag) {
    m_audioDevice->initialize(param, flag);
    return true;
}

bool OvApplication::initializeOgrePlugin() {
    m_ogrePlugin->install();
    return true;
}

void OvApplication::setupResources(const String& resourceFile) {
    OvUtil_SetupResources(resourceFile);
}

// Blocks until the render device is told to quit or a frame callback returns false.
void OvApplication::run() {
    m_renderDevice->run();
}

void OvApplication::onWindowResized(unsigned int width, unsigned int height, unsigned int, int, int) {
    clampMouseTo(m_inputDevice.get(), static_cast<int>(width), static_cast<int>(height));
}

} // namespace OrvelEngine
