/*
 * Wraps Ogre's root, render window and main viewport, and connects them to the application's event
 * handler. The constructor creates the log and the root and picks a render system; initialize()
 * then opens the window and registers the listeners, and run() stays in Ogre's loop until it is
 * ended. finalize() undoes the registrations and needs the root alive, so it comes before the root
 * is destroyed. Window calls made before initialize() do nothing or report zeros.
 */
#include "OrvelEngine/shell/OvRenderDevice.h"

#include "OrvelEngine/shell/OgreFrameListener.h"
#include "OrvelEngine/shell/OgreRenderSystemListener.h"

#include <OgreException.h>
#include <OgreLogManager.h>
#include <OgreRenderSystem.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreViewport.h>

#include <filesystem>

template <>
OrvelEngine::OvRenderDevice* Ogre::Singleton<OrvelEngine::OvRenderDevice>::msSingleton = nullptr;

namespace OrvelEngine {

namespace {
// Ogre writes no log at all when the log's folder is missing.
const char* const kLogFolder = "log";
const char* const kLogFile = "log/engine.log";
const Ogre::ColourValue kBackground(0.5f, 0.5f, 0.5f, 1.0f);
} // namespace

OvRenderDevice::DisplayMode::DisplayMode(int width_, int height_, int colourDepth_, bool fullScreen_, int refreshRate_,
                                         int antiAliasLevel_)
    : width(width_), height(height_), colourDepth(colourDepth_), fullScreen(fullScreen_),
      antiAliasLevel(antiAliasLevel_), refreshRate(refreshRate_) {}

OvRenderDevice::OvRenderDevice(const String& pluginFileName) {
    // The overload with an error code does not throw, so a folder that cannot be made does not
    // stop start-up.
    std::error_code ignored;
    std::filesystem::create_directories(kLogFolder, ignored);
    // Created ahead of the root, which makes a log manager of its own if it finds none. One that
    // already exists is used and stays with its owner.
    if (!Ogre::LogManager::getSingletonPtr()) {
        m_logManager = std::make_unique<Ogre::LogManager>();
        m_logManager->createLog(kLogFile, /*defaultLog=*/true, /*debuggerOutput=*/false);
    }
    m_root = std::make_unique<Ogre::Root>(pluginFileName, "", kLogFile);
    // A new root has no active render system even when it loaded one.
    const Ogre::RenderSystemList& renderers = m_root->getAvailableRenderers();
    // The first render system that the plugins registered is taken. With none, the root has no
    // active one and initialize() returns false.
    if (!renderers.empty())
        m_root->setRenderSystem(renderers.front());
}

OvRenderDevice& OvRenderDevice::getSingleton() {
    return *msSingleton;
}

OvRenderDevice* OvRenderDevice::getSingletonPtr() {
    return msSingleton;
}

OvRenderDevice::~OvRenderDevice() {
    // Does nothing if the owner has called finalize() already. The log manager goes last because
    // the root still logs while it is being destroyed.
    finalize();
    m_root.reset();
    m_logManager.reset();
}

bool OvRenderDevice::initialize(DisplayMode& mode, const String& title, WindowHandle window, bool /*renderFlag*/,
                                bool useNVPerfHUD) {
    Ogre::RenderSystem* renderSystem = m_root->getRenderSystem();
    if (!renderSystem)
        return false;

    // The mode goes through the render system and back: its options are set, then read again into
    // both the mode and the window parameters. The caller's mode therefore ends up with the values
    // in force, such as a sample count rounded down to one on offer.
    applyDisplayMode(*renderSystem, mode);
    Ogre::NameValuePairList params;
    readDisplayMode(renderSystem->getConfigOptions(), mode, params);

    m_root->setRenderSystem(renderSystem);
    // Ogre is told not to make a window itself, because the one below needs the handle and
    // parameters gathered here.
    m_root->initialise(/*autoCreateWindow=*/false, title);

    if (window != 0) {
        const String handle = std::to_string(window);
        params["externalWindowHandle"] = handle;
        // Only a child window gives the input layer a window id it can listen on; it takes precedence.
        params["parentWindowHandle"] = handle;
        if (useNVPerfHUD)
            params["useNVPerfHUD"] = "Yes";
    }
    m_renderWindow = m_root->createRenderWindow(title, mode.width, mode.height, /*fullScreen=*/false, &params);

    m_frameListener = std::make_unique<OgreFrameListener>(this, m_renderWindow);
    // Ogre and the window utilities keep only a pointer to the listener. The device owns it, and
    // finalize() has to unregister it before letting it go.
    m_root->addFrameListener(m_frameListener.get());
    OgreBites::WindowEventUtilities::_addRenderWindow(m_renderWindow);
    OgreBites::WindowEventUtilities::addWindowEventListener(m_renderWindow, m_frameListener.get());

    // The viewport covers the whole window, as its sizes are fractions, and starts without a
    // camera.
    m_viewport = m_renderWindow->addViewport(nullptr, 0, 0.0f, 0.0f, 1.0f, 1.0f);
    m_viewport->setBackgroundColour(kBackground);
    renderSystem->_setViewport(m_viewport);

    m_renderSystemListener = std::make_unique<OgreRenderSystemListener>(this);
    renderSystem->addListener(m_renderSystemListener.get());
    return true;
}

// May be called repeatedly: each listener is reset once it is unregistered, so a second call finds
// nothing to do. It also copes with an initialize() that never got as far as making them.
void OvRenderDevice::finalize() {
    if (m_frameListener) {
        OgreBites::WindowEventUtilities::removeWindowEventListener(m_renderWindow, m_frameListener.get());
        OgreBites::WindowEventUtilities::_removeRenderWindow(m_renderWindow);
        m_root->removeFrameListener(m_frameListener.get());
        m_frameListener.reset();
    }
    if (m_renderSystemListener) {
        if (Ogre::RenderSystem* renderSystem = m_root->getRenderSystem())
            renderSystem->removeListener(m_renderSystemListener.get());
        m_renderSystemListener.reset();
    }
}

// Returns after quit() or once a frame callback has answered false.
void OvRenderDevice::run() {
    m_root->startRendering();
}

// Only queues the end, so it can be called from within a frame callback; run() returns later.
void OvRenderDevice::quit() {
    m_root->queueEndRendering();
}

// Returns 0 when there is no window or when Ogre throws because the window has no such attribute.
WindowHandle OvRenderDevice::getWindowHandle() {
    if (!m_renderWindow)
        return 0;
    WindowHandle handle = 0;
    try {
        m_renderWindow->getCustomAttribute("WINDOW", &handle);
    } catch (const Ogre::Exception&) {
        return 0;
    }
    return handle;
}

void OvRenderDevice::getWindowSize(int& width, int& height, int& left, int& top) {
    width = height = left = top = 0;
    if (!m_renderWindow)
        return;
    // Ogre reports unsigned sizes, so they go through temporaries, while the position is written
    // straight to the caller's variables.
    unsigned int w = 0, h = 0, colourDepth = 0;
    m_renderWindow->getMetrics(w, h, colourDepth, left, top);
    width = static_cast<int>(w);
    height = static_cast<int>(h);
}

void OvRenderDevice::resetWindowSize(int width, int height) {
    if (!m_renderWindow)
        return;
    // What counts is the size the window really took, not the one requested: asking for 800 by 600
    // on a window of that size sends no event.
    const unsigned int oldWidth = m_renderWindow->getWidth(), oldHeight = m_renderWindow->getHeight();
    m_renderWindow->resize(width, height);
    // The window takes its new size at once, so the window system's later notice finds nothing changed and the
    // window-event utilities stay silent: tell the listener here.
    const bool changed = m_renderWindow->getWidth() != oldWidth || m_renderWindow->getHeight() != oldHeight;
    if (changed && m_frameListener)
        m_frameListener->windowResized(m_renderWindow);
}

void OvRenderDevice::switchFullScreen(bool fullScreen, int width, int height) {
    if (m_renderWindow)
        m_renderWindow->setFullscreen(fullScreen, width, height);
}

// Goes through a singleton that the Ogre root creates, so it works from construction on, before
// initialize().
void OvRenderDevice::addResourceLocation(const String& name, const String& type, bool recursive) {
    Ogre::ResourceGroupManager::getSingleton().addResourceLocation(
        name, type, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME, recursive);
}

} // namespace OrvelEngine
