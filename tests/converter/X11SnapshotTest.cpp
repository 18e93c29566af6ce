// The main window on a real X server (Xvfb): it appears with our own frame
// and an empty white file list, and its pixels as the server holds them are
// kept as a PNG and compared with the one recorded in golden/.
#include "tests/support/MessagePump.h"
#include "tests/support/XvfbServer.h"
#include "framework/CWinApp.h"
#include "platform/display/Desktop.h"
#include "platform/gdi/PngCodec.h"
#include "platform/gdi/Surface.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"
#include "res/ConverterResources.h"
#include "tests/encoder/EncoderTestSupport.h"
#include "ui/main/MainDialog.h"

// gtest first: Xlib's macros (None, Bool, ...) would break it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

CWinApp testApp;

// The screen's pixels of a rectangle, as the server holds them.
lumo::gdi::Surface grab(Display* display, const RECT& r)
{
    const int width = r.right - r.left, height = r.bottom - r.top;
    lumo::gdi::Surface out(width, height);
    XImage* image = XGetImage(display, DefaultRootWindow(display), r.left, r.top, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image)
        return lumo::gdi::Surface();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.setPixel(x, y, 0xFF000000u | (XGetPixel(image, x, y) & 0xFFFFFFu));
    XDestroyImage(image);
    return out;
}

COLORREF colorAt(const lumo::gdi::Surface& s, int x, int y)
{
    const std::uint32_t p = s.pixel(x, y);
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// Pixels that differ by more than anti-aliasing would.
int differingPixels(const lumo::gdi::Surface& a, const lumo::gdi::Surface& b)
{
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            for (int shift : {0, 8, 16})
                if (std::abs(static_cast<int>((a.pixel(x, y) >> shift) & 0xFF) -
                             static_cast<int>((b.pixel(x, y) >> shift) & 0xFF)) > 64) {
                    ++differing;
                    break;
                }
    return differing;
}

TEST(ConverterX11, MainWindowShowsOnAnXServerAsRecorded)
{
    if (!lumo::test::XvfbServer::installed())
        GTEST_SKIP() << "Xvfb is not installed";
    lumo::test::XvfbServer server("1024x768x24");
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    setenv("DISPLAY", server.display().c_str(), 1);
    unsetenv("LUMO_DISPLAY");

    lumotest::TempDir programFolder;
    std::string programPath = programFolder.file("lumo-converter");
    char* arguments[] = {programPath.data(), nullptr};
    ASSERT_TRUE(AfxWinInit(1, arguments));
    setenv("LUMO_PROGRAM_DIR", programFolder.file("").c_str(), 1);
    lumo::RegisterConverterResources();

    auto dialog = std::make_unique<MainDialog>();
    ASSERT_TRUE(dialog->Create(MainDialog::Template));
    ASSERT_NE(lumo::display::Desktop::ifOpen(), nullptr);
    auto& desktop = *lumo::display::Desktop::ifOpen();
    ASSERT_STREQ(desktop.driver().name(), "x11");
    dialog->SetWindowPos(nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    lumo::test::pumpMessagesFor(500);
    desktop.driver().flush();
    ASSERT_TRUE(IsWindowVisible(*dialog));

    Display* probe = XOpenDisplay(server.display().c_str());
    ASSERT_TRUE(probe);
    RECT frame {};
    GetWindowRect(*dialog, &frame);
    ASSERT_EQ(frame.left, 40);
    ASSERT_LE(frame.right, 1024);
    ASSERT_LE(frame.bottom, 768);
    const lumo::gdi::Surface shot = grab(probe, frame);
    RECT listRect {};
    GetWindowRect(GetDlgItem(*dialog, 1006), &listRect);
    XCloseDisplay(probe);
    ASSERT_FALSE(shot.isEmpty());

    // Our frame: the caption colour just inside the border, on an active window.
    EXPECT_EQ(colorAt(shot, 4, 5), GetSysColor(COLOR_ACTIVECAPTION));
    // The empty file list is white below its column headers.
    const int listX = (listRect.left + listRect.right) / 2 - frame.left;
    const int listY = listRect.bottom - 12 - frame.top;
    EXPECT_EQ(colorAt(shot, listX, listY), RGB(255, 255, 255));
    EXPECT_EQ(colorAt(shot, listRect.left + 30 - frame.left, listY), RGB(255, 255, 255));
    // Outside the list: the dialog face, not white.
    EXPECT_EQ(colorAt(shot, listRect.left - 4 - frame.left, listY), GetSysColor(COLOR_BTNFACE));

    // LUMO_REBASELINE=1 records the snapshot anew.
    const std::string golden = std::string(LUMO_CONVERTER_GOLDEN_DIR) + "/main-window-x11.png";
    if (std::getenv("LUMO_REBASELINE")) {
        std::filesystem::create_directories(LUMO_CONVERTER_GOLDEN_DIR);
        ASSERT_TRUE(lumo::gdi::PngCodec::writeFile(golden, shot));
    }
    auto recorded = lumo::gdi::PngCodec::readFile(golden);
    ASSERT_TRUE(recorded) << "missing " << golden;
    ASSERT_EQ(recorded->width(), shot.width());
    ASSERT_EQ(recorded->height(), shot.height());
    EXPECT_LE(differingPixels(*recorded, shot), shot.width() * shot.height() / 100);

    dialog->DestroyWindow();
    dialog.reset();
    lumo::test::pumpMessagesFor(100);
}

} // namespace
