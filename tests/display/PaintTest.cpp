// Painting: when WM_PAINT comes, how update areas merge, what BeginPaint
// clips to, erasing, and parents painting before their children.
#include "DisplayTestSupport.h"

using lumo::display::Headless;

namespace lumo::test {
namespace {

// The fixture adds nothing to DisplayTest.
class DisplayPaint : public DisplayTest {};

// Tests store one of these in GWL_USERDATA and compare screen pixels against it after painting.
constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);
constexpr COLORREF Green = RGB(0, 160, 0);

TEST_F(DisplayPaint, PaintComesOnlyWhenNothingElseWaits)
{
    HWND top = topLevel(10, 10, 200, 100);
    show(top);
    messageLog().clear();
    // WM_PAINT comes from the update area rather than the queue, so the two messages posted after
    // the invalidation still arrive first.
    InvalidateRect(top, nullptr, FALSE);
    PostMessageA(top, WM_USER + 1, 0, 0);
    PostMessageA(top, WM_USER + 2, 0, 0);
    Headless::runUntilIdle();
    EXPECT_EQ(messagesOf(top, {WM_USER + 1, WM_USER + 2, WM_PAINT}),
              (std::vector<UINT> {WM_USER + 1, WM_USER + 2, WM_PAINT}));
    // Painting validated the window: nothing more comes.
    EXPECT_EQ(Headless::runUntilIdle(), 0);
}

TEST_F(DisplayPaint, InvalidationsMergeIntoOnePaint)
{
    // The WS_POPUP windows in these tests put client 0,0 at the window's screen corner, as the
    // pixel checks rely on.
    HWND top = topLevel(10, 10, 300, 200, WS_POPUP);
    show(top);
    messageLog().clear();
    const RECT a {10, 10, 30, 20};
    const RECT b {50, 40, 60, 90};
    InvalidateRect(top, &a, FALSE);
    InvalidateRect(top, &b, FALSE);
    RECT update;
    // The update rectangle is the bounding box of both parts: left and top from a (10,10), right
    // and bottom from b (60,90).
    ASSERT_TRUE(GetUpdateRect(top, &update, FALSE));
    EXPECT_EQ(update.left, 10);
    EXPECT_EQ(update.top, 10);
    EXPECT_EQ(update.right, 60);
    EXPECT_EQ(update.bottom, 90);
    // Validating a part keeps the rest.
    ValidateRect(top, &a);
    // With a validated, the bounds shrink to b alone, starting at 50,40.
    GetUpdateRect(top, &update, FALSE);
    EXPECT_EQ(update.left, 50);
    EXPECT_EQ(update.top, 40);
    // Invalidating a again before running gives a single paint covering both, 10 to 90.
    InvalidateRect(top, &a, FALSE);
    Headless::runUntilIdle();
    const auto paints = taken(top, WM_PAINT);
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints[0].paint.left, 10);
    EXPECT_EQ(paints[0].paint.bottom, 90);
    EXPECT_FALSE(GetUpdateRect(top, &update, FALSE));
    // Outside the client area nothing is invalid.
    const RECT outside {400, 400, 500, 500};
    // 400 to 500 lies beyond the 300 by 200 client, so clipping leaves nothing invalid.
    InvalidateRect(top, &outside, FALSE);
    EXPECT_FALSE(GetUpdateRect(top, nullptr, FALSE));
}

