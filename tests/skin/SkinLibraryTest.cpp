// The skin module itself, loaded by name and called by number the way the
// converter does, in a program whose windows live on the headless display.
#include "platform/controls/Controls.h"
#include "platform/display/Headless.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/StylePainter.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/Resources.h"
#include "platform/user/User.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/Menus.h"
#include "res/ConverterResources.h"
#include "skin/SkinParser.h"
#include "tests/skin/SkinTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace lumo::skin {
namespace {

using Initialise = BOOL (*)(HINSTANCE, LPCSTR, LPCSTR, DWORD);
using Release = BOOL (*)();
using LoadSkin = BOOL (*)(HINSTANCE, LPCSTR, LPCSTR);
using SkinWindow = BOOL (*)(HWND);
using ApplyScheme = BOOL (*)(LPCSTR);
using TrackMenu = BOOL (*)(HMENU, UINT, int, int, HWND);

struct Module {
    HMODULE handle = nullptr;
    Initialise initialise = nullptr;
    Release release = nullptr;
    LoadSkin loadSkin = nullptr;
    SkinWindow skinWindow = nullptr;
    ApplyScheme applyScheme = nullptr;
    TrackMenu trackMenu = nullptr;
};

// Holds the loaded module and its six entry points, filled once in SetUpTestSuite; every pointer
// stays null until then, and SetUp asserts that all six are set before any test body runs.
template <typename F>
F entry(HMODULE module, int number)
{
    // MAKEINTRESOURCEA turns the number into a pointer-sized value, which GetProcAddress takes as
    // an ordinal rather than a name; the cast does not check the signature, so F must match the
    // export's real type.
    return reinterpret_cast<F>(GetProcAddress(module, MAKEINTRESOURCEA(number)));
}

// A function-local static, so ownerProc, a plain callback with no test object, can log each
// WM_COMMAND it sees; SetUp clears it, and the tests read it to learn which commands reached the
// owner.
std::vector<MSG>& received()
{
    static std::vector<MSG> log;
    return log;
}

// Holds a hook that lets a test drive an open menu from inside the modal menu loop; SetUp and
// TearDown empty it, so a lambda that captured an ended test's locals is never called.
std::function<void(HWND popup)>& onMenuIdle()
{
    static std::function<void(HWND)> f;
    return f;
}

LRESULT CALLBACK ownerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND)
        received().push_back(MSG {window, message, wParam, lParam, 0, {0, 0}});
    // The owner gets WM_ENTERIDLE with MSGF_MENU while the menu loop waits for input; lParam
    // carries the window that holds the menu, and the hook runs only if one is set.
    if (message == WM_ENTERIDLE && wParam == MSGF_MENU && onMenuIdle())
        onMenuIdle()(reinterpret_cast<HWND>(lParam));
    return DefWindowProcA(window, message, wParam, lParam);
}

INT_PTR CALLBACK quietDialog(HWND, UINT message, WPARAM, LPARAM)
{
    // Returns TRUE only for WM_INITDIALOG and FALSE for every other message, so default dialog
    // handling does all the drawing the tests measure.
    return message == WM_INITDIALOG;
}

DialogControl control(const char* cls, const char* text, int id, short x, short y, short cx, short cy, DWORD style)
{
    return lumo::dialogItem(cls, text, id, x, y, cx, cy, style);
}

// Where the look shows: frame, caption, client ground, a static's ground
// and a push button's face, read from the screen.
struct Look {
    // lookOf and skinLook build this by position, so the field order must match in both; the
    // defaulted == compares all nine colours.
    COLORREF frameEdge, frameBand, caption, accentRow, ground, staticGround, buttonBorder, buttonTop, buttonBottom;
    bool operator==(const Look&) const = default;
};

