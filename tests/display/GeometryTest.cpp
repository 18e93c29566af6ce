// Window geometry: frames and client areas, coordinate conversions, hit
// testing, relations and z-order, text, properties and subclassing.
#include "DisplayTestSupport.h"

#include <cstring>

using lumo::display::Headless;

namespace lumo::test {
namespace {

class DisplayGeometry : public DisplayTest {};

TEST_F(DisplayGeometry, ClientAreaFollowsTheFrameOfEachStyle)
{
    struct Case {
        DWORD style;
        DWORD exStyle;
        // Frame thickness on each side; for WS_OVERLAPPEDWINDOW at 200 x 150 the client is 192 x
        // 123 and its origin is at (54, 83).
        RECT insets; // left, top, right, bottom
    };
    const Case cases[] = {
        {WS_OVERLAPPEDWINDOW, 0, {4, 23, 4, 4}},           // sizing frame and caption
        {WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, {3, 22, 3, 3}}, // dialog frame and caption
        {WS_POPUP | WS_BORDER, 0, {1, 1, 1, 1}},
        {WS_POPUP, 0, {0, 0, 0, 0}},
        {WS_POPUP | WS_CAPTION, WS_EX_CLIENTEDGE, {5, 24, 5, 5}},
    };
    for (const auto& c : cases) {
        HWND window = CreateWindowExA(c.exStyle, "Probe", "", c.style, 50, 60, 200, 150, nullptr, nullptr, nullptr,
                                      nullptr);
        made_.push_back(window);
        RECT client;
        ASSERT_TRUE(GetClientRect(window, &client));
        // The style is streamed in hex to name the failing case.
        EXPECT_EQ(client.right, 200 - c.insets.left - c.insets.right) << std::hex << c.style;
        EXPECT_EQ(client.bottom, 150 - c.insets.top - c.insets.bottom) << std::hex << c.style;
        POINT origin {0, 0};
        ClientToScreen(window, &origin);
        EXPECT_EQ(origin.x, 50 + c.insets.left);
        EXPECT_EQ(origin.y, 60 + c.insets.top);
        // AdjustWindowRectEx gives back the window rectangle of a client area.
        RECT adjusted {origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
        // Passing FALSE for the menu, AdjustWindowRectEx grows the client rectangle by the same
        // insets; if it matches GetWindowRect, both agree on the frame.
        AdjustWindowRectEx(&adjusted, c.style, FALSE, c.exStyle);
        RECT window_rect;
        GetWindowRect(window, &window_rect);
        EXPECT_TRUE(EqualRect(&adjusted, &window_rect)) << std::hex << c.style;
    }
}

TEST_F(DisplayGeometry, PointsConvertBetweenScreenParentAndChild)
{
    HWND top = topLevel(100, 50, 300, 200);
    // Its window rectangle starts at top's client origin (104, 73) plus (10, 20), that is (114,
    // 93), and its 1-pixel border puts its client origin at (115, 94).
    HWND inner = child(top, 10, 20, 100, 80, WS_BORDER);
    HWND innermost = child(inner, 5, 6, 30, 30);

    POINT p {0, 0};
    ClientToScreen(inner, &p);
    EXPECT_EQ(p.x, 100 + 4 + 10 + 1);
    EXPECT_EQ(p.y, 50 + 23 + 20 + 1);
    // innermost sits at (5, 6) in inner's client area and has no border, so inner's client origin
    // lies at (-5, -6) in innermost's client area.
    ScreenToClient(innermost, &p);
    EXPECT_EQ(p.x, -5);
    EXPECT_EQ(p.y, -6);

    RECT r;
    GetWindowRect(innermost, &r);
    EXPECT_EQ(r.left, 100 + 4 + 10 + 1 + 5);
    EXPECT_EQ(r.right - r.left, 30);

    POINT points[2] = {{0, 0}, {7, 8}};
    // innermost's client origin is (120, 100) on screen and top's is (104, 73), so every point
    // shifts by (16, 27): (7, 8) becomes (23, 35). The return value packs that shift as signed x
    // in the low word and y in the high word.
    const int offset = MapWindowPoints(innermost, top, points, 2);
    EXPECT_EQ(points[0].x, 16);
    EXPECT_EQ(points[0].y, 27);
    EXPECT_EQ(points[1].x, 23);
    EXPECT_EQ(points[1].y, 35);
    EXPECT_EQ(static_cast<short>(LOWORD(offset)), 16);
    EXPECT_EQ(static_cast<short>(HIWORD(offset)), 27);
    // Null is the screen.
    POINT q {0, 0};
    MapWindowPoints(top, nullptr, &q, 1);
    EXPECT_EQ(q.x, 104);
    EXPECT_EQ(q.y, 73);

    // This handle value was never returned by CreateWindowEx here, and the conversion is expected
    // to fail.
    EXPECT_FALSE(ClientToScreen(reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x12345)), &q));
}

TEST_F(DisplayGeometry, WindowFromPointSkipsHiddenAndDisabledChildren)
{
    HWND top = topLevel(100, 50, 300, 200);
    HWND a = child(top, 10, 10, 50, 50);
    HWND b = child(top, 100, 10, 50, 50);
    HWND c = child(top, 200, 10, 50, 50);
    show(top);
    EXPECT_EQ(WindowFromPoint(screenOf(a, 5, 5)), a);
    EXPECT_EQ(WindowFromPoint(screenOf(top, 70, 100)), top);
    // (150, 55) lies in top's caption; the non-client area still counts as top.
    EXPECT_EQ(WindowFromPoint(POINT {150, 55}), top); // caption
    // Left of top, and SetUp left the desktop empty.
    EXPECT_EQ(WindowFromPoint(POINT {20, 20}), nullptr);
    ShowWindow(b, SW_HIDE);
    // A hidden child is skipped and the point falls through to its parent; a disabled child (at
    // 761) is treated the same way.
    EXPECT_EQ(WindowFromPoint(screenOf(top, 110, 20)), top);
    EnableWindow(c, FALSE);
    EXPECT_EQ(WindowFromPoint(screenOf(top, 210, 20)), top);
    // A hidden top-level window is not there at all.
    ShowWindow(top, SW_HIDE);
    EXPECT_EQ(WindowFromPoint(screenOf(top, 70, 100)), nullptr);
}

TEST_F(DisplayGeometry, ZOrderDecidesWhichWindowIsHit)
{
    HWND lower = topLevel(100, 100, 200, 200, WS_POPUP | WS_VISIBLE);
    HWND upper = topLevel(150, 150, 200, 200, WS_POPUP | WS_VISIBLE);
    // The later window is on top where both overlap.
    EXPECT_EQ(WindowFromPoint(POINT {200, 200}), upper);
    EXPECT_EQ(GetWindow(upper, GW_HWNDNEXT), lower);
    BringWindowToTop(lower);
    EXPECT_EQ(WindowFromPoint(POINT {200, 200}), lower);
    EXPECT_EQ(GetWindow(lower, GW_HWNDNEXT), upper);
    // With a null argument GetTopWindow gives the first top-level window in z-order.
    EXPECT_EQ(GetTopWindow(nullptr), lower);

    HWND topmost = CreateWindowExA(WS_EX_TOPMOST, "Probe", "", WS_POPUP | WS_VISIBLE, 180, 180, 50, 50, nullptr,
                                   nullptr, nullptr, nullptr);
    made_.push_back(topmost);
    BringWindowToTop(upper);
    // A topmost window stays above windows raised after it.
    EXPECT_EQ(WindowFromPoint(POINT {200, 200}), topmost);
    // (300, 300) is outside topmost (180..230) and outside lower, whose right edge at 300 is
    // exclusive, so upper is hit.
    EXPECT_EQ(WindowFromPoint(POINT {300, 300}), upper);
}

TEST_F(DisplayGeometry, OwnedWindowsStayAboveTheirOwner)
{
    HWND owner = topLevel(100, 100, 300, 200, WS_POPUP | WS_VISIBLE);
    HWND owned = CreateWindowExA(0, "Probe", "", WS_POPUP | WS_VISIBLE, 150, 150, 100, 100, owner, nullptr, nullptr,
                                 nullptr);
    made_.push_back(owned);
    HWND stranger = topLevel(120, 120, 300, 200, WS_POPUP | WS_VISIBLE);
    // stranger, created last, lies above both owner and owned at (200, 200).
    EXPECT_EQ(WindowFromPoint(POINT {200, 200}), stranger);
    // Bringing the owner forward brings what it owns along, still above it.
    Headless::click(110, 110);
    Headless::runUntilIdle();
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(WindowFromPoint(POINT {200, 200}), owned);
    // (130, 130) is inside stranger too, so owner being hit there shows that it rose above
    // stranger.
    EXPECT_EQ(WindowFromPoint(POINT {130, 130}), owner);
    EXPECT_EQ(GetWindow(owned, GW_HWNDNEXT), owner);
}

TEST_F(DisplayGeometry, ChildrenKeepTheirOrderAndRelations)
{
    HWND top = topLevel(0, 0, 300, 200);
    HWND first = child(top, 0, 0, 10, 10, 0, "Probe", 101);
    HWND second = child(top, 20, 0, 10, 10, 0, "Probe", 102);
    // A WS_POPUP created with top as its parent argument is owned by top, not a child of it.
    HWND popup = CreateWindowExA(0, "Probe", "", WS_POPUP, 0, 0, 10, 10, top, nullptr, nullptr, nullptr);
    made_.push_back(popup);
    EXPECT_EQ(GetParent(first), top);
    EXPECT_EQ(GetParent(popup), top); // a popup's parent is its owner
    EXPECT_EQ(GetParent(top), nullptr);
    EXPECT_EQ(GetWindow(popup, GW_OWNER), top);
    EXPECT_TRUE(IsChild(top, first));
    EXPECT_FALSE(IsChild(top, popup));
    // Each new child goes to the top of its siblings, so the list runs newest first.
    EXPECT_EQ(GetWindow(top, GW_CHILD), second); // newest on top
    EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), first);
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), nullptr);
    SetWindowPos(second, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(top, GW_CHILD), first);
    // GW_HWNDLAST from any sibling gives the bottom one.
    EXPECT_EQ(GetWindow(first, GW_HWNDLAST), second);
    EXPECT_EQ(GetDlgItem(top, 102), second);
    EXPECT_EQ(GetDlgCtrlID(first), 101);
    EXPECT_EQ(GetDlgItem(top, 999), nullptr);
}