TEST_F(DisplayPaint, BeginPaintClipsToTheUpdateArea)
{
    HWND top = topLevel(100, 100, 200, 100, WS_POPUP);
    SetWindowLongA(top, GWL_USERDATA, static_cast<LONG_PTR>(Blue));
    show(top);
    EXPECT_EQ(Headless::screenPixel(150, 150), Blue);
    SetWindowLongA(top, GWL_USERDATA, static_cast<LONG_PTR>(Red));
    // Client 20,10 to 40,30 is screen 120,110 to 140,130, with the right and bottom edges
    // excluded.
    const RECT part {20, 10, 40, 30};
    InvalidateRect(top, &part, FALSE);
    Headless::runUntilIdle();
    // The handler filled the whole client area, but only the update area changed.
    EXPECT_EQ(Headless::screenPixel(120, 110), Red);
    // 139,129 is the last pixel inside; 140,129, 119,110 and 120,130 lie just outside and keep the
    // old blue.
    EXPECT_EQ(Headless::screenPixel(139, 129), Red);
    EXPECT_EQ(Headless::screenPixel(140, 129), Blue);
    EXPECT_EQ(Headless::screenPixel(119, 110), Blue);
    EXPECT_EQ(Headless::screenPixel(120, 130), Blue);
}

TEST_F(DisplayPaint, EraseComesBeforePaintWhenAskedFor)
{
    HWND top = topLevel(0, 0, 100, 100, WS_POPUP);
    show(top);
    messageLog().clear();
    // With bErase FALSE no erase is sent; the TRUE call below is what brings WM_ERASEBKGND first.
    InvalidateRect(top, nullptr, FALSE);
    Headless::runUntilIdle();
    EXPECT_EQ(messagesOf(top, {WM_ERASEBKGND, WM_PAINT}), (std::vector<UINT> {WM_PAINT}));
    messageLog().clear();
    InvalidateRect(top, nullptr, TRUE);
    Headless::runUntilIdle();
    EXPECT_EQ(messagesOf(top, {WM_ERASEBKGND, WM_PAINT}), (std::vector<UINT> {WM_ERASEBKGND, WM_PAINT}));
    // The class brush (the face colour) erased the background.
    EXPECT_EQ(Headless::screenPixel(50, 50), GetSysColor(COLOR_BTNFACE));
}

TEST_F(DisplayPaint, ParentsPaintBeforeChildrenAndChildrenStayOnTop)
{
    HWND top = topLevel(0, 0, 200, 200, WS_POPUP);
    HWND inner = child(top, 50, 50, 40, 40);
    SetWindowLongA(top, GWL_USERDATA, static_cast<LONG_PTR>(Red));
    SetWindowLongA(inner, GWL_USERDATA, static_cast<LONG_PTR>(Green));
    messageLog().clear();
    show(top);
    std::vector<HWND> order;
    for (const auto& e : messageLog())
        if (e.message == WM_PAINT)
            order.push_back(e.window);
    // The parent paints before the child, so the child's green stays on top of the red fill at
    // 60,60.
    EXPECT_EQ(order, (std::vector<HWND> {top, inner}));
    EXPECT_EQ(Headless::screenPixel(60, 60), Green);
    EXPECT_EQ(Headless::screenPixel(10, 10), Red);

    // Moving the child repaints what it uncovered.
    MoveWindow(inner, 120, 120, 40, 40, TRUE);
    Headless::runUntilIdle();
    EXPECT_EQ(Headless::screenPixel(60, 60), Red);
    EXPECT_EQ(Headless::screenPixel(130, 130), Green);

    // A parent that clips its children cannot paint over them.
    SetWindowLongA(top, GWL_STYLE, GetWindowLongA(top, GWL_STYLE) | WS_CLIPCHILDREN);
    SetWindowLongA(top, GWL_USERDATA, static_cast<LONG_PTR>(Blue));
    messageLog().clear();
    InvalidateRect(top, nullptr, FALSE);
    Headless::runUntilIdle();
    EXPECT_TRUE(taken(inner, WM_PAINT).empty());
    EXPECT_EQ(Headless::screenPixel(130, 130), Green);
    EXPECT_EQ(Headless::screenPixel(10, 10), Blue);
}