class SkinLibraryTest : public ::testing::Test {
protected:
    // Runs once for the whole suite: the display, the control classes, the owner class, the
    // resources and the module all stay in place between tests, and each test resets the module by
    // calling release.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(display::Headless::open());
        ASSERT_TRUE(RegisterStandardControls());
        WNDCLASSA cls {};
        cls.lpfnWndProc = ownerProc;
        // A system colour index plus one used as the class brush; the +1 keeps colour index 0 from
        // becoming a null brush.
        cls.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));
        cls.lpszClassName = "SkinOwner";
        RegisterClassA(&cls);

        // The program's own table holds the skin, as the converter has it.
        RegisterConverterResources();
        // The size minus one leaves out the terminating NUL, so the resource holds just the text;
        // BadCallsAreHarmless expects loading it to fail.
        static const char broken[] = "LUMOSKIN 7\n[Dialog]\nface=#000000\n";
        static const ResourceEntry entries[] = {{"SKINLOOM", "BROKEN_SKIN", 1033, broken, sizeof broken - 1}};
        RegisterResources(nullptr, entries, std::size(entries));

        module_.handle = LoadLibraryA(LUMO_SKIN_FOLDER "/SkinLoom.dll");
        // A failed ASSERT here returns only from SetUpTestSuite, so the entries stay null and
        // SetUp's check then fails each test in turn.
        ASSERT_TRUE(module_.handle) << "the module must bind to this program's symbols";
        module_.initialise = entry<Initialise>(module_.handle, 1);
        module_.release = entry<Release>(module_.handle, 2);
        module_.loadSkin = entry<LoadSkin>(module_.handle, 4);
        module_.skinWindow = entry<SkinWindow>(module_.handle, 7);
        module_.applyScheme = entry<ApplyScheme>(module_.handle, 8);
        module_.trackMenu = entry<TrackMenu>(module_.handle, 13);
    }

    void SetUp() override
    {
        // The module keeps state across tests, so release runs first; the system colours are then
        // recorded while no skin is applied, which lets tests check that release restores them.
        ASSERT_TRUE(module_.initialise && module_.release && module_.loadSkin && module_.skinWindow &&
                    module_.applyScheme && module_.trackMenu);
        module_.release();
        for (int role = 0; role < COLOR_COUNT_; ++role)
            classic_[role] = GetSysColor(role);
        SkinParser parser;
        // test::veldaSkin() is parsed independently of the module to give the expected colours;
        // the tests compare these with what the module draws from the VELDA_SKIN resource, so the
        // two must hold the same colours.
        auto file = parser.parse(test::veldaSkin());
        ASSERT_TRUE(file && file->find("Dialog") && file->find("Menu"));
        dialog_ = *file->find("Dialog");
        menu_ = *file->find("Menu");
        received().clear();
        onMenuIdle() = nullptr;
    }

    void TearDown() override
    {
        onMenuIdle() = nullptr;
        // The hook is cleared before release, so redraws during release can't reach a stale
        // lambda; runUntilIdle then drains the pending destroy and paint messages before the next
        // test.
        module_.release();
        for (HWND w : made_)
            if (IsWindow(w))
                DestroyWindow(w);
        display::Headless::runUntilIdle();
    }

    void start()
    {
        // Initialise, load and apply must run in this order; BadCallsAreHarmless shows that each
        // one fails out of order, and that only this format string with a zero last argument is
        // accepted.
        ASSERT_TRUE(module_.initialise(GetModuleHandleA(nullptr), "lumo-converter", "LUMOSKIN 1", 0));
        ASSERT_TRUE(module_.loadSkin(GetModuleHandleA(nullptr), "VELDA_SKIN", "SKINLOOM"));
        ASSERT_TRUE(module_.applyScheme("Dialog"));
    }

    HWND dialog(short x)
    {
        DialogTemplate t;
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
        t.title = "Skinned";
        t.fontName = "MS Sans Serif";
        t.x = x;
        t.y = 10;
        t.cx = 200;
        t.cy = 100;
        // lookOf finds the label by id 101 and the button by id 102, so these ids must stay.
        t.controls = {
            control("Edit", "", 100, 5, 5, 80, 12, WS_TABSTOP | WS_BORDER),
            control("Static", "Label", 101, 5, 30, 80, 12, 0),
            control("Button", "Go", 102, 120, 70, 60, 16, BS_PUSHBUTTON | WS_TABSTOP),
        };
        HWND d = CreateDialogIndirectParamA(nullptr, &t, nullptr, quietDialog, 0);
        made_.push_back(d);
        // Lets the new dialog paint before any pixel is read from the screen.
        display::Headless::runUntilIdle();
        return d;
    }

    HWND window(const char* title, int x, int y)
    {
        HWND w = CreateWindowExA(0, "SkinOwner", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, 300, 200, nullptr,
                                 nullptr, nullptr, nullptr);
        made_.push_back(w);
        display::Headless::runUntilIdle();
        return w;
    }

    static COLORREF pixel(HWND w, int x, int y)
    {
        RECT r;
        GetWindowRect(w, &r);
        // The offsets are from the outer window corner, frame included, and the read comes from
        // the headless screen, so it shows whatever is topmost at that point.
        return display::Headless::screenPixel(r.left + x, r.top + y);
    }

    // Each probe sits where a single colour should show. With f = 3 and a caption height of 18,
    // captionBottom is 20, so the caption is read at (3, 6) and the accent row at (43, 19). The
    // same horizontal frame size is used for the vertical offsets too.
    static Look lookOf(HWND d)
    {
        RECT r;
        GetWindowRect(d, &r);
        const int h = r.bottom - r.top, w = r.right - r.left;
        const int f = GetSystemMetrics(SM_CXDLGFRAME);
        const int captionBottom = f + GetSystemMetrics(SM_CYCAPTION) - 1;
        RECT s, b;
        HWND label = GetDlgItem(d, 101), button = GetDlgItem(d, 102);
        GetWindowRect(label, &s);
        GetWindowRect(button, &b);
        const int bx = (b.right - b.left) / 2;
        // Reads the outer edge at x 0 and the frame band at x 1, both at mid height, then the
        // client two pixels in from the bottom right. It also reads the label's last pixel, and
        // the button's border row, first face row and next-to-last row at its centre column.
        return Look {pixel(d, 0, h / 2),
                     pixel(d, 1, h / 2),
                     pixel(d, f, f + 3),
                     pixel(d, f + 40, captionBottom - 1),
                     pixel(d, w - f - 2, h - f - 2),
                     pixel(label, s.right - s.left - 1, s.bottom - s.top - 1),
                     pixel(button, bx, 0),
                     pixel(button, bx, 1),
                     pixel(button, bx, b.bottom - b.top - 2)};
    }

    Look skinLook() const
    {
        // Every colour is dereferenced without a check, so the Dialog scheme must define each one;
        // the static's ground is expected to match the dialog face.
        return Look {*dialog_.color(SkinColor::FrameEdge), *dialog_.color(SkinColor::Frame),
                     *dialog_.color(SkinColor::CaptionFrom), *dialog_.color(SkinColor::CaptionAccent),
                     *dialog_.color(SkinColor::Face), *dialog_.color(SkinColor::Face),
                     *dialog_.color(SkinColor::ButtonBorder), *dialog_.color(SkinColor::ButtonFrom),
                     *dialog_.color(SkinColor::ButtonTo)};
    }

    static Module module_;
    std::map<int, COLORREF> classic_;
    SkinScheme dialog_, menu_;
    // TearDown destroys these; IsWindow skips any that are already gone.
    std::vector<HWND> made_;
};

