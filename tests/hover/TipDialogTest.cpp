// Tip of the Day on the headless display: the tip drawn in the white panel,
// Next Tip, what Close and Escape leave in the profile, the place in the
// file kept between runs, and files that are missing or hold no tip.
#include "HoverTestSupport.h"

#include "framework/CWinApp.h"
#include "framework/DialogTable.h"
#include "framework/StringTable.h"
#include "platform/display/Headless.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"
#include "res/templates/DialogTemplates.h"
#include "ui/dialogs/TipDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

using lumo::display::Headless;
using lumo::test::clientPixel;
using lumo::test::pump;

namespace {

// These are the message texts the dialog looks up by id. The tests compare the shown tip against
// them when the file fails.
const StringResource strings[] = {
    {102, "Tips file does not exist in the prescribed directory"},
    {103, "Trouble reading the tips file"},
    {104, "Did you know..."},
};
// Maps the dialog's template id to its template data, so Create and DoModal can find it.
const DialogResource dialogs[] = {{TipDialog::Template, &lumo::res::tipOfTheDayTemplate()}};

// Holds a ';' comment, a blank line and an indented line, all expected to be skipped. That leaves
// the 4th and 5th lines as the only tips.
const char* const sample = "; Tips for the test\n"
                           "\n"
                           "  indented, never shown\n"
                           "Add files with the Add button.\n"
                           "Convert starts the batch.\n";

// Steps run one per timer tick while a modal dialog shows.
struct Script {
    TipDialog* dialog = nullptr;
    std::vector<std::function<void(TipDialog&)>> steps;
    // Index of the next step to run. runModal compares it with the step count at the end.
    std::size_t next = 0;
};
// SetTimer's callback receives no user pointer, so the running script is reached through this
// global.
Script* runningScript = nullptr;

void scriptTick(HWND, UINT, UINT_PTR, DWORD)
{
    Script& s = *runningScript;
    // Steps wait until the dialog has a visible window. Once every step has run, later ticks do
    // nothing.
    if (!s.dialog->m_hWnd || !IsWindowVisible(s.dialog->m_hWnd) || s.next >= s.steps.size())
        return;
    // Counts the step before running it, so a step that ends the modal loop is still counted.
    s.steps[s.next++](*s.dialog);
}

// Message boxes that came up, by their text; each is answered with OK.
std::vector<std::string> boxesSeen;

void answerBox(HWND, UINT, UINT_PTR, DWORD)
{
    // Only an active window of the standard dialog class that has an OK button, and no item 1044,
    // is taken for a message box. Any other window is left for a later tick.
    HWND box = GetActiveWindow();
    char className[64] = {};
    GetClassNameA(box, className, sizeof className);
    if (!box || std::string(className) != WC_DIALOG || !GetDlgItem(box, IDOK) || GetDlgItem(box, 1044))
        return;
    std::string text;
    // Joins the text of every Static child in window order, which gives the box's message.
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char part[256] = {};
        GetClassNameA(child, className, sizeof className);
        GetWindowTextA(child, part, sizeof part);
        if (std::string(className) == "Static")
            text += part;
    }
    boxesSeen.push_back(text);
    // Posted rather than sent, so the box closes from its own loop after this callback has
    // returned.
    PostMessageA(box, WM_COMMAND, IDOK, 0);
}

class TipDialogTest : public testing::Test {
protected:
    // Runs once for the whole suite: the display, then the string and dialog tables the dialog
    // reads.
    static void SetUpTestSuite()
    {
        lumo::test::openDisplay();
        AfxSetResourceStrings(strings);
        AfxSetResourceDialogs(dialogs);
    }

    // Points XDG_CONFIG_HOME at this test's temporary folder before the application is created.
    void SetUp() override
    {
        ::setenv("XDG_CONFIG_HOME", folder.file("config").c_str(), 1);
        app = std::make_unique<CWinApp>("LumoTipDialogTest");
        char program[] = "/opt/lumo/lumo-converter";
        char* argv[] = {program, nullptr};
        // argv is built from a writable array because it is a char* array with a terminating null.
        ASSERT_TRUE(AfxWinInit(1, argv));
        tips = folder.file("tips.txt");
        lumo::test::writeFile(tips, sample);
    }

