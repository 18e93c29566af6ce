// Frames drawn by our layer: the classic border and caption at known
// pixels, the caption boxes, moving by the caption, minimise and restore,
// and one small golden snapshot.
#include "DisplayTestSupport.h"

#include "platform/gdi/PngCodec.h"
#include "platform/user/Window.h"

#include <cstdlib>
#include <filesystem>

using lumo::display::Headless;

namespace lumo::test {
namespace {

class DisplayFrame : public DisplayTest {};

// A 200 x 120 sizing window at (100, 100): frame 4, caption rows 4..21,
// close box 178..193 x 6..19, maximise box 160..175, minimise box 144..159.
constexpr int X = 100, Y = 100, W = 200, H = 120;

TEST_F(DisplayFrame, BorderAndCaptionAtKnownPixels)
{
    HWND window = topLevel(X, Y, W, H);
    show(window);
    // The raised edge of the classic look: light outside, highlight inside,
    // dark shadow and shadow on the bottom-right.
    EXPECT_EQ(Headless::screenPixel(X, Y), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(Headless::screenPixel(X + 1, Y + 1), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(Headless::screenPixel(X + W - 1, Y + H - 1), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(Headless::screenPixel(X + W - 2, Y + H - 2), GetSysColor(COLOR_BTNSHADOW));
    // The sizing border's own colour between edge and caption.
    EXPECT_EQ(Headless::screenPixel(X + 2, Y + 50), GetSysColor(COLOR_ACTIVEBORDER));
    // The caption's gradient starts in the active colour; the row under it is face colour.
    EXPECT_EQ(Headless::screenPixel(X + 4, Y + 5), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(Headless::screenPixel(X + 100, Y + 22), GetSysColor(COLOR_BTNFACE));
    // The close box is a raised button with a dark cross in its middle.
    EXPECT_EQ(Headless::screenPixel(X + 178, Y + 6), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(Headless::screenPixel(X + 179, Y + 7), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(Headless::screenPixel(X + 180, Y + 8), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(Headless::screenPixel(X + 193, Y + 19), GetSysColor(COLOR_3DDKSHADOW));
    bool crossDrawn = false;
    for (int dx = -2; dx <= 2; ++dx)
        crossDrawn = crossDrawn || Headless::screenPixel(X + 186 + dx, Y + 13) == GetSysColor(COLOR_BTNTEXT);
    EXPECT_TRUE(crossDrawn);
    // The client area starts below the caption row.
    EXPECT_EQ(SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(X + 186, Y + 13)), HTCLOSE);
    EXPECT_EQ(SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(X + 168, Y + 13)), HTMAXBUTTON);
    EXPECT_EQ(SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(X + 150, Y + 13)), HTMINBUTTON);
    EXPECT_EQ(SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(X + 60, Y + 13)), HTCAPTION);
    EXPECT_EQ(SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(X + 60, Y + 23)), HTCLIENT);
    EXPECT_EQ(SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(X + 1, Y + 60)), HTLEFT);
    EXPECT_EQ(SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(X + W - 1, Y + H - 1)), HTBOTTOMRIGHT);
}

TEST_F(DisplayFrame, CaptionShowsWhetherTheWindowIsActive)
{
    HWND first = topLevel(X, Y, W, H);
    show(first);
    HWND second = topLevel(X + 300, Y, W, H);
    show(second);
    EXPECT_EQ(GetActiveWindow(), second);
    EXPECT_EQ(Headless::screenPixel(X + 4, Y + 5), GetSysColor(COLOR_INACTIVECAPTION));
    EXPECT_EQ(Headless::screenPixel(X + 304, Y + 5), GetSysColor(COLOR_ACTIVECAPTION));
    // A click on the inactive window activates it and repaints both captions.
    Headless::click(X + 60, Y + 60);
    Headless::runUntilIdle();
    EXPECT_EQ(GetActiveWindow(), first);
    EXPECT_EQ(Headless::screenPixel(X + 4, Y + 5), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(Headless::screenPixel(X + 304, Y + 5), GetSysColor(COLOR_INACTIVECAPTION));
}

TEST_F(DisplayFrame, TitleChangesRepaintTheCaption)
{
    HWND window = topLevel(X, Y, W, H, WS_OVERLAPPEDWINDOW, "Probe", "");
    show(window);
    const auto before = Headless::window(window);
    SetWindowTextA(window, "Busy");
    Headless::runUntilIdle();
    const auto after = Headless::window(window);
    int changed = 0;
    for (int y = 4; y < 22; ++y)
        for (int x = 4; x < 60; ++x)
            changed += before.pixel(x, y) != after.pixel(x, y);
    EXPECT_GT(changed, 20);
}

gdi::Surface g_whilePressed;

// Looks at the frame from inside the close box's tracking loop: a message
// posted when the press arrives is handled while the box is held down.
LRESULT CALLBACK peekWhilePressedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCLBUTTONDOWN)
        PostMessageA(window, WM_USER + 7, 0, 0);
    if (message == WM_USER + 7)
        g_whilePressed = Headless::window(window);
    return probeProc(window, message, wParam, lParam);
}

TEST_F(DisplayFrame, CloseBoxClosesTheWindow)
{
    HWND window = topLevel(X, Y, W, H);
    show(window);
    SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&peekWhilePressedProc));
    // Pressing and leaving the box before releasing does nothing.
    Headless::mouseMove(X + 186, Y + 13);
    Headless::mouseDown();
    Headless::mouseMove(X + 100, Y + 60);
    Headless::mouseUp();
    Headless::runUntilIdle();
    ASSERT_TRUE(IsWindow(window));
    EXPECT_TRUE(taken(window, WM_CLOSE).empty());
    // While held, the box looked pushed: sunken edge, shadow on its top-left.
    ASSERT_FALSE(g_whilePressed.isEmpty());
    EXPECT_EQ(gdi::colorFromPixel(g_whilePressed.pixel(178, 6)), GetSysColor(COLOR_BTNSHADOW));
    // Released, it is raised again.
    EXPECT_EQ(Headless::screenPixel(X + 178, Y + 6), GetSysColor(COLOR_3DLIGHT));
    Headless::advanceTime(1000);
    Headless::click(X + 186, Y + 13);
    Headless::runUntilIdle();
    EXPECT_EQ(taken(window, WM_CLOSE).size(), 1u);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(Headless::screenPixel(X + 50, Y + 50), GetSysColor(COLOR_BACKGROUND));
}

