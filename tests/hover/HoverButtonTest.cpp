// The flat tool button on the headless display: what each state draws, how
// the mouse makes it hot and lets it go, its notice to the parent, its
// tooltip, and its clicks.
#include "HoverTestSupport.h"

#include "framework/CDC.h"
#include "framework/CWnd.h"
#include "platform/controls/Controls.h"
#include "platform/display/Headless.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"
#include "platform/kernel/Resources.h"
#include "platform/dialogs/Menus.h"
#include "ui/controls/HoverButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

using lumo::display::Headless;
using lumo::test::clientPixel;
using lumo::test::pump;
using lumo::test::screenPoint;

namespace {

// A parent painted in a colour no system colour has, that keeps what its
// buttons tell it.
class ButtonHost : public CWnd {
public:
    // Routes the erase, the WM_USER + 1 notices, both command ranges and the WM_USER + 7 menu
    // notice to the handlers below. The second range covers the test menu's items, 32771 and
    // 32772.
    static const MessageMap* messageMap()
    {
        static constexpr MessageMapEntry entries[] = {
            On::EraseBkgnd<&ButtonHost::onEraseBkgnd>(),
            On::Message<&ButtonHost::onHoverNotice>(WM_USER + 1),
            On::CommandRange<&ButtonHost::onClicked>(1000, 1030),
            On::CommandRange<&ButtonHost::onClicked>(32771, 32774),
            On::Message<&ButtonHost::onMenuOpening>(WM_USER + 7),
        };
        // Chains to CWnd's map so messages handled nowhere here still reach the base class.
        static constexpr MessageMap map {&CWnd::messageMap, entries};
        return &map;
    }
    const MessageMap* GetMessageMap() const override { return messageMap(); }

    // Tests compare button pixels with this colour to tell where the parent shows through; change
    // it and repaint to check recapture.
    COLORREF backdrop = RGB(30, 110, 60);
    // Each WM_USER + 1 notice as its wParam and lParam pair, in order of arrival.
    std::vector<std::pair<WPARAM, LPARAM>> notices;
    std::vector<UINT> clicks;
    // What the menu's callback brought, and the keys to type into the menu.
    std::vector<std::pair<WPARAM, LPARAM>> openings;
    std::vector<UINT> menuKeys;

private:
    // Paints the whole client in the backdrop and returns TRUE so no default erase follows.
    BOOL onEraseBkgnd(CDC* dc)
    {
        RECT client {};
        ::GetClientRect(m_hWnd, &client);
        dc->FillSolidRect(&client, backdrop);
        return TRUE;
    }
    LRESULT onHoverNotice(WPARAM wParam, LPARAM lParam)
    {
        notices.emplace_back(wParam, lParam);
        return 0;
    }
    void onClicked(UINT id) { clicks.push_back(id); }
    // Records the notice, then types each key of menuKeys through the headless display; the menu
    // test sets 'A' and expects the command of "&About".
    LRESULT onMenuOpening(WPARAM wParam, LPARAM lParam)
    {
        openings.emplace_back(wParam, lParam);
        for (UINT key : menuKeys)
            lumo::display::Headless::pressKey(key);
        return 0;
    }
};

class HoverButtonTest : public testing::Test {
protected:
    // The display is opened once for the whole suite.
    static void SetUpTestSuite() { lumo::test::openDisplay(); }

    void SetUp() override
    {
        // A visible captioned host at (40, 40), 420 x 300. The pointer is moved off it at once so
        // no button starts out hot.
        ASSERT_TRUE(host.CreateEx(0, nullptr, "Buttons", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 40, 40, 420, 300,
                                  nullptr, nullptr));
        away();
    }

    void TearDown() override
    {
        // The host goes first, so its child buttons are destroyed while their HoverButton wrappers
        // still exist; the pump then flushes what destruction posted.
        host.DestroyWindow();
        buttons.clear();
        pump();
    }

    void away()
    {
        // (1000, 700) lies outside the host, whose screen area ends at (460, 340).
        Headless::mouseMove(1000, 700);
        pump();
    }