    void TearDown() override
    {
        // Destroys the application first, then pumps, so anything queued by the teardown is
        // handled before the next test.
        app.reset();
        pump();
    }

    // A profile value, or "absent".
    std::string stored(const char* key) const
    {
        // The "absent" default lets a test tell a missing key apart from any stored value,
        // including an empty one.
        return static_cast<const char*>(app->GetProfileString("Tip", key, "absent"));
    }

    static void show(TipDialog& dialog)
    {
        ASSERT_TRUE(dialog.Create(TipDialog::Template));
        dialog.ShowWindow(SW_SHOW);
        // Pumps so the dialog is painted before any pixel is read.
        pump();
    }

    static INT_PTR runModal(TipDialog& dialog, std::vector<std::function<void(TipDialog&)>> steps)
    {
        Script script {&dialog, std::move(steps)};
        runningScript = &script;
        // The 20 ms timer fires inside DoModal's own loop, which is what drives the steps.
        const UINT_PTR timer = SetTimer(nullptr, 0, 20, &scriptTick);
        const INT_PTR result = dialog.DoModal();
        KillTimer(nullptr, timer);
        // The script lives on this stack frame, so the global must not outlive the call.
        runningScript = nullptr;
        // Catches a dialog that closed before all of its steps ran.
        EXPECT_EQ(script.next, script.steps.size()) << "every step ran";
        return result;
    }

    static void clickItem(TipDialog& dialog, int id)
    {
        RECT r {};
        GetWindowRect(GetDlgItem(dialog.m_hWnd, id), &r);
        // GetWindowRect already gives screen coordinates, which is what the click needs.
        Headless::click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    static CRect itemRect(const TipDialog& dialog, int id)
    {
        CRect r;
        GetWindowRect(GetDlgItem(dialog.m_hWnd, id), &r);
        // Converts to the dialog's client coordinates, the form clientPixel takes.
        dialog.ScreenToClient(&r);
        return r;
    }

    static CRect panelOf(const TipDialog& dialog)
    {
        CRect panel = itemRect(dialog, TipDialog::PanelId);
        // Example: for a panel item spanning 0..300, the white area ends at 250. The first test
        // checks white just inside this edge and non-white just below it.
        panel.bottom -= 50;
        return panel;
    }

    // How the tip text must look: drawn on white in the dialog's default
    // font with the flags the panel uses, compared pixel by pixel where the
    // text's rectangle lies on the panel.
    static int pixelsUnlikeTip(const TipDialog& dialog, const char* text)
    {
        const CRect area = itemRect(dialog, TipDialog::TipTextId);
        const CRect panel = panelOf(dialog);
        // Requires more than 30 rows between the text's top and the panel's bottom, so a clipped
        // comparison still covers some text.
        EXPECT_GT(panel.bottom - area.top, 30) << "room for a line or two";
        HDC screen = GetDC(dialog.m_hWnd);
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, area.Width(), area.Height());
        HGDIOBJ old = SelectObject(memory, bitmap);
        RECT all {0, 0, area.Width(), area.Height()};
        FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SetBkMode(memory, TRANSPARENT);
        // Draws with the memory context's default font onto white, to give the image the panel
        // should show.
        DrawTextA(memory, text, -1, &all, DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_EDITCONTROL);
        int unlike = 0;
        // Compares only where the text item overlaps the panel. Example: an item 200 high that
        // starts 150 above the panel's bottom compares 150 rows.
        for (int y = 0; y < std::min<int>(area.Height(), panel.bottom - area.top); ++y)
            for (int x = 0; x < std::min<int>(area.Width(), panel.right - area.left); ++x)
                unlike += GetPixel(memory, x, y) != clientPixel(dialog.m_hWnd, area.left + x, area.top + y);
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(dialog.m_hWnd, screen);
        return unlike;
    }

    static int darkPixels(const TipDialog& dialog, const CRect& area)
    {
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) {
                const COLORREF p = clientPixel(dialog.m_hWnd, x, y);
                // A pixel counts as dark when its channels sum below 200 out of 765. CLR_INVALID
                // sums to 765, so it never counts.
                n += GetRValue(p) + GetGValue(p) + GetBValue(p) < 200;
            }
        return n;
    }

    lumo::test::TempFolder folder;
    std::unique_ptr<CWinApp> app;
    std::string tips;
};