Module SkinLibraryTest::module_;

TEST_F(SkinLibraryTest, SkinsDialogsFromStartUpToRelease)
{
    HWND before = dialog(10);
    // Activating the dialog fixes which frame colours it is drawn with before it is measured.
    SetActiveWindow(before);
    display::Headless::runUntilIdle();
    const Look plain = lookOf(before);
    // The plain look must differ from the skin first, or the later equality checks would prove
    // nothing.
    EXPECT_NE(plain, skinLook());

    start();
    display::Headless::runUntilIdle();
    EXPECT_EQ(lookOf(before), skinLook()) << "open dialogs are drawn again in the skin";

    HWND after = dialog(120);
    SetActiveWindow(after);
    display::Headless::runUntilIdle();
    EXPECT_EQ(lookOf(after), skinLook());

    // After release, activating the old dialog makes it repaint, which shows the classic look
    // again.
    EXPECT_TRUE(module_.release());
    SetActiveWindow(before);
    display::Headless::runUntilIdle();
    EXPECT_EQ(lookOf(before), plain) << "release brings the classic look back";
    for (const auto& [role, value] : classic_)
        EXPECT_EQ(GetSysColor(role), value) << "system colour " << role;
}

TEST_F(SkinLibraryTest, SkinsOneWindowAgain)
{
    start();
    HWND w = window("One", 40, 40);
    HWND label = CreateWindowExA(0, "Static", "Label", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, w, nullptr, nullptr,
                                 nullptr);
    display::Headless::runUntilIdle();
    // Scribble over the frame and the child, then ask for the skin.
    HDC dc = GetWindowDC(w);
    // A three-pixel strip over the whole left border; the next fill blacks out the label
    // completely.
    RECT frame {0, 0, 3, 200};
    FillRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(w, dc);
    dc = GetDC(label);
    RECT all {0, 0, 100, 20};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(label, dc);
    // Confirms that the scribble reached the screen; without it, the later checks could not show
    // that skinWindow repainted.
    ASSERT_EQ(pixel(w, 1, 100), RGB(0, 0, 0));

    EXPECT_TRUE(module_.skinWindow(w));
    display::Headless::runUntilIdle();
    // Which window is active is read at run time rather than set, and the frame band colour
    // depends on it.
    const bool active = GetActiveWindow() == w;
    EXPECT_EQ(pixel(w, 0, 100), *dialog_.color(SkinColor::FrameEdge));
    EXPECT_EQ(pixel(w, 1, 100), *dialog_.color(active ? SkinColor::Frame : SkinColor::FrameInactive));
    EXPECT_EQ(pixel(label, 99, 19), *dialog_.color(SkinColor::Face));
}

