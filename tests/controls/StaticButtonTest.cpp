// Static text placement and clicks; buttons clicked by mouse and keys,
// check boxes, and owner-drawn buttons drawn by their parent.
#include "ControlsTestSupport.h"

using lumo::display::Headless;

namespace lumo::test {
namespace {

class StaticControl : public ControlsTest {};

TEST_F(StaticControl, TextIsPlacedByItsAlignmentStyle)
{
    struct Case {
        const char* what;
        DWORD style;
    };
    // The same text at width 300 is drawn in four labels stacked 30 pixels apart, one label per
    // alignment style.
    const Case cases[] = {{"left", SS_LEFT}, {"centre", SS_CENTER}, {"right", SS_RIGHT}, {"simple", SS_SIMPLE}};
    const int width = 300;
    RECT boxes[4] {};
    for (int i = 0; i < 4; ++i) {
        HWND label = make(WC_STATICA, "Output folder", cases[i].style, 10, 10 + 30 * i, width, 20);
        // inkBox bounds the drawn pixels; a negative right edge is taken to mean nothing was
        // drawn.
        boxes[i] = inkBox(label);
        SCOPED_TRACE(cases[i].what);
        ASSERT_GE(boxes[i].right, 0) << "nothing drawn";
        EXPECT_LE(boxes[i].top, 6) << "text sits at the top";
    }
    // The width comes from the left-aligned box; for example, a text 90 wide must start near (300
    // - 90) / 2 = 105, give or take 3.
    const int textWidth = boxes[0].right - boxes[0].left;
    EXPECT_LE(boxes[0].left, 2);
    EXPECT_NEAR(boxes[1].left, (width - textWidth) / 2, 3);
    EXPECT_GE(boxes[2].right, width - 3);
    EXPECT_LE(boxes[3].left, 2);
}

TEST_F(StaticControl, CentreImageCentresTextVerticallyAndSimpleDoesNotWrap)
{
    HWND centred = make(WC_STATICA, "Total time", SS_LEFT | SS_CENTERIMAGE, 10, 10, 200, 40);
    const RECT box = inkBox(centred);
    // The label is 40 high, so vertically centred ink should have its middle near row 20.
    const int middle = (box.top + box.bottom) / 2;
    EXPECT_NEAR(middle, 20, 3);

    // A narrow label: the wrapping style breaks the words onto a second
    // line, the simple style keeps one line and cuts it off.
    HWND wrapping = make(WC_STATICA, "Add video files", SS_LEFT, 10, 60, 60, 60);
    HWND simple = make(WC_STATICA, "Add video files", SS_SIMPLE, 100, 60, 60, 60);
    const RECT wrapped = inkBox(wrapping), single = inkBox(simple);
    // For example, if one line is 12 pixels tall, the wrapped text must be more than 2 * 12 - 4 =
    // 20 pixels tall, that is, at least two lines.
    EXPECT_GT(wrapped.bottom - wrapped.top, 2 * (single.bottom - single.top) - 4);
}

TEST_F(StaticControl, PrefixUnderlinesUnlessNoPrefix)
{
    HWND prefixed = make(WC_STATICA, "&Ok", SS_LEFT, 10, 10, 100, 20);
    HWND plain = make(WC_STATICA, "&Ok", SS_LEFT | SS_NOPREFIX, 10, 40, 100, 20);
    const RECT a = inkBox(prefixed), b = inkBox(plain);
    // The ampersand itself is drawn only with SS_NOPREFIX.
    EXPECT_GT(b.right - b.left, a.right - a.left);
}

TEST_F(StaticControl, NotifyStyleReportsClicksOthersLetThemThrough)
{
    // The last argument is the control id, which the parent's WM_COMMAND records carry back.
    HWND notifying = make(WC_STATICA, "Home page", SS_SIMPLE | SS_NOTIFY, 10, 10, 100, 20, 1047);
    HWND silent = make(WC_STATICA, "Label", SS_LEFT, 10, 40, 100, 20, 1048);
    clickAt(notifying, 5, 5);
    clickAt(silent, 5, 5);
    const auto clicks = heardOf(WM_COMMAND, STN_CLICKED);
    // Only the SS_NOTIFY label reports STN_CLICKED; the click on the plain label produces no
    // record.
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].id, 1047);
    EXPECT_EQ(clicks[0].from, notifying);
}