TEST_F(TipDialogTest, ShowsTheFirstTipOnTheWhitePanelBesideThePictureAndHeading)
{
    TipDialog dialog(tips, nullptr);
    // The tip is read in the constructor, before any window exists. The first tip is the first
    // line that is not skipped.
    EXPECT_STREQ(dialog.tipText, "Add files with the Add button.\n");
    EXPECT_TRUE(dialog.showAtStartup) << "nothing stored: tips show at start-up";
    show(dialog);
    char title[64] = {};
    GetWindowTextA(dialog.m_hWnd, title, sizeof title);
    EXPECT_STREQ(title, "Tip of the Day");
    EXPECT_EQ(IsDlgButtonChecked(dialog.m_hWnd, TipDialog::StartupBoxId), BST_CHECKED);

    const CRect panel = panelOf(dialog);
    EXPECT_EQ(clientPixel(dialog.m_hWnd, panel.right - 2, panel.bottom - 2), RGB(255, 255, 255));
    EXPECT_NE(clientPixel(dialog.m_hWnd, panel.right - 2, panel.bottom + 2), RGB(255, 255, 255))
        << "the panel stops 50 pixels above the frame's bottom";

    // The picture at the panel's corner, as bitmap 138 holds it.
    HBITMAP picture = LoadBitmapA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(138));
    ASSERT_TRUE(picture);
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, picture);
    int unlike = 0;
    // The picture is compared over the panel's top-left 40 by 53 pixels.
    for (int y = 0; y < 53; ++y)
        for (int x = 0; x < 40; ++x)
            unlike += GetPixel(memory, x, y) != clientPixel(dialog.m_hWnd, panel.left + x, panel.top + y);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(picture);
    EXPECT_EQ(unlike, 0);

    // The heading is sought in the same 53 rows, to the right of the picture.
    EXPECT_GT(darkPixels(dialog, CRect(panel.left + 40, panel.top, panel.right, panel.top + 53)), 20)
        << "the heading beside the picture";
    EXPECT_EQ(pixelsUnlikeTip(dialog, "Add files with the Add button.\n"), 0);
    dialog.DestroyWindow();
}

TEST_F(TipDialogTest, NextTipRedrawsThePanelWithTheNextTipAndWrapsAfterTheLast)
{
    TipDialog dialog(tips, nullptr);
    show(dialog);
    // From the first tip, one click gives the second and the next wraps back to the first.
    const char* const expected[] = {"Convert starts the batch.\n", "Add files with the Add button.\n"};
    for (const char* tip : expected) {
        clickItem(dialog, TipDialog::NextTipId);
        pump();
        EXPECT_STREQ(dialog.tipText, tip);
        EXPECT_EQ(pixelsUnlikeTip(dialog, tip), 0) << tip;
    }
    dialog.DestroyWindow();
}