// The context menu: shown where asked, in the skin's colours, and the
// chosen command reaches the owner as WM_COMMAND. Without a skin the menu
// still works, in the plain look.
TEST_F(SkinLibraryTest, ContextMenuDeliversTheChosenCommand)
{
    // Both passes run in one test; the release at the end of the first pass means the second pass
    // has no skin.
    for (const bool skinned : {true, false}) {
        SCOPED_TRACE(skinned ? "skinned" : "plain");
        if (skinned)
            start();
        HWND owner = window("Owner", 20, 20);
        HMENU menu = CreatePopupMenu();
        AppendMenuA(menu, MF_STRING, 201, "&Remove");
        AppendMenuA(menu, MF_STRING, 202, "Move &up");
        received().clear();

        int step = 0;
        POINT shownAt {-1, -1};
        COLORREF ground = 0, box = 0, boxBorder = 0;
        // Called on each menu idle. Step 0 records where the popup opened and the ground of the
        // first item, then moves the mouse over the second. Step 1 reads that item's highlight and
        // right-clicks it, which TPM_RIGHTBUTTON allows to choose it. Any later call ends the
        // menu, as does a failed item lookup, so the loop cannot hang.
        onMenuIdle() = [&](HWND popup) {
            RECT first, second, w;
            if (!GetMenuItemRect(owner, menu, 0, &first) || !GetMenuItemRect(owner, menu, 1, &second)) {
                EndMenu();
                return;
            }
            GetWindowRect(popup, &w);
            // Forces any pending paint onto the screen before pixels are read.
            UpdateWindow(popup);
            const int mid = (second.top + second.bottom) / 2;
            switch (step++) {
            case 0:
                shownAt = {w.left, w.top};
                ground = display::Headless::screenPixel(first.left + 1, (first.top + first.bottom) / 2);
                display::Headless::mouseMove(second.left + 60, mid);
                break;
            case 1:
                // Reads just inside the highlighted item for its box colour, and two pixels in at
                // mid height for its border.
                box = display::Headless::screenPixel(second.left + 4, second.top + 2);
                boxBorder = display::Headless::screenPixel(second.left + 2, mid);
                display::Headless::click(second.left + 60, mid, display::Headless::Button::Right);
                break;
            default: EndMenu(); break;
            }
        };
        // This call returns only after the menu loop ends, so the hook has already run by the time
        // it returns.
        EXPECT_TRUE(module_.trackMenu(menu, TPM_RIGHTBUTTON, 150, 160, owner));
        // Cleared before step, shownAt and the colours go out of scope, because the lambda holds
        // references to them.
        onMenuIdle() = nullptr;
        display::Headless::runUntilIdle();

        // Exactly two idle calls means the right-click chose an item and closed the menu before
        // the default case ran.
        EXPECT_EQ(step, 2);
        EXPECT_EQ(shownAt.x, 150);
        EXPECT_EQ(shownAt.y, 160);
        ASSERT_EQ(received().size(), 1u);
        EXPECT_EQ(received()[0].hwnd, owner);
        // The chosen command's id comes in the low word of wParam.
        EXPECT_EQ(LOWORD(received()[0].wParam), 202);
        if (skinned) {
            EXPECT_EQ(ground, *menu_.color(SkinColor::Face));
            EXPECT_EQ(box, *menu_.color(SkinColor::Selection));
            EXPECT_EQ(boxBorder, *menu_.color(SkinColor::SelectionBorder));
        } else {
            EXPECT_EQ(ground, GetSysColor(COLOR_MENU));
            EXPECT_EQ(box, GetSysColor(COLOR_HIGHLIGHT));
        }
        DestroyMenu(menu);
        module_.release();
    }
}