TEST_F(DisplayGeometry, MovingAndSizingTellsTheWindowItsClientArea)
{
    HWND top = topLevel(0, 0, 300, 200);
    HWND inner = child(top, 0, 0, 50, 50, WS_BORDER);
    messageLog().clear();
    // 120 x 60 minus a 1-pixel border on every side gives a 118 x 58 client area; the client
    // origin is (31, 41) in the parent's client area. Exactly one WM_SIZE and one WM_MOVE are
    // sent.
    MoveWindow(inner, 30, 40, 120, 60, TRUE);
    const auto sizes = taken(inner, WM_SIZE);
    const auto moves = taken(inner, WM_MOVE);
    ASSERT_EQ(sizes.size(), 1u);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(LOWORD(sizes[0].lParam), 118); // inside the border
    EXPECT_EQ(HIWORD(sizes[0].lParam), 58);
    EXPECT_EQ(LOWORD(moves[0].lParam), 31); // client origin in the parent's client area
    EXPECT_EQ(HIWORD(moves[0].lParam), 41);
    // Moving without sizing says nothing about size.
    messageLog().clear();
    SetWindowPos(inner, nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_TRUE(taken(inner, WM_SIZE).empty());
    EXPECT_EQ(taken(inner, WM_MOVE).size(), 1u);
}

// Finds the previous procedure in the "previous" property, which the test stores before it swaps
// procedures. It upper-cases WM_SETTEXT text and passes every other message on unchanged; loud
// lives until CallWindowProcA returns.
LRESULT CALLBACK shoutingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto previous = reinterpret_cast<WNDPROC>(GetPropA(window, "previous"));
    // A null text pointer is passed through untouched.
    if (message == WM_SETTEXT && lParam) {
        std::string loud = reinterpret_cast<const char*>(lParam);
        for (char& c : loud)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return CallWindowProcA(previous, window, message, wParam, reinterpret_cast<LPARAM>(loud.c_str()));
    }
    return CallWindowProcA(previous, window, message, wParam, lParam);
}