TEST_F(DisplayFrame, MinimiseBoxAndRestore)
{
    HWND window = topLevel(X, Y, W, H);
    SetWindowLongA(window, GWL_USERDATA, static_cast<LONG_PTR>(RGB(200, 10, 10)));
    show(window);
    HWND owned = CreateWindowExA(0, "Probe", "", WS_POPUP | WS_BORDER | WS_VISIBLE, X + 300, Y, 50, 50, window,
                                 nullptr, nullptr, nullptr);
    made_.push_back(owned);
    SetActiveWindow(window);
    EXPECT_EQ(Headless::screenPixel(X + 50, Y + 50), RGB(200, 10, 10));
    Headless::click(X + 150, Y + 13);
    Headless::runUntilIdle();
    EXPECT_TRUE(IsIconic(window));
    // What it owns goes with it.
    EXPECT_FALSE(IsWindowVisible(owned));
    EXPECT_EQ(taken(owned, WM_SHOWWINDOW).back().lParam, SW_PARENTCLOSING);
    EXPECT_TRUE(Headless::driver().isMinimized(window));
    EXPECT_EQ(Headless::screenPixel(X + 50, Y + 50), GetSysColor(COLOR_BACKGROUND));
    const auto sizes = taken(window, WM_SIZE);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back().wParam, static_cast<WPARAM>(SIZE_MINIMIZED));
    EXPECT_NE(GetActiveWindow(), window);

    ShowWindow(window, SW_RESTORE);
    Headless::runUntilIdle();
    EXPECT_FALSE(IsIconic(window));
    EXPECT_TRUE(IsWindowVisible(owned));
    EXPECT_EQ(GetActiveWindow(), window);
    EXPECT_EQ(Headless::screenPixel(X + 50, Y + 50), RGB(200, 10, 10));
    RECT r;
    GetWindowRect(window, &r);
    EXPECT_EQ(r.left, X);
    EXPECT_EQ(r.right, X + W);
}

TEST_F(DisplayFrame, DraggingTheCaptionMovesTheWindow)
{
    HWND window = topLevel(X, Y, W, H);
    SetWindowLongA(window, GWL_USERDATA, static_cast<LONG_PTR>(RGB(10, 200, 10)));
    show(window);
    messageLog().clear();
    Headless::drag(POINT {X + 60, Y + 10}, POINT {X + 160, Y + 60});
    Headless::runUntilIdle();
    RECT r;
    GetWindowRect(window, &r);
    EXPECT_EQ(r.left, X + 100);
    EXPECT_EQ(r.top, Y + 50);
    EXPECT_EQ(r.right - r.left, W);
    EXPECT_EQ(messagesOf(window, {WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}),
              (std::vector<UINT> {WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}));
    EXPECT_EQ(GetCapture(), nullptr);
    // The pixels moved with it.
    EXPECT_EQ(Headless::screenPixel(X + 150, Y + 100), RGB(10, 200, 10));
    EXPECT_EQ(Headless::screenPixel(X + 50, Y + 50), GetSysColor(COLOR_BACKGROUND));
}