TEST_F(DisplayPaint, UpdateWindowAndRedrawWindowPaintAtOnce)
{
    HWND top = topLevel(0, 0, 100, 100, WS_POPUP);
    HWND inner = child(top, 10, 10, 20, 20);
    show(top);
    messageLog().clear();
    InvalidateRect(top, nullptr, FALSE);
    // UpdateWindow paints before returning, so the counts hold without running the queue; inner is
    // painted here as well.
    UpdateWindow(top);
    EXPECT_EQ(taken(top, WM_PAINT).size(), 1u); // without taking messages
    EXPECT_EQ(taken(inner, WM_PAINT).size(), 1u);

    messageLog().clear();
    // RDW_NOCHILDREN keeps inner out, and RDW_UPDATENOW paints before the call returns.
    RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN | RDW_UPDATENOW);
    EXPECT_EQ(taken(top, WM_PAINT).size(), 1u);
    EXPECT_TRUE(taken(inner, WM_PAINT).empty());

    messageLog().clear();
    RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    // Validating top_ alone cancels its own paint while inner stays invalid from RDW_ALLCHILDREN.
    RedrawWindow(top, nullptr, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
    Headless::runUntilIdle();
    EXPECT_TRUE(taken(top, WM_PAINT).empty());
    EXPECT_EQ(taken(inner, WM_PAINT).size(), 1u);

    // An internal paint comes even with nothing invalid, once.
    messageLog().clear();
    // Two internal-paint requests collapse into one WM_PAINT whose paint rectangle is empty.
    RedrawWindow(top, nullptr, nullptr, RDW_INTERNALPAINT | RDW_NOCHILDREN);
    RedrawWindow(top, nullptr, nullptr, RDW_INTERNALPAINT | RDW_NOCHILDREN);
    Headless::runUntilIdle();
    const auto paints = taken(top, WM_PAINT);
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_TRUE(IsRectEmpty(&paints[0].paint));
}

TEST_F(DisplayPaint, RegionsInvalidateAndGetUpdateRectCanEraseAtOnce)
{
    HWND top = topLevel(0, 0, 200, 100, WS_POPUP);
    show(top);
    HRGN region = CreateRectRgn(30, 20, 60, 50);
    HRGN other = CreateRectRgn(100, 60, 110, 70);
    // The union of 30,20 to 60,50 and 100,60 to 110,70 has the bounding box 30,20 to 110,70.
    CombineRgn(region, region, other, RGN_OR);
    ASSERT_TRUE(InvalidateRgn(top, region, TRUE));
    DeleteObject(region);
    DeleteObject(other);
    RECT update;
    ASSERT_TRUE(GetUpdateRect(top, &update, FALSE));
    EXPECT_EQ(update.left, 30);
    EXPECT_EQ(update.bottom, 70);
    messageLog().clear();
    // Asking with erase erases now, so painting does not erase again.
    ASSERT_TRUE(GetUpdateRect(top, &update, TRUE));
    // The erase was sent during the call itself, before any message was taken.
    EXPECT_EQ(messagesOf(top, {WM_ERASEBKGND, WM_PAINT}), (std::vector<UINT> {WM_ERASEBKGND}));
    Headless::runUntilIdle();
    EXPECT_EQ(messagesOf(top, {WM_ERASEBKGND, WM_PAINT}), (std::vector<UINT> {WM_ERASEBKGND, WM_PAINT}));
    // A region handle never returned by CreateRectRgn is refused with FALSE.
    EXPECT_FALSE(InvalidateRgn(top, reinterpret_cast<HRGN>(static_cast<ULONG_PTR>(0x7777)), TRUE));
}

TEST_F(DisplayPaint, HiddenWindowsGetNoPaint)
{
    HWND top = topLevel(0, 0, 100, 100, WS_POPUP);
    // A hidden window's invalid area produces no paint until it is shown.
    InvalidateRect(top, nullptr, TRUE);
    Headless::runUntilIdle();
    EXPECT_TRUE(taken(top, WM_PAINT).empty());
    show(top);
    EXPECT_EQ(taken(top, WM_PAINT).size(), 1u);
}

} // namespace
} // namespace lumo::test
