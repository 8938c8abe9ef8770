// Lines drawn onto a real window of the X server, read back pixel by pixel.
#include <rk/os/WindowText.h>

// Before Xlib, whose macros (None) clash with its names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>
#include <vector>

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 80;
constexpr int kLineHeight = 16;
constexpr std::uint32_t kYellow = 0xFFFF00;

/// A mapped black window of its own on the test's display, in the screen's bottom right corner, where the other
/// tests' windows (at the top left, or centred) do not cover it while its pixels are read back.
class WindowTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        display = XOpenDisplay(nullptr);
        if (!display)
            GTEST_SKIP() << "no X display";
        const int screen = DefaultScreen(display);
        window = XCreateSimpleWindow(display, RootWindow(display, screen), DisplayWidth(display, screen) - kWidth,
                                     DisplayHeight(display, screen) - kHeight, kWidth, kHeight, 0,
                                     BlackPixel(display, screen), BlackPixel(display, screen));
        XMapWindow(display, window);
        XSync(display, False);
    }
    void TearDown() override {
        if (!display)
            return;
        XDestroyWindow(display, window);
        XCloseDisplay(display);
    }

    /// How many pixels of each 16-pixel band from the top are the colour.
    std::vector<int> bandsOf(std::uint32_t colour) {
        XImage* image = XGetImage(display, window, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
        std::vector<int> bands(kHeight / kLineHeight, 0);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if ((XGetPixel(image, x, y) & 0xFFFFFF) == colour)
                    ++bands[y / kLineHeight];
        XDestroyImage(image);
        return bands;
    }

    Display* display = nullptr;
    Window window = 0;
};

TEST_F(WindowTextTest, EachLineLandsInItsOwnBandFromTheTop) {
    rk::os::WindowTextPainter painter;
    // Clear the window first; its background comes back only once the server has mapped it.
    XClearWindow(display, window);
    XSync(display, False);
    painter.drawLines(window, 0, 0, kLineHeight, {"WWWW", "", "MMMMMMMM"}, kYellow);
    const std::vector<int> bands = bandsOf(kYellow);
    EXPECT_GT(bands[0], 0);
    EXPECT_EQ(bands[1], 0);
    EXPECT_GT(bands[2], bands[0]);
    EXPECT_EQ(bands[3], 0);
    EXPECT_EQ(bands[4], 0);

    // No lines, window 0 and a window that does not exist draw nothing and leave the program running.
    painter.drawLines(window, 0, 3 * kLineHeight, kLineHeight, {}, kYellow);
    painter.drawLines(0, 0, 0, kLineHeight, {"x"}, kYellow);
    painter.drawLines(0x7FFFFFF, 0, 0, kLineHeight, {"x"}, kYellow);
    EXPECT_EQ(bandsOf(kYellow)[3], 0);
}

} // namespace