    HoverButton& make(int id, const char* caption, RECT r, DWORD type = BS_OWNERDRAW)
    {
        // A real button control, child of the host, with its id passed as the menu handle, which
        // then gets a new HoverButton subclass. The unique_ptr keeps each wrapper at a fixed
        // address as the vector grows, so returned references stay valid.
        HWND control = CreateWindowExA(0, WC_BUTTONA, caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | type, r.left,
                                       r.top, r.right - r.left, r.bottom - r.top, host.m_hWnd,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        EXPECT_TRUE(control);
        buttons.push_back(std::make_unique<HoverButton>());
        EXPECT_TRUE(buttons.back()->SubclassWindow(control));
        return *buttons.back();
    }

    // A large tool button as the main window sets it up.
    HoverButton& makeTool(int id = 1000, const char* caption = "Convert", RECT r = {20, 20, 106, 95})
    {
        // Icon 162 at 48 x 48, an active hint, and the icon above the caption. The pump lets the
        // button repaint before the test inspects it; the default rectangle is 86 x 75.
        HoverButton& b = make(id, caption, r);
        EXPECT_EQ(b.AssignIcon(162, 48, 48), 0u);
        b.SetHintText("Start converting", TRUE);
        b.UseParentBackground(FALSE);
        EXPECT_EQ(b.SetIconPlacement(HoverButton::IconAbove, TRUE), 0u);
        pump();
        return b;
    }

    void hover(const CWnd& window, int x, int y)
    {
        // Headless mouse calls take screen coordinates, so the client point is converted first.
        const POINT p = screenPoint(window.m_hWnd, x, y);
        Headless::mouseMove(p.x, p.y);
        pump();
    }

    static CRect clientOf(const CWnd& window)
    {
        CRect r;
        window.GetClientRect(&r);
        return r;
    }

    // Pixels of the rectangle (client coordinates) unlike the colour.
    static int differing(const CWnd& window, const CRect& area, COLORREF colour)
    {
        // Counts pixels whose colour is not an exact match.
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                n += clientPixel(window.m_hWnd, x, y) != colour;
        return n;
    }

    // The bounding box of the pixels of the area near the colour (text is
    // smoothed, so its edges blend into what lies beneath).
    static CRect inkOf(const CWnd& window, COLORREF colour, CRect area = CRect(0, 0, 0, 0), int tolerance = 24)
    {
        // An empty area means the whole client. The box starts inverted, so Width() stays at or
        // below zero when nothing matches, which the tests use to mean "no ink".
        if (area.IsRectEmpty())
            area = clientOf(window);
        CRect box(area.right, area.bottom, -1, -1);
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) {
                const COLORREF p = clientPixel(window.m_hWnd, x, y);
                // A pixel matches when each channel is within the tolerance: against black with
                // tolerance 24, (20, 10, 24) matches and (25, 0, 0) does not.
                if (std::abs(GetRValue(p) - GetRValue(colour)) > tolerance ||
                    std::abs(GetGValue(p) - GetGValue(colour)) > tolerance ||
                    std::abs(GetBValue(p) - GetBValue(colour)) > tolerance)
                    continue;
                box.left = std::min<int>(box.left, x);
                box.top = std::min<int>(box.top, y);
                box.right = std::max<int>(box.right, x + 1);
                box.bottom = std::max<int>(box.bottom, y + 1);
            }
        return box;
    }

    // The caption's size as the button lays it out in its own font.
    static CSize captionExtent(const CWnd& button, const char* caption, int width)
    {
        // Measures in the font the button reports, or DEFAULT_GUI_FONT when WM_GETFONT gives none,
        // breaking words and centring within the given width. The 1000-pixel height puts no limit
        // on lines; the old font is selected back before the DC is released.
        HDC dc = GetDC(button.m_hWnd);
        HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageA(button.m_hWnd, WM_GETFONT, 0, 0));
        HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
        RECT r {0, 0, width, 1000};
        DrawTextA(dc, caption, -1, &r, DT_WORDBREAK | DT_CENTER | DT_CALCRECT);
        SelectObject(dc, old);
        ReleaseDC(button.m_hWnd, dc);
        return CSize(r.right - r.left, r.bottom - r.top);
    }

    ButtonHost host;
    std::vector<std::unique_ptr<HoverButton>> buttons;
    // The system colours are read once when the fixture is built.
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF text = GetSysColor(COLOR_BTNTEXT);
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
};

