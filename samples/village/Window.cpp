/*
 * Makes the SDL2 window and keeps the X11 id that is handed to the engine; the destructor also
 * runs after a failed open, hence its null test.
 */
#include "Window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <iostream>

namespace village {

Window::~Window() {
    if (m_window)
        SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::open(int width, int height, const char* title) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::cerr << "village: no window system: " << SDL_GetError() << "\n";
        return false;
    }
    m_window = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    SDL_SysWMinfo info;
    // SDL reads this version to know the layout of the struct, so it must be filled in before
    // SDL_GetWindowWMInfo is called.
    SDL_VERSION(&info.version);
    if (!m_window || !SDL_GetWindowWMInfo(m_window, &info) || info.subsystem != SDL_SYSWM_X11) {
        std::cerr << "village: cannot make an X11 window: " << SDL_GetError() << "\n";
        return false;
    }
    m_handle = static_cast<OrvelEngine::WindowHandle>(info.info.x11.window);
    return true;
}

} // namespace village