TEST_F(TipDialogTest, CloseSavesTheBoxEscapeSavesNothing)
{
    struct Case {
        const char* name;
        bool untick;
        UINT endKey; // 0: the Close button
        INT_PTR result;
        const char* startUp;
    };
    const Case cases[] = {
        {"close unticked", true, 0, IDOK, "1"},
        {"close ticked", false, 0, IDOK, "0"},
        {"escape unticked", true, VK_ESCAPE, IDCANCEL, "absent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes StartUp before each case, so the Escape case can find it absent.
        app->WriteProfileString("Tip", "StartUp", nullptr);
        TipDialog dialog(tips, nullptr);
        std::vector<std::function<void(TipDialog&)>> steps;
        if (c.untick)
            steps.push_back([](TipDialog& d) { clickItem(d, TipDialog::StartupBoxId); });
        steps.push_back([c](TipDialog& d) {
            if (c.endKey)
                Headless::pressKey(c.endKey);
            else
                clickItem(d, IDOK);
        });
        EXPECT_EQ(runModal(dialog, steps), c.result);
        // A "1" is stored when the box is unticked and a "0" when it is ticked. The checks below
        // show 0 means tips show and 1 means they do not.
        EXPECT_EQ(stored("StartUp"), c.startUp);
    }
    TipDialog next(tips, nullptr);
    EXPECT_TRUE(next.showAtStartup) << "StartUp 0 shows tips";
    app->WriteProfileInt("Tip", "StartUp", 1);
    TipDialog after(tips, nullptr);
    EXPECT_FALSE(after.showAtStartup);
}

TEST_F(TipDialogTest, ThePlaceAfterTheTipReadIsSavedAtDestructionShownOrNot)
{
    {
        TipDialog first(tips, nullptr);
        EXPECT_STREQ(first.tipText, "Add files with the Add button.\n");
    }
    // FilePos is the byte offset where the next tip starts. The lines before "Convert" take 20 + 1
    // + 24 + 31 bytes, so the offset is 76.
    const std::string afterFirst = std::to_string(std::string(sample).find("Convert"));
    // Stored by the destructor at the block's end, although no window was ever made.
    EXPECT_EQ(stored("FilePos"), afterFirst);
    EXPECT_NE(stored("TimeStamp"), "absent");
    {
        TipDialog second(tips, nullptr);
        EXPECT_STREQ(second.tipText, "Convert starts the batch.\n");
        runModal(second, {[](TipDialog&) { Headless::pressKey(VK_ESCAPE); }});
    }
    // The whole sample is 76 + 26 = 102 bytes, so the place now sits at the file's end.
    EXPECT_EQ(stored("FilePos"), std::to_string(std::string(sample).size())) << "Escape still saves the place";
}

TEST_F(TipDialogTest, AFileThatCannotGiveATipDisablesNextTip)
{
    struct Case {
        const char* name;
        const char* content; // null: no file at all
        const char* shown;
        const char* filePos;
    };
    const Case cases[] = {
        {"missing", nullptr, "Tips file does not exist in the prescribed directory", "absent"},
        // The search stops at the end after one full pass.
        {"only comments and blanks", "; nothing\n\n\tindented\n", "Trouble reading the tips file", "21"},
        {"empty", "", "Trouble reading the tips file", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null key removes the whole Tip section, so each case starts with no stored place or
        // stamp.
        app->WriteProfileString("Tip", nullptr, nullptr);
        const std::string path = folder.file(std::string(c.name) + ".txt");
        if (c.content)
            lumo::test::writeFile(path, c.content);
        {
            TipDialog dialog(path, nullptr);
            EXPECT_STREQ(dialog.tipText, c.shown);
            show(dialog);
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog.m_hWnd, TipDialog::NextTipId)));
            EXPECT_EQ(pixelsUnlikeTip(dialog, c.shown), 0);
            dialog.DestroyWindow();
        }
        EXPECT_EQ(stored("FilePos"), c.filePos);
        if (!c.content) {
            EXPECT_EQ(stored("TimeStamp"), "absent");
        }
    }
}

TEST_F(TipDialogTest, APlaceTheFileCannotMoveToIsReportedAndLeavesThePanelEmpty)
{
    // The stamp of this very file, so the stored place counts.
    std::FILE* file = std::fopen(tips.c_str(), "r");
    ASSERT_TRUE(file);
    // A stamp that matches the file makes the dialog use the stored place instead of starting
    // over.
    app->WriteProfileString("Tip", "TimeStamp", TipSource::stampOf(file).c_str());
    std::fclose(file);
    // -5 is a place the file cannot move to.
    app->WriteProfileInt("Tip", "FilePos", -5);

    boxesSeen.clear();
    // The box comes up inside the constructor and runs its own loop there, so a timer must answer
    // it.
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, &answerBox);
    auto dialog = std::make_unique<TipDialog>(tips, nullptr);
    KillTimer(nullptr, timer);
    EXPECT_EQ(boxesSeen, std::vector<std::string> {"Trouble reading the tips file"});
    EXPECT_STREQ(dialog->tipText, "");
    show(*dialog);
    // Unlike the failing files above, Next Tip stays enabled here, and reading carries on from the
    // file's start.
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog->m_hWnd, TipDialog::NextTipId)));
    clickItem(*dialog, TipDialog::NextTipId);
    pump();
    EXPECT_STREQ(dialog->tipText, "Add files with the Add button.\n") << "reading goes on from the start";
    dialog->DestroyWindow();
}

} // namespace