TEST_F(HoverButtonTest, AtRestShowsIconAboveCentredCaptionOverTheParentsPixels)
{
    HoverButton& b = makeTool();
    const CRect client = clientOf(b);
    // 106 - 20 = 86.
    ASSERT_EQ(client.Width(), 86);
    // No face and no edge: the corners and the three rows above the icon
    // are the parent's.
    for (POINT corner : {POINT {0, 0}, POINT {85, 0}, POINT {0, 74}, POINT {85, 74}})
        EXPECT_EQ(clientPixel(b.m_hWnd, corner.x, corner.y), host.backdrop) << corner.x << "," << corner.y;
    EXPECT_EQ(differing(b, CRect(0, 0, 86, 3), host.backdrop), 0);

    // The 48 x 48 icon sits centred, its top 3 pixels down.
    const CRect icon(19, 3, 67, 51);
    // (86 - 48) / 2 = 19 centres the icon; over a quarter of its 2304 pixels must differ from the
    // backdrop.
    EXPECT_GT(differing(b, icon, host.backdrop), 48 * 48 / 4);
    EXPECT_EQ(differing(b, CRect(0, 3, icon.left, 48), host.backdrop), 0) << "nothing left of the icon";

    // The caption is centred in the space below the icon's height.
    const CSize extent = captionExtent(b, "Convert", 86);
    const CRect ink = inkOf(b, text, CRect(0, 51, 86, 75), 100);
    ASSERT_GT(ink.Width(), 0);
    // The caption is centred in the 75 - 48 rows below the icon's height: for a 13-pixel caption,
    // 48 + (27 - 13) / 2 = 55. Tolerance 100 takes in smoothed text edges.
    const int expectedTop = 48 + (75 - 48 - extent.cy) / 2;
    EXPECT_GE(ink.top, expectedTop);
    EXPECT_LE(ink.bottom, expectedTop + extent.cy);
    // left + right near 86 puts the ink's centre near 43, the middle of the button.
    EXPECT_LE(std::abs((ink.left + ink.right) - 86), 3) << "centred across";
    EXPECT_FALSE(b.IsHot());
}

TEST_F(HoverButtonTest, MouseOverRaisesTheEdgeAndPostsTheNoticeLeavingDropsIt)
{
    struct Exit {
        const char* name;
        bool ontoParent; // else right off the host window
    };
    // Leaves once onto the parent and once off the host entirely; both must end the hot state.
    for (const Exit exit : {Exit {"onto the parent", true}, Exit {"off the window", false}}) {
        SCOPED_TRACE(exit.name);
        HoverButton& b = makeTool();
        host.notices.clear();
        hover(b, 40, 30);
        EXPECT_TRUE(b.IsHot());
        // Hot draws a raised edge: highlight at the top-left, shadow at the bottom-right. The
        // notice carries the button's window as wParam and 0 as lParam.
        EXPECT_EQ(clientPixel(b.m_hWnd, 0, 0), highlight);
        EXPECT_EQ(clientPixel(b.m_hWnd, 85, 74), shadow);
        ASSERT_FALSE(host.notices.empty());
        EXPECT_EQ(host.notices.back().first, reinterpret_cast<WPARAM>(b.m_hWnd));
        EXPECT_EQ(host.notices.back().second, 0);
        const std::size_t noticed = host.notices.size();
        hover(b, 42, 31);
        EXPECT_GT(host.notices.size(), noticed) << "every move over the button tells the parent";

        if (exit.ontoParent)
            hover(host, 300, 200);
        else
            away();
        EXPECT_FALSE(b.IsHot());
        EXPECT_EQ(clientPixel(b.m_hWnd, 0, 0), host.backdrop);
        EXPECT_EQ(clientPixel(b.m_hWnd, 85, 74), host.backdrop);
        // Destroys this round's button so the next round makes a fresh one; its wrapper stays in
        // buttons until TearDown.
        b.DestroyWindow();
        away();
    }
}

TEST_F(HoverButtonTest, DraggingOntoTheButtonNeitherMakesItHotNorTellsTheParent)
{
    HoverButton& b = makeTool();
    // The mouse goes down over the parent and is dragged onto the button; while the button is held
    // it must neither turn hot nor notify. After release, the next move makes it hot.
    hover(host, 300, 200);
    Headless::mouseDown();
    pump();
    hover(b, 40, 30);
    EXPECT_FALSE(b.IsHot());
    EXPECT_TRUE(host.notices.empty());
    Headless::mouseUp();
    pump();
    hover(b, 41, 30);
    EXPECT_TRUE(b.IsHot());
    EXPECT_FALSE(host.notices.empty());
}

