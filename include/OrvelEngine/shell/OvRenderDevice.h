#pragma once
// The render device: the Ogre root, the render window on the host's window, one viewport and the frame loop.

#include "OrvelEngine/OvPrerequisites.h"

#include <OgreCommon.h>
#include <OgreConfigOptionMap.h>
#include <OgreSingleton.h>

#include <memory>

namespace OrvelEngine {

class OgreFrameListener;
class OgreRenderSystemListener;

/// Wraps the Ogre root and runs its frame loop, handing every frame and window event to one EventHandler.
/// Created and owned by the application; reached elsewhere through getSingleton(). Host thread only.
class OV_EXPORT OvRenderDevice : public Ogre::Singleton<OvRenderDevice> {
public:
    /// A video mode. The device writes back into it what the render system accepted.
    struct OV_EXPORT DisplayMode {
        /// In pixels.
        int width = 640;
        int height = 480;
        /// Bits per pixel.
        int colourDepth = 16;
        bool fullScreen = false;
        int antiAliasLevel = 0;
        /// Carried, compared and copied; the device never reads it.
        int refreshRate = 60;

        DisplayMode() = default;
        /// Note the argument order: the refresh rate comes before the anti-alias level.
        DisplayMode(int width, int height, int colourDepth, bool fullScreen, int refreshRate, int antiAliasLevel);
        bool operator==(const DisplayMode& other) const = default;
    };

    /// Receives the frame and window events. The float of the frame events is the time since the last frame,
    /// in seconds; a false result ends the frame loop.
    class OV_EXPORT EventHandler {
    public:
        virtual bool onFrameStarted(float timeSinceLastFrame) = 0;
        virtual bool onFrameEnded(float timeSinceLastFrame) = 0;
        virtual bool onFrameRenderingQueued(float timeSinceLastFrame) = 0;
        virtual void onWindowMoved() = 0;
        virtual void onWindowResized(unsigned int width, unsigned int height, unsigned int colourDepth, int left,
                                     int top) = 0;
        virtual void onWindowClosed() = 0;
        virtual void onWindowFocusChange() = 0;

    protected:
        /// Not deleted through this interface.
        ~EventHandler() = default;
    };

    /// Creates the root from the plug-in list and makes the first render system it loaded the active one.
    /// The root logs to "log/engine.log" and not to the terminal, unless the host made Ogre's log manager
    /// itself; the folder is created when missing.
    explicit OvRenderDevice(const String& pluginFileName = "plugins.cfg");
    /// Deletes the root, which closes the window. Finalizes first when the owner has not.
    virtual ~OvRenderDevice();
    OvRenderDevice(const OvRenderDevice&) = delete;
    OvRenderDevice& operator=(const OvRenderDevice&) = delete;

    static OvRenderDevice& getSingleton();
    static OvRenderDevice* getSingletonPtr();

    /// Configures the active render system from the mode, creates the render window (a child of `window` when it
    /// is not 0, else a window of its own), the frame listener and a full-window grey viewport. The mode receives
    /// the effective settings. False when there is no active render system: then nothing is created and the mode
    /// is unchanged. Ogre's own errors (a bad option value, a failed window) propagate as Ogre exceptions.
    /// `renderFlag` is not read; `useNVPerfHUD` switches on that window parameter when a window is given.
    virtual bool initialize(DisplayMode& mode, const String& title, WindowHandle window, bool renderFlag,
                            bool useNVPerfHUD);
    /// Unregisters and deletes the frame and render-system listeners. The window, viewport and root stay.
    virtual void finalize();
    /// Runs the frame loop; returns when it ends (window closed, a handler returned false, or quit()).
    virtual void run();
    /// Ends the frame loop after the current frame.
    virtual void quit();
    /// The render window's X11 window; 0 without a window or when it reports none.
    virtual WindowHandle getWindowHandle();
    /// The render window's size and position in pixels; all 0 without a window.
    virtual void getWindowSize(int& width, int& height, int& left, int& top);
    /// Resizes the render window, in pixels. A host whose window holds the render window calls this when its
    /// own size changes: the render window does not follow its parent. Nothing without a window.
    virtual void resetWindowSize(int width, int height);
    /// Switches the render window to full screen or back, at that size in pixels. Nothing without a window.
    virtual void switchFullScreen(bool fullScreen, int width, int height);
    /// Adds a location to Ogre's default resource group; Ogre's exception propagates for an unknown type.
    virtual void addResourceLocation(const String& name, const String& type, bool recursive);

    /// The root lives as long as the device. The window (owned by the root) and the viewport (owned by the
    /// window) are null until initialize succeeds.
    Ogre::Root* getRoot() { return m_root.get(); }
    Ogre::RenderWindow* getRenderWindow() { return m_renderWindow; }
    Ogre::Viewport* getViewport() { return m_viewport; }
    EventHandler* getEventHandler() { return m_eventHandler; }
    /// Borrowed; may change at any time, each event reads it afresh. Null stops the calls.
    void setEventHandler(EventHandler* handler) { m_eventHandler = handler; }

    /// Reads the effective mode back from a render system's options into `mode` and adds the window parameters
    /// they imply to `params`. Options the render system does not list are skipped and leave their fields alone.
    static void readDisplayMode(const Ogre::ConfigOptionMap& options, DisplayMode& mode,
                                Ogre::NameValuePairList& params);
    /// Writes the mode into the render system's options that it lists.
    static void applyDisplayMode(Ogre::RenderSystem& renderSystem, const DisplayMode& mode);

private:
    std::unique_ptr<OgreFrameListener> m_frameListener;
    EventHandler* m_eventHandler = nullptr;
    std::unique_ptr<Ogre::LogManager> m_logManager; // outlives the root, which logs until it is gone
    std::unique_ptr<Ogre::Root> m_root;
    Ogre::RenderWindow* m_renderWindow = nullptr;
    Ogre::Viewport* m_viewport = nullptr;
    std::unique_ptr<OgreRenderSystemListener> m_renderSystemListener;
};

} // namespace OrvelEngine