TEST_F(DisplayGeometry, TextGoesThroughTheProcedureAndSubclassingSeesIt)
{
    HWND top = topLevel(0, 0, 100, 100, WS_OVERLAPPEDWINDOW, "Probe", "first");
    // Six bytes hold five characters and the terminator; GetWindowTextA returns the count copied,
    // without the terminator.
    char buffer[6];
    EXPECT_EQ(GetWindowTextA(top, buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "first");
    EXPECT_TRUE(SetWindowTextA(top, "a longer title"));
    EXPECT_EQ(GetWindowTextLengthA(top), 14);
    EXPECT_EQ(GetWindowTextA(top, buffer, sizeof buffer), 5); // cut to the buffer
    EXPECT_STREQ(buffer, "a lon");

    const auto previous = GetWindowLongA(top, GWL_WNDPROC);
    // Stored before the swap so that shoutingProc finds it on the very first message it gets.
    ASSERT_TRUE(SetPropA(top, "previous", reinterpret_cast<HANDLE>(previous)));
    // SetWindowLongA returns the value it replaced.
    EXPECT_EQ(SetWindowLongA(top, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&shoutingProc)), previous);
    messageLog().clear();
    SetWindowTextA(top, "quiet");
    char text[16];
    GetWindowTextA(top, text, sizeof text);
    EXPECT_STREQ(text, "QUIET");
    // probeProc, still called through CallWindowProcA, logs the message once.
    EXPECT_EQ(taken(top, WM_SETTEXT).size(), 1u); // the old procedure still hears it

    EXPECT_EQ(GetPropA(top, "missing"), nullptr);
    // RemovePropA hands back the stored handle and removes the property.
    EXPECT_EQ(RemovePropA(top, "previous"), reinterpret_cast<HANDLE>(previous));
    EXPECT_EQ(GetPropA(top, "previous"), nullptr);
    EXPECT_FALSE(SetWindowTextA(reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x12345)), "x"));
}