TEST_F(HoverButtonTest, PressedSinksTheEdgeAndShiftsIconAndCaptionOnePixelThenClicks)
{
    HoverButton& b = makeTool();
    hover(b, 40, 30);
    // A copy of the hot image, to compare with the pressed one.
    const lumo::gdi::Surface hot = Headless::window(b.m_hWnd).clone();
    Headless::mouseDown();
    pump();
    // Pressed swaps the edge colours into a sunken frame.
    EXPECT_EQ(clientPixel(b.m_hWnd, 0, 0), shadow);
    EXPECT_EQ(clientPixel(b.m_hWnd, 85, 74), highlight);
    const lumo::gdi::Surface pressed = Headless::window(b.m_hWnd).clone();
    ASSERT_EQ(pressed.width(), hot.width());
    int same = 0, compared = 0;
    // The inner area, kept two to three pixels inside the edge, must reappear one pixel right and
    // down; the pixel at (20, 10) changing proves something really moved.
    for (int y = 2; y < hot.height() - 3; ++y)
        for (int x = 2; x < hot.width() - 3; ++x) {
            ++compared;
            same += pressed.pixel(x + 1, y + 1) == hot.pixel(x, y);
        }
    EXPECT_EQ(same, compared) << "the inside moved by (1, 1) as a whole";
    EXPECT_NE(pressed.pixel(20, 10), hot.pixel(20, 10)) << "and did move";

    // Release sends the click, gives the button the focus, and leaves it hot since the pointer is
    // still over it.
    Headless::mouseUp();
    pump();
    EXPECT_EQ(host.clicks, std::vector<UINT> {1000});
    EXPECT_EQ(GetFocus(), b.m_hWnd);
    EXPECT_EQ(clientPixel(b.m_hWnd, 0, 0), highlight) << "hot again once released";
}

TEST_F(HoverButtonTest, DisabledButtonEmbossesItsIconGivesUpFocusAndHotLook)
{
    HoverButton& tool = makeTool();
    // The second button is the next tab stop that takes the focus.
    HoverButton& other = make(1001, "Settings", {120, 20, 206, 95});
    pump();
    const CRect icon(19, 3, 67, 51);
    // The icon's pixel count is taken before disabling, as a measure for the embossed copy.
    const int iconPixels = differing(tool, icon, host.backdrop);

    tool.SetFocus();
    hover(tool, 40, 30);
    ASSERT_TRUE(tool.IsHot());
    tool.EnableWindow(FALSE);
    pump();
    EXPECT_EQ(GetFocus(), other.m_hWnd) << "the next tab stop takes the focus";
    EXPECT_FALSE(tool.IsHot());

    // Embossed: only the two edge colours over the parent's pixels.
    int strange = 0, shaded = 0;
    // Every pixel in the icon area must be shadow, highlight or backdrop, and shadow must cover
    // over a quarter of the icon's former pixels.
    for (int y = icon.top; y < icon.bottom; ++y)
        for (int x = icon.left; x < icon.right; ++x) {
            const COLORREF p = clientPixel(tool.m_hWnd, x, y);
            shaded += p == shadow;
            strange += p != shadow && p != highlight && p != host.backdrop;
        }
    EXPECT_EQ(strange, 0);
    EXPECT_GT(shaded, iconPixels / 4);
    // Engraved caption: shadow ink over highlight one pixel down and right.
    const CRect captionArea(0, 51, 86, 75);
    const CRect ink = inkOf(tool, shadow, captionArea);
    const CRect lit = inkOf(tool, highlight, captionArea);
    ASSERT_GT(ink.Width(), 0);
    EXPECT_LE(inkOf(tool, text, captionArea).Width(), 0) << "no ordinary caption colour";
    // The highlight copy of the caption lies one pixel right and down of the shadow ink, so its
    // box ends one pixel further.
    EXPECT_EQ(lit.right, ink.right + 1);
    EXPECT_EQ(lit.bottom, ink.bottom + 1);

    // The only other tab stop going as well leaves the focus to the parent.
    other.SetFocus();
    other.EnableWindow(FALSE);
    pump();
    EXPECT_EQ(GetFocus(), host.m_hWnd);
}

