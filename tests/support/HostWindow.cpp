/*
 * Opens an SDL2 window, keeps its X11 id for the engine to draw under, and boils SDL's event queue
 * down to one summary per pump.
 */
#include "HostWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <stdexcept>
#include <string>

namespace rktest {

HostWindow::HostWindow(int width, int height, const char* title) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("SDL: ") + SDL_GetError());
    m_window = SDL_CreateWindow(title, 0, 0, width, height, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!m_window)
        throw std::runtime_error(std::string("SDL: ") + SDL_GetError());
    SDL_SysWMinfo info;
    // SDL fills the info only after the caller has stamped it with its compiled version.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(m_window, &info) || info.subsystem != SDL_SYSWM_X11)
        throw std::runtime_error("the test window is not an X11 window");
    m_handle = static_cast<OrvelEngine::WindowHandle>(info.info.x11.window);
    // Drops the events queued by creating the window, so that the first caller's pump doesn't
    // report them.
    pump();
}

HostWindow::~HostWindow() {
    SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

HostWindow::Events HostWindow::pump() {
    Events events;
    SDL_Event event;
    // Empties the queue; the last of several resizes wins, so 400x300 then 500x400 reports
    // 500x400.
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT)
            events.closeRequested = true;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            events.resized = true;
            events.width = event.window.data1;
            events.height = event.window.data2;
        }
    }
    return events;
}

} // namespace rktest
