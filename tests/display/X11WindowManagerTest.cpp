// Our windows under a real window manager (openbox on Xvfb): what they tell
// it, how owned and modal windows stack, closing, focus and the keyboard's
// own layout.
#include "platform/display/Desktop.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"
#include "X11DesktopTestSupport.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

using namespace lumo::test;

namespace {

// Counts WM_CLOSE messages that reached topProc, so a test can tell a refused close from a granted
// one.
int g_closes = 0;

LRESULT CALLBACK topProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Destroys the window itself, so a close request that gets through ends with IsWindow false.
    if (message == WM_CLOSE) {
        ++g_closes;
        DestroyWindow(window);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void registerTopClass()
{
    // Registers the class once per process; later calls return at once.
    static bool done = false;
    if (done)
        return;
    done = true;
    WNDCLASSA cls {};
    cls.lpfnWndProc = topProc;
    cls.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_3DFACE + 1));
    cls.lpszClassName = "WmTop";
    RegisterClassA(&cls);
}

HWND makeTop(const char* title, HWND owner, int x, int y, bool show = true)
{
    registerTopClass();
    // Owned windows become captioned popups, unowned ones full overlapped windows; both are 240 by
    // 160, which the placement test's arithmetic relies on.
    const DWORD style = owner ? WS_POPUP | WS_CAPTION | WS_SYSMENU : WS_OVERLAPPEDWINDOW;
    HWND window = CreateWindowExA(0, "WmTop", title, style, x, y, 240, 160, owner, nullptr, nullptr, nullptr);
    // With show false the caller can set an icon or position before the window is mapped.
    if (window && show)
        ShowWindow(window, SW_SHOW);
    return window;
}

// A 32 x 32 icon of one colour.
HICON solidIcon(std::uint32_t argb)
{
    BITMAPINFO bi {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = 32;
    // The negative height makes the DIB top-down; all 1024 pixels get the one ARGB value.
    bi.bmiHeader.biHeight = -32;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP color = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    std::fill_n(static_cast<std::uint32_t*>(bits), 32 * 32, argb);
    ICONINFO info {};
    info.fIcon = TRUE;
    info.hbmColor = color;
    info.hbmMask = CreateBitmap(32, 32, 1, 1, nullptr);
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return icon;
}

// Bottom to top, as _NET_CLIENT_LIST_STACKING lists them.
std::size_t stackIndex(Display* display, ::Window window)
{
    const auto order = longProperty(display, DefaultRootWindow(display), "_NET_CLIENT_LIST_STACKING");
    // A window not in the list gets the list's size as its index.
    return static_cast<std::size_t>(std::find(order.begin(), order.end(), window) - order.begin());
}

class X11WindowManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        LUMO_REQUIRE_X11_DESKTOP();
        probe = X11DesktopEnvironment::instance->probe;
        ::testing::internal::CaptureStderr();
    }
    void TearDown() override
    {
        // A skipped test never started capturing stderr, so it must not read the capture either.
        if (!probe)
            return;
        // IsWindow skips windows a test already destroyed or closed, such as the modal test's
        // owner.
        for (HWND w : made)
            if (IsWindow(w))
                DestroyWindow(w);
        pump(50);
        // Nothing we asked of the server or the window manager was refused.
        const std::string errors = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(errors.find("X error"), std::string::npos) << errors;
    }
    HWND keep(HWND w)
    {
        made.push_back(w);
        return w;
    }
    ::Window managed(const char* title)
    {
        ::Window found = 0;
        // Returns 0 when openbox has not listed the window within about two seconds.
        pumpUntil([&] { return (found = clientNamed(probe, title)) != 0; });
        return found;
    }

    Display* probe = nullptr;
    std::vector<HWND> made;
};