TEST_F(HoverButtonTest, HintShowsAfterTheMouseRestsOnTheButton)
{
    HoverButton& b = makeTool();
    // The tooltip exists from the start but stays hidden until the pointer has moved over the
    // button and rested; pumpUntil waits for it to show.
    HWND tip = b.GetToolTip();
    ASSERT_TRUE(tip);
    EXPECT_FALSE(IsWindowVisible(tip));
    hover(b, 40, 30);
    hover(b, 41, 31);
    ASSERT_TRUE(lumo::test::pumpUntil([&] { return IsWindowVisible(tip) != FALSE; }));
    char shown[128] = {};
    TOOLINFOA tool {};
    tool.cbSize = sizeof tool;
    tool.hwnd = b.m_hWnd;
    // Asks for the text of the tool registered under this button's window and id 1.
    tool.uId = 1;
    tool.lpszText = shown;
    SendMessageA(tip, TTM_GETTEXTA, sizeof shown, reinterpret_cast<LPARAM>(&tool));
    EXPECT_STREQ(shown, "Start converting");

    // An inactive hint never shows.
    b.SetHintText("Quiet", FALSE);
    // Moving away first makes the next hover a fresh entry; with an inactive hint, pumpUntil must
    // time out after 1500 without the tip showing.
    away();
    hover(b, 40, 30);
    hover(b, 41, 31);
    EXPECT_FALSE(lumo::test::pumpUntil([&] { return IsWindowVisible(tip) != FALSE; }, 1500));
}