// Calls out of order or with bad arguments do nothing: no look changes,
// no command is sent, nothing crashes.
TEST_F(SkinLibraryTest, BadCallsAreHarmless)
{
    HWND w = window("Plain", 30, 30);
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 201, "&Remove");
    HMODULE program = GetModuleHandleA(nullptr);
    // This baseline lets the end of the test show that none of the failing calls repainted the
    // frame.
    const COLORREF plainFrame = pixel(w, 1, 100);

    struct Call {
        const char* what;
        std::function<BOOL()> call;
    };
    // Each of these calls comes before a successful initialise. The three rejected initialise
    // calls must leave the module uninitialised, which the last entry checks.
    const Call beforeStart[] = {
        {"load before initialise", [&] { return module_.loadSkin(program, "VELDA_SKIN", "SKINLOOM"); }},
        {"scheme before initialise", [&] { return module_.applyScheme("Dialog"); }},
        {"window before initialise", [&] { return module_.skinWindow(w); }},
        {"release before initialise", [&] { return module_.release(); }},
        {"reserved argument", [&] { return module_.initialise(program, "x", "LUMOSKIN 1", 7); }},
        {"other format", [&] { return module_.initialise(program, "x", "LUMOSKIN 2", 0); }},
        {"format by number", [&] { return module_.initialise(program, "x", MAKEINTRESOURCEA(3), 0); }},
        {"still not initialised", [&] { return module_.loadSkin(program, "VELDA_SKIN", "SKINLOOM"); }},
    };
    for (const Call& c : beforeStart)
        EXPECT_FALSE(c.call()) << c.what;

    // Null name and format are accepted here, unlike "LUMOSKIN 2" or a format given by number.
    ASSERT_TRUE(module_.initialise(program, nullptr, nullptr, 0));
    const Call afterInitialise[] = {
        {"scheme before a skin", [&] { return module_.applyScheme("Dialog"); }},
        {"no name", [&] { return module_.loadSkin(program, nullptr, "SKINLOOM"); }},
        {"no type", [&] { return module_.loadSkin(program, "VELDA_SKIN", nullptr); }},
        {"unknown name", [&] { return module_.loadSkin(program, "NO_SKIN", "SKINLOOM"); }},
        {"other type", [&] { return module_.loadSkin(program, "VELDA_SKIN", "RCDATA"); }},
        {"unknown module", [&] { return module_.loadSkin(reinterpret_cast<HMODULE>(0x1234), "VELDA_SKIN", "SKINLOOM"); }},
        {"not a skin", [&] { return module_.loadSkin(program, "BROKEN_SKIN", "SKINLOOM"); }},
        {"window before a scheme", [&] { return module_.skinWindow(w); }},
        {"menu by a bad handle", [&] { return module_.trackMenu(reinterpret_cast<HMENU>(0x5555), 2, 10, 10, w); }},
        {"no menu", [&] { return module_.trackMenu(nullptr, 2, 10, 10, w); }},
        {"no owner", [&] { return module_.trackMenu(menu, 2, 10, 10, nullptr); }},
        {"bad owner", [&] { return module_.trackMenu(menu, 2, 10, 10, reinterpret_cast<HWND>(0x7ffff0)); }},
    };
    for (const Call& c : afterInitialise)
        EXPECT_FALSE(c.call()) << c.what;

    ASSERT_TRUE(module_.loadSkin(program, "VELDA_SKIN", "SKINLOOM"));
    // With a skin loaded, only the argument checks remain; the last entry must fail without
    // replacing the loaded skin.
    const Call afterLoad[] = {
        {"no scheme name", [&] { return module_.applyScheme(nullptr); }},
        {"unknown scheme", [&] { return module_.applyScheme("Toolbar"); }},
        {"scheme by number", [&] { return module_.applyScheme(MAKEINTRESOURCEA(8)); }},
        {"no window", [&] { return module_.skinWindow(nullptr); }},
        {"bad window", [&] { return module_.skinWindow(reinterpret_cast<HWND>(0x7ffff0)); }},
        {"broken skin keeps the good one", [&] { return module_.loadSkin(program, "BROKEN_SKIN", "SKINLOOM"); }},
    };
    for (const Call& c : afterLoad)
        EXPECT_FALSE(c.call()) << c.what;

    display::Headless::runUntilIdle();
    // No WM_COMMAND reached the window, not even from the trackMenu calls that were rejected.
    EXPECT_TRUE(received().empty());
    EXPECT_EQ(pixel(w, 1, 100), plainFrame);
    for (const auto& [role, value] : classic_)
        EXPECT_EQ(GetSysColor(role), value) << "system colour " << role;

    // The good skin is still the loaded one.
    EXPECT_TRUE(module_.applyScheme("dialog"));
    EXPECT_TRUE(module_.release());
    // A second release fails, because there is nothing left to release.
    EXPECT_FALSE(module_.release());
    DestroyMenu(menu);
}

} // namespace
} // namespace lumo::skin
