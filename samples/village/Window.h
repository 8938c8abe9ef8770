#pragma once
// The village's top-level window, made with SDL2.

#include <OrvelEngine/OvPrerequisites.h>

struct SDL_Window;

namespace village {

/// The engine's render window becomes a child of this window, so it must outlive the application.
class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// False, after saying why, when no X11 window can be made.
    bool open(int width, int height, const char* title);
    /// The X11 window id.
    OrvelEngine::WindowHandle handle() const { return m_handle; }

private:
    SDL_Window* m_window = nullptr;
    OrvelEngine::WindowHandle m_handle = 0;
};

} // namespace village