TEST_F(DisplayGeometry, VisibilityFollowsTheParentChain)
{
    HWND top = topLevel(0, 0, 100, 100);
    HWND inner = child(top, 0, 0, 10, 10);
    // The default style has no WS_VISIBLE, and IsWindowVisible checks every window up the parent
    // chain.
    EXPECT_FALSE(IsWindowVisible(inner)); // its parent is hidden
    show(top);
    EXPECT_TRUE(IsWindowVisible(inner));
    EXPECT_FALSE(ShowWindow(inner, SW_HIDE) == FALSE); // it was visible
    EXPECT_FALSE(IsWindowVisible(inner));
    EXPECT_TRUE(IsWindowEnabled(inner));
    // EnableWindow returns nonzero only if the window was disabled before, so it returns FALSE
    // here and TRUE at the next call.
    EXPECT_FALSE(EnableWindow(inner, FALSE)); // was enabled
    EXPECT_FALSE(IsWindowEnabled(inner));
    EXPECT_TRUE(EnableWindow(inner, TRUE));
}

TEST_F(DisplayGeometry, StyleChangesAreAnnounced)
{
    HWND top = topLevel(0, 0, 100, 100, WS_POPUP);
    messageLog().clear();
    SetWindowLongA(top, GWL_STYLE, WS_POPUP | WS_BORDER);
    // Setting the same style again sends nothing, so exactly one pair is logged.
    SetWindowLongA(top, GWL_STYLE, WS_POPUP | WS_BORDER); // no change, no news
    EXPECT_EQ(messagesOf(top, {WM_STYLECHANGING, WM_STYLECHANGED}),
              (std::vector<UINT> {WM_STYLECHANGING, WM_STYLECHANGED}));
    // WM_STYLECHANGED's wParam says which index changed.
    EXPECT_EQ(taken(top, WM_STYLECHANGED)[0].wParam, static_cast<WPARAM>(GWL_STYLE));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(top, GWL_STYLE)), static_cast<DWORD>(WS_POPUP | WS_BORDER));
    // The frame follows once the window is told its frame changed.
    SetWindowPos(top, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    RECT client;
    GetClientRect(top, &client);
    EXPECT_EQ(client.right, 98);
}

} // namespace
} // namespace lumo::test