TEST_F(HoverButtonTest, PlainPushButtonDrawsAFaceWithItsCaptionAndCountsEachClickOfADoubleClick)
{
    HoverButton& change = make(1019, "Change", {20, 200, 107, 222}, BS_PUSHBUTTON);
    pump();
    // Though created as BS_PUSHBUTTON, the subclassed button reports owner-draw, and it paints a
    // face instead of the parent's pixels.
    EXPECT_EQ(change.GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
    EXPECT_EQ(clientPixel(change.m_hWnd, 1, 1), face) << "a face, not the parent's pixels";
    const CRect ink = inkOf(change, text, CRect(0, 0, 0, 0), 100);
    const CSize extent = captionExtent(change, "Change", 87);
    ASSERT_GT(ink.Width(), 0);
    // The caption is centred in the 87 x 22 client, horizontally and vertically.
    EXPECT_LE(std::abs((ink.left + ink.right) - 87), 3);
    EXPECT_GE(ink.top, (22 - extent.cy) / 2);
    EXPECT_LE(ink.bottom, (22 - extent.cy) / 2 + extent.cy);

    const POINT centre = screenPoint(change.m_hWnd, 43, 11);
    // A double click must count as two clicks, reaching the parent as 1019 twice.
    Headless::doubleClick(centre.x, centre.y);
    pump();
    EXPECT_EQ(host.clicks, (std::vector<UINT> {1019, 1019}));

    // Made the default, it says so to the dialog manager and stays owner-drawn.
    EXPECT_EQ(SendMessageA(change.m_hWnd, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON, DLGC_UNDEFPUSHBUTTON);
    // BM_SETSTYLE switches the default state, reported by IsDefault and WM_GETDLGCODE, while the
    // type stays owner-draw.
    SendMessageA(change.m_hWnd, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_TRUE(change.IsDefault());
    EXPECT_EQ(SendMessageA(change.m_hWnd, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON, DLGC_DEFPUSHBUTTON);
    EXPECT_EQ(change.GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
    SendMessageA(change.m_hWnd, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    EXPECT_FALSE(change.IsDefault());
    // A check request is ignored; the button stays unchecked.
    SendMessageA(change.m_hWnd, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessageA(change.m_hWnd, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(HoverButtonTest, SystemColourChangeCapturesTheParentsPixelsAnew)
{
    HoverButton& b = makeTool();
    ASSERT_EQ(clientPixel(b.m_hWnd, 0, 0), host.backdrop);
    // The host repaints in a new colour, but the button keeps showing the old green, its copy of
    // the parent's pixels.
    host.backdrop = RGB(150, 40, 90);
    host.Invalidate(TRUE);
    pump();
    EXPECT_EQ(clientPixel(b.m_hWnd, 0, 0), RGB(30, 110, 60)) << "the copy is kept while colours stay";
    // WM_SYSCOLORCHANGE drops that copy; after the next repaint the corners show the new backdrop
    // and the icon is drawn again.
    SendMessageA(b.m_hWnd, WM_SYSCOLORCHANGE, 0, 0);
    host.Invalidate(TRUE);
    pump();
    EXPECT_EQ(clientPixel(b.m_hWnd, 0, 0), host.backdrop);
    EXPECT_EQ(clientPixel(b.m_hWnd, 85, 74), host.backdrop);
    EXPECT_GT(differing(b, CRect(19, 3, 67, 51), host.backdrop), 48 * 48 / 4) << "the icon is drawn again";
}

TEST_F(HoverButtonTest, OutOfRangeSettingsChangeNothing)
{
    HoverButton& b = makeTool();
    const lumo::gdi::Surface before = Headless::window(b.m_hWnd).clone();
    // These are the values returned for settings out of range; the drawn image must not change
    // because of them.
    EXPECT_EQ(b.SetIconPlacement(4, TRUE), 4u);
    EXPECT_EQ(b.SetPushOffsetStyle(2, TRUE), 6u);
    // An icon number with no resource returns 0 and leaves no icon, so the top 20 rows show only
    // the backdrop.
    EXPECT_EQ(b.AssignIcon(9999, 48, 48), 0u) << "a missing icon is no error";
    EXPECT_EQ(b.GetIcon(), nullptr);
    pump();
    EXPECT_EQ(differing(b, CRect(0, 0, 86, 20), host.backdrop), 0) << "without its icon, only the caption";
    // Reassigning icon 162 must bring back the first image, pixel for pixel.
    EXPECT_EQ(b.AssignIcon(162, 48, 48), 0u);
    pump();
    const lumo::gdi::Surface after = Headless::window(b.m_hWnd).clone();
    int same = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            same += after.pixel(x, y) == before.pixel(x, y);
    EXPECT_EQ(same, after.width() * after.height());
}

// A drop-down like the Help menu, under a number of the test's own.
constexpr UINT TestMenu = 9136;

const lumo::MenuTemplate& helpLikeMenu()
{
    // One "Help" popup with two items whose commands fall in the host's second command range.
    static const lumo::MenuTemplate menu {{
        {MF_POPUP, 0, "Help", {{MF_STRING, 32771, "&Content", {}}, {MF_STRING, 32772, "&About", {}}}},
    }};
    return menu;
}

TEST_F(HoverButtonTest, AssignedMenuOpensUnderTheButtonAndItsChoiceReachesTheParent)
{
    static const lumo::ResourceEntry entries[] = {
        {RT_MENU, MAKEINTRESOURCEA(TestMenu), LANG_NEUTRAL, &helpLikeMenu(), sizeof(lumo::MenuTemplate)},
    };
    // The static bool runs the registration once per process, even when the test runs repeatedly.
    static const bool registered = (lumo::RegisterResources(nullptr, entries, 1), true);
    ASSERT_TRUE(registered);

    HoverButton& help = makeTool(1003, "Help");
    // The callback sends the host WM_USER + 7 with the menu handle as wParam and 55 as lParam
    // before the menu runs.
    ASSERT_EQ(help.AssignMenu(TestMenu, &host), 0u);
    help.SetMenuCallback(host.m_hWnd, WM_USER + 7, 55);
    // The items draw themselves, so the letter reaches the menu through
    // the button's menu-character answer.
    host.menuKeys = {'A'};
    const POINT centre = screenPoint(help.m_hWnd, 43, 37);
    // A click at the middle of the 86 x 75 button: the parent gets the click 1003, then 'A'
    // chooses "&About", 32772.
    Headless::click(centre.x, centre.y);
    pump();
    ASSERT_EQ(host.openings.size(), 1u);
    EXPECT_EQ(host.openings[0].second, 55);
    EXPECT_TRUE(IsMenu(reinterpret_cast<HMENU>(host.openings[0].first)));
    EXPECT_EQ(host.clicks, (std::vector<UINT> {1003, 32772})) << "the click, then the chosen command";

    // Without a template the button has no menu and a click is only a click.
    EXPECT_EQ(help.AssignMenu(TestMenu + 1, &host), 1u);
    EXPECT_EQ(help.GetMenu().GetSafeHmenu(), nullptr);
    host.clicks.clear();
    Headless::click(centre.x, centre.y);
    pump();
    EXPECT_EQ(host.clicks, std::vector<UINT> {1003});
    EXPECT_EQ(host.openings.size(), 1u);
}

} // namespace
