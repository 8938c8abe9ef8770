#include "rk/os/WindowText.h"

#include "rk/os/Text.h"

#include <X11/Xlib.h>

namespace rk::os {
namespace {

constexpr const char* kFontPattern = "-*-*-medium-r-normal--14-*-*-*-*-*-*-*,-*-*-*-*-*--*-*-*-*-*-*-*-*";
constexpr int kFallbackAscent = 12;

/// Errors of our own requests, such as a window that has gone, must not end the host: Xlib's
/// default handler exits the process.
int ignoreError(Display*, XErrorEvent*) {
    return 0;
}

} // namespace

struct WindowTextPainter::Connection {
    Display* display = nullptr;
    XFontSet fontSet = nullptr;
    int ascent = kFallbackAscent;

    Connection() : display(XOpenDisplay(nullptr)) {
        if (!display)
            return;
        char** missing = nullptr;
        int missingCount = 0;
        char* fallback = nullptr;
        fontSet = XCreateFontSet(display, kFontPattern, &missing, &missingCount, &fallback);
        if (missing)
            XFreeStringList(missing);
        if (fontSet) {
            ascent = -XExtentsOfFontSet(fontSet)->max_logical_extent.y;
        }
    }
    ~Connection() {
        if (fontSet)
            XFreeFontSet(display, fontSet);
        if (display)
            XCloseDisplay(display);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
};

WindowTextPainter::WindowTextPainter() = default;
WindowTextPainter::~WindowTextPainter() = default;

void WindowTextPainter::drawLines(std::uintptr_t window, int x, int top, int lineHeight,
                                  const std::vector<std::string>& gbkLines, std::uint32_t rgb) {
    if (window == 0 || gbkLines.empty())
        return;
    if (!m_connection)
        m_connection = std::make_unique<Connection>();
    if (!m_connection->display)
        return;
    Display* display = m_connection->display;
    const auto drawable = static_cast<Drawable>(window);
    // The connection is ours alone, so no earlier request's error can be pending: the one round trip at the end
    // brings back the errors of these requests while our handler is in place.
    XErrorHandler previous = XSetErrorHandler(&ignoreError);
    XGCValues values{};
    values.foreground = rgb; // the pixel of a colour on the true-colour screens that GL windows use
    GC gc = XCreateGC(display, drawable, GCForeground, &values);
    int baseline = top + m_connection->ascent;
    for (const std::string& line : gbkLines) {
        const std::string text = toUtf8(line);
        if (m_connection->fontSet)
            Xutf8DrawString(display, drawable, m_connection->fontSet, gc, x, baseline, text.c_str(),
                            static_cast<int>(text.size()));
        else
            XDrawString(display, drawable, gc, x, baseline, text.c_str(), static_cast<int>(text.size()));
        baseline += lineHeight;
    }
    XFreeGC(display, gc);
    XSync(display, False);
    XSetErrorHandler(previous);
}

} // namespace rk::os
