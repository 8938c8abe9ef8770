#pragma once
// Text drawn straight onto a native window, over whatever the window shows: an on-screen log.

#include "rk/os/Export.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rk::os {

/// Draws text on X11 windows through a display connection of its own, opened on first use.
/// Owned by its user; not copyable. One thread at a time.
class RK_EXPORT WindowTextPainter {
public:
    WindowTextPainter();
    ~WindowTextPainter();
    WindowTextPainter(const WindowTextPainter&) = delete;
    WindowTextPainter& operator=(const WindowTextPainter&) = delete;

    /// Draws one line of GBK text with its top-left corner at (x, top) in pixels, in the colour
    /// 0xRRGGBB, leaving the background as it is. Does nothing for window 0 or without a display;
    /// a window that does not exist is ignored.
    void drawLine(std::uintptr_t window, int x, int top, const std::string& gbkText, std::uint32_t rgb);

private:
    struct Connection;
    std::unique_ptr<Connection> m_connection;
};

} // namespace rk::os