TEST_F(DisplayFrame, DraggingTheBorderSizesTheWindowDownToItsMinimum)
{
    HWND window = topLevel(X, Y, W, H);
    show(window);
    Headless::mouseMove(X + W - 1, Y + H - 1);
    Headless::runUntilIdle();
    EXPECT_EQ(Headless::driver().cursor(), LoadCursorA(nullptr, IDC_SIZEALL));
    messageLog().clear();
    Headless::drag(POINT {X + W - 1, Y + H - 1}, POINT {X + W + 39, Y + H + 29});
    Headless::runUntilIdle();
    RECT r;
    GetWindowRect(window, &r);
    EXPECT_EQ(r.left, X);
    EXPECT_EQ(r.right - r.left, W + 40);
    EXPECT_EQ(r.bottom - r.top, H + 30);
    const auto sizes = taken(window, WM_SIZE);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(LOWORD(sizes.back().lParam), W + 40 - 8);
    // The frame was drawn anew at the new size.
    EXPECT_EQ(Headless::screenPixel(X + W + 39, Y + H + 29), GetSysColor(COLOR_3DDKSHADOW));

    // The left edge stops at the smallest width.
    Headless::mouseMove(X + 1, Y + 60);
    Headless::runUntilIdle();
    EXPECT_EQ(Headless::driver().cursor(), LoadCursorA(nullptr, IDC_SIZEWE));
    Headless::drag(POINT {X + 1, Y + 60}, POINT {X + 400, Y + 60});
    Headless::runUntilIdle();
    GetWindowRect(window, &r);
    EXPECT_EQ(r.right, X + W + 40);
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXMINTRACK));
}

struct MenuRequest {
    HWND window;
    POINT at;
};
std::vector<MenuRequest> g_menuRequests;

TEST_F(DisplayFrame, IconAndAltSpaceAskForTheSystemMenu)
{
    setSystemMenuTracker([](HWND window, POINT at) { g_menuRequests.push_back({window, at}); });
    HWND window = topLevel(X, Y, W, H);
    SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(LoadIconA(nullptr, IDI_APPLICATION)));
    show(window);
    SetFocus(window);
    EXPECT_EQ(SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(X + 10, Y + 12)), HTSYSMENU);
    // The icon is drawn where the title would otherwise start.
    bool iconDrawn = false;
    for (int x = X + 6; x < X + 22; ++x)
        iconDrawn = iconDrawn || Headless::screenPixel(x, Y + 12) != Headless::screenPixel(X + 4, Y + 12);
    EXPECT_TRUE(iconDrawn);
    g_menuRequests.clear();
    Headless::click(X + 10, Y + 12);
    Headless::runUntilIdle();
    ASSERT_EQ(g_menuRequests.size(), 1u);
    EXPECT_EQ(g_menuRequests[0].window, window);
    EXPECT_EQ(g_menuRequests[0].at.x, X + 10);
    Headless::advanceTime(1000);
    Headless::keyDown(VK_MENU);
    Headless::pressKey(VK_SPACE);
    Headless::keyUp(VK_MENU);
    Headless::runUntilIdle();
    ASSERT_EQ(g_menuRequests.size(), 2u);
    EXPECT_EQ(g_menuRequests[1].at.x, X + 4); // under the icon, at the client area's corner
    EXPECT_EQ(g_menuRequests[1].at.y, Y + 23);
    setSystemMenuTracker(nullptr);
}

// Compares with a golden PNG, allowing small differences where text is
// smoothed; LUMO_REBASELINE=1 writes the golden file anew.
void expectMatchesGolden(const gdi::Surface& pixels, const std::string& name)
{
    const std::string path = std::string(LUMO_DISPLAY_GOLDEN_DIR) + "/" + name;
    if (std::getenv("LUMO_REBASELINE")) {
        std::filesystem::create_directories(LUMO_DISPLAY_GOLDEN_DIR);
        ASSERT_TRUE(gdi::PngCodec::writeFile(path, pixels));
        return;
    }
    auto golden = gdi::PngCodec::readFile(path);
    ASSERT_TRUE(golden) << "missing " << path;
    ASSERT_EQ(golden->width(), pixels.width());
    ASSERT_EQ(golden->height(), pixels.height());
    int differing = 0;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) {
            const auto a = golden->pixel(x, y), b = pixels.pixel(x, y);
            for (int shift : {0, 8, 16})
                if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 64) {
                    ++differing;
                    break;
                }
        }
    EXPECT_LE(differing, pixels.width() * pixels.height() / 100) << name;
}

TEST_F(DisplayFrame, SmallWindowMatchesItsGoldenSnapshot)
{
    HWND window = topLevel(40, 40, 160, 60, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, "Probe", "Lumo");
    HWND inner = CreateWindowExA(WS_EX_CLIENTEDGE, "Probe", "", WS_CHILD | WS_VISIBLE, 8, 6, 60, 20, window, nullptr,
                                 nullptr, nullptr);
    SetWindowLongA(inner, GWL_USERDATA, static_cast<LONG_PTR>(RGB(255, 255, 255)));
    show(window);
    expectMatchesGolden(Headless::window(window), "frame.png");
}

} // namespace
} // namespace lumo::test
