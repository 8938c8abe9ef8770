#pragma once
// Text drawn straight onto a native window, over whatever the window shows: an on-screen log.

#include "rk/os/Export.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rk::os {

/// Draws text on X11 windows through a display connection of its own, opened on first use.
/// Owned by its user; not copyable. One thread at a time.
class RK_EXPORT WindowTextPainter {
public:
    WindowTextPainter();
    ~WindowTextPainter();
    WindowTextPainter(const WindowTextPainter&) = delete;
    WindowTextPainter& operator=(const WindowTextPainter&) = delete;

    /// Draws lines of GBK text in the colour 0xRRGGBB, leaving the background as it is: the first
    /// with its top-left corner at (x, top) in pixels, each next one `lineHeight` pixels lower.
    /// One graphics context and one round trip to the X server for all of them. Does nothing for
    /// window 0, no lines or without a display; a window that does not exist is ignored.
    void drawLines(std::uintptr_t window, int x, int top, int lineHeight, const std::vector<std::string>& gbkLines,
                   std::uint32_t rgb);

private:
    struct Connection;
    std::unique_ptr<Connection> m_connection;
};

} // namespace rk::os
