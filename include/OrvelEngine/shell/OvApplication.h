#pragma once
// The base class of the host's application object.

#include "OrvelEngine/OvPrerequisites.h"
#include "OrvelEngine/shell/OvInputEventListener.h"
#include "OrvelEngine/shell/OvRenderDevice.h"
#include "OrvelEngine/shell/OvSingletonManager.h"

#include <memory>

namespace Ogre {
class OvOgrePlugin;
}

namespace OrvelEngine {

class OvInputDevice;
class OvAudioDevice;

/// The host derives its application from this class. It owns the render device, the terrain plug-in, the input
/// device and the audio device, and the engine's managers through its singleton-manager base; it receives the
/// frame, window and input events and does no per-frame work itself: its handlers return true or do nothing,
/// and the host overrides them. Host thread only. The host destroys its scenes before the application.
class OV_EXPORT OvApplication : public OvInputEventListener,
                                public OvSingletonManager,
                                public OvRenderDevice::EventHandler {
public:
    /// Start-up switches of the host.
    struct OV_EXPORT AppConfig {
        /// The mouse's cooperative levels, passed to the input device; X11 has none, so they change nothing here.
        bool mouseBackground = false;
        bool mouseExclusive = false;
        /// Buffered keyboard and joysticks.
        bool bufferedInput = true;
        /// Passed to the audio device: music is decoded piece by piece while it plays.
        bool audioFlag = true;
        /// Passed to the render device, which does not read it.
        bool renderFlag = false;
        /// Asks for the performance-HUD window parameter when the render window has a host window.
        bool useNVPerfHUD = true;
        /// Passed to the audio device: how many sounds play at once.
        int audioParam = 32;
    };

    /// Creates the devices, none of them initialised; the render device reads "plugins.cfg".
    OvApplication();
    /// Destroys the managers, finalises the devices and uninstalls the plug-in, then deletes them; the Ogre root
    /// goes with the render device. Sound whether or not initialize ran or succeeded.
    ~OvApplication() override;
    OvApplication(const OvApplication&) = delete;
    OvApplication& operator=(const OvApplication&) = delete;

    /// Start-up: the managers; the resource locations (from `resourceFile`, or onInitializeResourceLocation when
    /// it is empty); the render device on `renderWindow` (0: a window of its own), which writes the effective mode
    /// into `mode`; the input devices on `inputWindow` (0: the render window); the audio device; the plug-in; then
    /// onInitialized. Each step is virtual. The first step that fails ends it with false, undoing nothing.
    virtual bool initialize(OvRenderDevice::DisplayMode& mode, const String& title, const String& resourceFile,
                            WindowHandle renderWindow, WindowHandle inputWindow, AppConfig& config);
    /// False only when the render device could not start.
    virtual bool initializeRenderDevice(OvRenderDevice::DisplayMode& mode, const String& title, WindowHandle window,
                                        bool renderFlag, bool useNVPerfHUD);
    /// Opens the input devices and makes this application their listener; the mouse is clamped to the render
    /// window. False only when the input layer raised an error.
    virtual bool initializeInputDevice(WindowHandle window, bool background, bool exclusive, bool buffered);
    /// Opens the audio device with the host's switches. True: without a sound card the engine runs silently.
    virtual bool initializeAudioDevice(int param, bool flag);
    /// Installs the terrain plug-in, which a scene of the terrain type needs. True.
    virtual bool initializeOgrePlugin();
    /// Registers the resource locations listed in a resource-location file; one that cannot be read is logged.
    virtual void setupResources(const String& resourceFile);
    /// Host hook for registering resource locations by hand, called when no resource file is given.
    virtual void onInitializeResourceLocation() {}
    /// Host hook, the last step of start-up; its result is initialize's.
    virtual bool onInitialized() { return true; }
    /// Runs the frame loop until the render window closes, a frame handler returns false or the render device
    /// is told to quit.
    virtual void run();

    /// The devices, owned by the application and never null; they live as long as it does.
    OvRenderDevice* getRenderDevice() { return m_renderDevice.get(); }
    OvInputDevice* getInputDevice() { return m_inputDevice.get(); }
    OvAudioDevice* getAudioDevice() { return m_audioDevice.get(); }

    bool onFrameStarted(float) override { return true; }
    bool onFrameEnded(float) override { return true; }
    bool onFrameRenderingQueued(float) override { return true; }
    /// Keeps the mouse clamped to the window's new size.
    void onWindowResized(unsigned int width, unsigned int height, unsigned int colourDepth, int left, int top) override;

    // Window events the base leaves to the host.
    void onWindowMoved() override {}
    void onWindowClosed() override {}
    void onWindowFocusChange() override {}

private:
    std::unique_ptr<OvRenderDevice> m_renderDevice;
    std::unique_ptr<Ogre::OvOgrePlugin> m_ogrePlugin;
    std::unique_ptr<OvInputDevice> m_inputDevice;
    std::unique_ptr<OvAudioDevice> m_audioDevice;
};

} // namespace OrvelEngine