TEST_F(X11WindowManager, TopLevelWindowsTellWhoTheyAre)
{
    HWND main = keep(makeTop("Props main", nullptr, 100, 100, false));
    // The icon goes on while the window is hidden, so it is in place when the window is first
    // mapped.
    HICON icon = solidIcon(0xFF2040C0);
    SendMessageA(main, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    ShowWindow(main, SW_SHOW);
    keep(makeTop("Props owned", main, 150, 150));
    const ::Window mainXid = managed("Props main"), ownedXid = managed("Props owned");
    ASSERT_NE(mainXid, 0u);
    ASSERT_NE(ownedXid, 0u);

    XClassHint hint {};
    ASSERT_TRUE(XGetClassHint(probe, mainXid, &hint));
    char exe[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    // The instance name is the executable's file name and the class the same with its first letter
    // upper-cased, e.g. res_name "display_tests" with res_class "Display_tests".
    std::string name = std::strrchr(exe, '/') + 1;
    EXPECT_STREQ(hint.res_name, name.c_str());
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    EXPECT_STREQ(hint.res_class, name.c_str());
    XFree(hint.res_name);
    XFree(hint.res_class);

    EXPECT_EQ(longProperty(probe, mainXid, "_NET_WM_PID"), std::vector<unsigned long> {static_cast<unsigned long>(getpid())});
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    EXPECT_EQ(stringProperty(probe, mainXid, "WM_CLIENT_MACHINE"), host);
    XWMHints* hints = XGetWMHints(probe, mainXid);
    ASSERT_TRUE(hints);
    EXPECT_TRUE(hints->flags & InputHint);
    EXPECT_TRUE(hints->input);
    EXPECT_FALSE(hints->flags & XUrgencyHint);
    XFree(hints);

    // The icon in the sizes task bars ask for, each with our pixels.
    const auto icons = longProperty(probe, mainXid, "_NET_WM_ICON");
    std::vector<unsigned long> sizes;
    // _NET_WM_ICON is a run of entries, each width, height and then width times height ARGB
    // pixels; a 16 by 16 entry spans 2 + 256 items, so the next starts 258 items later.
    for (std::size_t at = 0; at + 2 <= icons.size(); at += 2 + icons[at] * icons[at + 1]) {
        sizes.push_back(icons[at]);
        ASSERT_LE(at + 2 + icons[at] * icons[at + 1], icons.size());
        // Only the first pixel of each entry is compared; the mask keeps the low 32 bits of the
        // long each item is read into.
        EXPECT_EQ(icons[at + 2] & 0xFFFFFFFF, 0xFF2040C0u) << "size " << icons[at];
    }
    EXPECT_EQ(sizes, (std::vector<unsigned long> {16, 32, 48}));

    // The owned window is its owner's dialog; the owner is a normal window.
    ::Window transientFor = 0;
    EXPECT_TRUE(XGetTransientForHint(probe, ownedXid, &transientFor));
    EXPECT_EQ(transientFor, mainXid);
    const Atom dialog = XInternAtom(probe, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    const Atom normal = XInternAtom(probe, "_NET_WM_WINDOW_TYPE_NORMAL", False);
    EXPECT_EQ(longProperty(probe, ownedXid, "_NET_WM_WINDOW_TYPE"), std::vector<unsigned long> {dialog});
    EXPECT_EQ(longProperty(probe, mainXid, "_NET_WM_WINDOW_TYPE"), std::vector<unsigned long> {normal});
    EXPECT_FALSE(XGetTransientForHint(probe, mainXid, &transientFor));
    DestroyIcon(icon);
}

TEST_F(X11WindowManager, ModalDialogStaysAboveItsOwnerAndTheOwnerWillNotClose)
{
    HWND main = keep(makeTop("Modal main", nullptr, 200, 150));
    const ::Window mainXid = managed("Modal main");
    HWND dialog = keep(makeTop("Modal dialog", main, 0, 0, false));
    // The owner is disabled before the dialog shows, as under a modal dialog.
    EnableWindow(main, FALSE);
    SetWindowPos(dialog, nullptr, 230, 180, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(dialog, SW_SHOW);
    const ::Window dialogXid = managed("Modal dialog");
    ASSERT_NE(mainXid, 0u);
    ASSERT_NE(dialogXid, 0u);
    // Lets openbox restack the newly mapped dialog before the order is read.
    pump(100);
    EXPECT_GT(stackIndex(probe, dialogXid), stackIndex(probe, mainXid));

    // A click on the part of the frozen owner the dialog leaves free.
    RECT r {};
    GetWindowRect(main, &r);
    clickAt(probe, r.right - 10, r.bottom - 10);
    pump(300);
    EXPECT_GT(stackIndex(probe, dialogXid), stackIndex(probe, mainXid));
    // Clicking the disabled owner leaves activation with the dialog and does not raise the owner.
    EXPECT_EQ(GetActiveWindow(), dialog);

    // The window manager's close request on the frozen owner is refused...
    const int closes = g_closes;
    XEvent close {};
    close.xclient.type = ClientMessage;
    close.xclient.window = mainXid;
    close.xclient.message_type = XInternAtom(probe, "_NET_CLOSE_WINDOW", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = CurrentTime;
    // The first item is a timestamp and the second the request's source, where 2 means a pager or
    // a direct user action.
    close.xclient.data.l[1] = 2;
    // Requests to the window manager go to the root window with the substructure masks, where
    // openbox listens for them.
    XSendEvent(probe, DefaultRootWindow(probe), False, SubstructureRedirectMask | SubstructureNotifyMask, &close);
    XFlush(probe);
    pump(300);
    EXPECT_TRUE(IsWindow(main));
    EXPECT_EQ(g_closes, closes);

    // ...and granted once the dialog is gone.
    EnableWindow(main, TRUE);
    DestroyWindow(dialog);
    pump(50);
    // The same event is sent again, now that the owner is enabled and the dialog gone.
    XSendEvent(probe, DefaultRootWindow(probe), False, SubstructureRedirectMask | SubstructureNotifyMask, &close);
    XFlush(probe);
    EXPECT_TRUE(pumpUntil([&] { return !IsWindow(main); }));
    EXPECT_EQ(g_closes, closes + 1);
}

// False when the window has no WM hints at all.
bool urgent(Display* display, ::Window window)
{
    XWMHints* hints = XGetWMHints(display, window);
    const bool set = hints && (hints->flags & XUrgencyHint);
    if (hints)
        XFree(hints);
    return set;
}

TEST_F(X11WindowManager, FocusLeavingTheProgramDeactivatesItAndAttentionWaitsForItsReturn)
{
    HWND main = keep(makeTop("Focus main", nullptr, 300, 200));
    const ::Window mainXid = managed("Focus main");
    ASSERT_NE(mainXid, 0u);
    SetActiveWindow(main);
    pump(100);
    ASSERT_EQ(GetActiveWindow(), main);

    // Another program's window takes the keyboard.
    ::Window other = XCreateSimpleWindow(probe, DefaultRootWindow(probe), 600, 400, 100, 80, 0, 0, 0xFFFFFF);
    XStoreName(probe, other, "Other program");
    XMapWindow(probe, other);
    XFlush(probe);
    // Focus is set only once openbox manages the window, so the request lands on a mapped client.
    ASSERT_TRUE(pumpUntil([&] { return clientNamed(probe, "Other program") != 0; }));
    XSetInputFocus(probe, other, RevertToPointerRoot, CurrentTime);
    XFlush(probe);
    // Losing the keyboard to another client leaves our program with no active window.
    EXPECT_TRUE(pumpUntil([&] { return GetActiveWindow() == nullptr; }));

    // Asking for attention now sets the urgency hint.
    FlashWindow(main, TRUE);
    // The hint is read through the probe connection, as a task bar would see it.
    EXPECT_TRUE(pumpUntil([&] { return urgent(probe, mainXid); }));

    // A click brings the keyboard back, and with it the active caption.
    RECT r {};
    GetWindowRect(main, &r);
    clickAt(probe, r.left + 40, r.top + 60);
    EXPECT_TRUE(pumpUntil([&] { return GetActiveWindow() == main; }));
    // Urgency is cleared once the window is active again.
    EXPECT_TRUE(pumpUntil([&] { return !urgent(probe, mainXid); }));
    XDestroyWindow(probe, other);
    XFlush(probe);
}

TEST_F(X11WindowManager, AnUnplacedWindowOpensCentredOnTheMonitorUnderThePointer)
{
    if (std::system("command -v xrandr >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xrandr is not installed";
    const std::string xrandr = "xrandr --display " + X11DesktopEnvironment::instance->server->display();
    // Two monitors on the one screen of Xvfb.
    ASSERT_EQ(std::system((xrandr + " --setmonitor left 512/135x768/203+0+0 none").c_str()), 0);
    ASSERT_EQ(std::system((xrandr + " --setmonitor right 512/135x768/203+512+0 none").c_str()), 0);
    // 800, 300 lies in the right monitor, which spans x 512 to 1023.
    XWarpPointer(probe, None, DefaultRootWindow(probe), 0, 0, 0, 0, 800, 300);
    XSync(probe, False);
    pump(100);

    // CW_USEDEFAULT leaves the position to our library, with the pointer choosing the monitor.
    HWND window = keep(makeTop("Placed", nullptr, CW_USEDEFAULT, 0));
    const ::Window xid = managed("Placed");
    ASSERT_NE(xid, 0u);
    pump(100);
    int x = 0, y = 0;
    ::Window child = 0;
    XTranslateCoordinates(probe, xid, DefaultRootWindow(probe), 0, 0, &x, &y, &child);
    // Centred on the right monitor: 512 + (512 - 240) / 2 = 648 across and (768 - 160) / 2 = 304
    // down, at the client window's top-left as the root sees it.
    EXPECT_EQ(x, 512 + (512 - 240) / 2);
    EXPECT_EQ(y, (768 - 160) / 2);
    RECT r {};
    GetWindowRect(window, &r);
    // Our own idea of the position agrees with where the server put the window.
    EXPECT_EQ(r.left, x);
    // Removing the monitors restores the single screen for later tests.
    std::system((xrandr + " --delmonitor left").c_str());
    std::system((xrandr + " --delmonitor right").c_str());
}

} // namespace

// The desktop environment is registered before RUN_ALL_TESTS, so one server serves every test;
// gtest owns and deletes it.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new X11DesktopEnvironment);
    return RUN_ALL_TESTS();
}
