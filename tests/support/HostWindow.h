#pragma once
// A window of the test's own, as a host program would make one, for the engine to draw into.

#include <OrvelEngine/OvPrerequisites.h>

struct SDL_Window;

namespace rktest {

/// A top-level window made with SDL2. The engine's render window becomes its child.
class HostWindow {
public:
    HostWindow(int width, int height, const char* title);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    /// The X11 window id.
    OrvelEngine::WindowHandle handle() const { return m_handle; }

    /// What the window system said since the last pump.
    struct Events {
        bool closeRequested = false;
        bool resized = false;
        int width = 0;
        int height = 0;
    };
    Events pump();

private:
    SDL_Window* m_window = nullptr;
    OrvelEngine::WindowHandle m_handle = 0;
};

} // namespace rktest