TEST_F(StaticControl, ShapesUseTheirColours)
{
    HWND black = make(WC_STATICA, "", SS_BLACKRECT, 10, 10, 40, 20);
    HWND frame = make(WC_STATICA, "", SS_BLACKFRAME, 60, 10, 40, 20);
    HWND etched = make(WC_STATICA, "", SS_ETCHEDHORZ, 110, 10, 100, 2);
    // Point (20,10) lies inside the filled rectangle. The frame has its border colour at x 0 and
    // the button face inside it.
    EXPECT_EQ(pixelOf(black, 20, 10), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(pixelOf(frame, 0, 10), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(pixelOf(frame, 20, 10), GetSysColor(COLOR_BTNFACE));
    // The etched line is 2 pixels high: the shadow colour is on row 0 and the highlight colour on
    // row 1.
    EXPECT_EQ(pixelOf(etched, 50, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(pixelOf(etched, 50, 1), GetSysColor(COLOR_BTNHIGHLIGHT));
}

TEST_F(StaticControl, ImagesAreDrawnAtTheCornerOrCentred)
{
    std::vector<std::uint32_t> red(8 * 8, 0xFFFF0000u);
    HBITMAP bitmap = CreateBitmap(8, 8, 1, 32, red.data());
    ASSERT_NE(bitmap, nullptr);
    HWND corner = make(WC_STATICA, "", SS_BITMAP, 10, 10, 40, 40);
    HWND centred = make(WC_STATICA, "", SS_BITMAP | SS_CENTERIMAGE, 60, 10, 40, 40);
    // STM_SETIMAGE returns the previous image, which is 0 because none was set yet.
    EXPECT_EQ(SendMessageA(corner, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)), 0);
    SendMessageA(centred, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
    EXPECT_EQ(SendMessageA(corner, STM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(bitmap));
    // In the corner, the 8x8 bitmap covers (1,1) but not (20,20). Centred in the 40x40 window, it
    // spans pixels 16 to 23, so it covers (20,20) but not (1,1).
    EXPECT_EQ(pixelOf(corner, 1, 1), RGB(255, 0, 0));
    EXPECT_EQ(pixelOf(corner, 20, 20), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(pixelOf(centred, 20, 20), RGB(255, 0, 0));
    EXPECT_EQ(pixelOf(centred, 1, 1), GetSysColor(COLOR_BTNFACE));

    HWND icon = make(WC_STATICA, "", SS_ICON, 110, 10, 40, 40);
    // The face-coloured pixels are counted before the icon is set; afterwards there must be more
    // than 50 fewer.
    const int plain = pixelsOf(icon, GetSysColor(COLOR_BTNFACE));
    SendMessageA(icon, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconA(nullptr, IDI_APPLICATION)), 0);
    EXPECT_LT(pixelsOf(icon, GetSysColor(COLOR_BTNFACE)), plain - 50) << "the icon covers part of the face";
    DestroyWindow(corner);
    DestroyWindow(centred);
    DeleteObject(bitmap);
}

TEST_F(StaticControl, OwnerDrawnStaticAsksItsParent)
{
    HWND label = make(WC_STATICA, "", SS_OWNERDRAW, 10, 10, 60, 20, 1074);
    DRAWITEMSTRUCT drawn {};
    // The static draws itself while it is being created, so its WM_DRAWITEM is already recorded;
    // the loop keeps the last one.
    for (const auto& h : heard())
        if (h.message == WM_DRAWITEM)
            drawn = h.draw;
    EXPECT_EQ(drawn.CtlType, static_cast<UINT>(ODT_STATIC));
    EXPECT_EQ(drawn.CtlID, 1074u);
    EXPECT_EQ(drawn.hwndItem, label);
    // The test expects the parent's painting, RGB(200,0,200), at the label's centre.
    EXPECT_EQ(pixelOf(label, 30, 10), RGB(200, 0, 200));
}

// Answers WM_CTLCOLORSTATIC with yellow text and a green brush. The brush is a function-local
// static, created once and never deleted. Every other message goes on to recordingParentProc, so
// recording continues.
LRESULT CALLBACK colouringParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    static HBRUSH green = CreateSolidBrush(RGB(0, 128, 0));
    if (message == WM_CTLCOLORSTATIC) {
        SetTextColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 0));
        return reinterpret_cast<LRESULT>(green);
    }
    return recordingParentProc(window, message, wParam, lParam);
}

TEST_F(StaticControl, ParentColoursTextAndBackground)
{
    // The parent's procedure is restored at the end so later tests get recordingParentProc back;
    // the check box is expected to ask with WM_CTLCOLORSTATIC too.
    SetWindowLongPtrA(parent_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(colouringParent));
    HWND label = make(WC_STATICA, "WWWW", SS_LEFT, 10, 10, 80, 20);
    HWND check = make(WC_BUTTONA, "WWWW", BS_AUTOCHECKBOX, 10, 40, 120, 20);
    for (HWND control : {label, check}) {
        // Pixel (79,18), near the bottom-right corner, lies away from the text and so shows the
        // brush.
        EXPECT_EQ(pixelOf(control, 79, 18), RGB(0, 128, 0));
        // Text pixels: yellow (red without blue) shows only where the text is drawn.
        const auto pixels = Headless::window(control);
        int reddish = 0;
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
            {
                const COLORREF c = gdi::colorFromPixel(pixels.pixel(x, y));
                // A pixel counts when red is above 160 and blue below 100: yellow (255,255,0)
                // passes, and the green background (0,128,0) does not.
                reddish += GetRValue(c) > 160 && GetBValue(c) < 100 ? 1 : 0;
            }
        EXPECT_GT(reddish, 20) << "text in the parent's colour";
    }
    SetWindowLongPtrA(parent_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(recordingParentProc));
}

TEST_F(StaticControl, SunkenStaticHasAShadowedEdge)
{
    HWND sunken = make(WC_STATICA, "", SS_LEFT | SS_SUNKEN, 10, 10, 60, 20);
    // A sunken edge has the shadow colour at the top-left and the highlight colour at the
    // bottom-right.
    EXPECT_EQ(pixelOf(sunken, 0, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(pixelOf(sunken, 59, 19), GetSysColor(COLOR_BTNHIGHLIGHT));
}

class ButtonControl : public ControlsTest {};

TEST_F(ButtonControl, ClickByMouseAndSpaceNotifiesOnlyWhenReleasedInside)
{
    // Id 1019 comes back in BN_CLICKED, and the click also gives the button the focus that the
    // later space press needs.
    HWND button = make(WC_BUTTONA, "Change", BS_PUSHBUTTON | WS_TABSTOP, 10, 10, 80, 24, 1019);
    clickAt(button, 10, 10);
    ASSERT_EQ(heardOf(WM_COMMAND, BN_CLICKED).size(), 1u);
    EXPECT_EQ(heardOf(WM_COMMAND, BN_CLICKED)[0].id, 1019);
    EXPECT_EQ(GetFocus(), button);

    // Pressed inside, released outside: no click.
    heard().clear();
    // The drag presses at (10,10) and releases at (200,200), which lies outside the 80x24 button.
    Headless::drag(screenOf(button, 10, 10), screenOf(button, 200, 200));
    Headless::runUntilIdle();
    EXPECT_TRUE(heardOf(WM_COMMAND, BN_CLICKED).empty());
    EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);

    press(VK_SPACE);
    EXPECT_EQ(heardOf(WM_COMMAND, BN_CLICKED).size(), 1u);
    // BM_CLICK adds a second click on top of the one from the space press.
    SendMessageA(button, BM_CLICK, 0, 0);
    EXPECT_EQ(heardOf(WM_COMMAND, BN_CLICKED).size(), 2u);
}

TEST_F(ButtonControl, PressedStateShowsWhileHeld)
{
    HWND button = make(WC_BUTTONA, "Ok", BS_PUSHBUTTON, 10, 10, 80, 24);
    // The edge pixel is sampled at rest so it can be compared while the mouse button is held.
    const COLORREF restEdge = pixelOf(button, 1, 1);
    const POINT p = screenOf(button, 40, 12);
    Headless::mouseMove(p.x, p.y);
    Headless::mouseDown();
    Headless::runUntilIdle();
    EXPECT_NE(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    EXPECT_NE(pixelOf(button, 1, 1), restEdge) << "the raised edge turns sunken";
    Headless::mouseUp();
    Headless::runUntilIdle();
    EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
}

TEST_F(ButtonControl, AutomaticCheckBoxTogglesPlainOneWaitsForItsOwner)
{
    HWND automatic = make(WC_BUTTONA, "Add letter box", BS_AUTOCHECKBOX, 10, 10, 200, 20, 1072);
    HWND plain = make(WC_BUTTONA, "Plain", BS_CHECKBOX, 10, 40, 200, 20, 1073);
    // The click checks the box and gives it focus, so the space press unchecks it. That makes two
    // clicks from the automatic box and one from the plain box, three in all.
    clickAt(automatic, 5, 10);
    EXPECT_EQ(SendMessageA(automatic, BM_GETCHECK, 0, 0), BST_CHECKED);
    press(VK_SPACE);
    EXPECT_EQ(SendMessageA(automatic, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    clickAt(plain, 5, 10);
    EXPECT_EQ(SendMessageA(plain, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(heardOf(WM_COMMAND, BN_CLICKED).size(), 3u);

    // BM_SETCHECK shows in the box; push buttons ignore it.
    const COLORREF before = pixelOf(plain, 6, 10);
    SendMessageA(plain, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessageA(plain, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_NE(pixelOf(plain, 6, 10), before);
    HWND push = make(WC_BUTTONA, "Push", BS_PUSHBUTTON, 10, 70, 80, 24);
    SendMessageA(push, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessageA(push, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(ButtonControl, OwnerDrawnButtonAsksItsParentWithTheStateBits)
{
    HWND button = make(WC_BUTTONA, "Add", BS_OWNERDRAW, 10, 10, 80, 60, 1002);
    // Returns the latest recorded WM_DRAWITEM, or a zeroed structure if there is none.
    auto lastDraw = [] {
        DRAWITEMSTRUCT d {};
        for (const auto& h : heard())
            if (h.message == WM_DRAWITEM)
                d = h.draw;
        return d;
    };
    const DRAWITEMSTRUCT rest = lastDraw();
    EXPECT_EQ(rest.CtlType, static_cast<UINT>(ODT_BUTTON));
    EXPECT_EQ(rest.CtlID, 1002u);
    EXPECT_EQ(rest.hwndItem, button);
    // rcItem covers the whole 80x60 client area.
    EXPECT_EQ(rest.rcItem.right, 80);
    EXPECT_EQ(rest.rcItem.bottom, 60);
    EXPECT_EQ(rest.itemState & (ODS_SELECTED | ODS_FOCUS | ODS_DISABLED), 0u);
    EXPECT_EQ(pixelOf(button, 40, 30), RGB(200, 0, 200));

    const POINT p = screenOf(button, 40, 30);
    Headless::mouseMove(p.x, p.y);
    Headless::mouseDown();
    Headless::runUntilIdle();
    // While the mouse button is held, the item is both selected and focused; after release only
    // focus remains, and one click is sent.
    EXPECT_EQ(lastDraw().itemState & (ODS_SELECTED | ODS_FOCUS), static_cast<UINT>(ODS_SELECTED | ODS_FOCUS));
    Headless::mouseUp();
    Headless::runUntilIdle();
    EXPECT_EQ(lastDraw().itemState & (ODS_SELECTED | ODS_FOCUS), static_cast<UINT>(ODS_FOCUS));
    EXPECT_EQ(heardOf(WM_COMMAND, BN_CLICKED).size(), 1u);

    // Disabling the button redraws it with ODS_DISABLED.
    EnableWindow(button, FALSE);
    Headless::runUntilIdle();
    EXPECT_NE(lastDraw().itemState & ODS_DISABLED, 0u);
}

TEST_F(ButtonControl, SetStyleMakesADefaultButtonAndDialogCodeFollows)
{
    HWND button = make(WC_BUTTONA, "Convert", BS_PUSHBUTTON, 10, 10, 80, 24);
    EXPECT_EQ(SendMessageA(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    const COLORREF corner = pixelOf(button, 0, 0);
    // The lParam of TRUE asks for a redraw; the default button's border then turns the corner
    // pixel the frame colour.
    SendMessageA(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(GetWindowLongA(button, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    // Only the button-type bits change; window style bits such as WS_VISIBLE stay.
    EXPECT_NE(GetWindowLongA(button, GWL_STYLE) & WS_VISIBLE, 0) << "window bits kept";
    EXPECT_EQ(SendMessageA(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    EXPECT_EQ(pixelOf(button, 0, 0), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_NE(corner, GetSysColor(COLOR_WINDOWFRAME));
}

} // namespace
} // namespace lumo::test
