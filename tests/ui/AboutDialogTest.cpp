// The About box from its template on the headless display: the product line
// from version.ini in the label's own font and colours, and the two links.
#include "LinkTestSupport.h"

#include "engine/ConversionSettings.h"
#include "framework/CDialog.h"
#include "framework/DialogTable.h"
#include "res/ConverterResources.h"
#include "res/templates/DialogTemplates.h"
#include "ui/dialogs/AboutDialog.h"
#include "ui/dialogs/ProductLinks.h"

#include <cstring>

using lumo::display::Headless;

namespace {

// Maps the dialog's template id to its template so Create and DoModal can find it once the table
// is installed.
const DialogResource dialogs[] = {{AboutDialog::Template, &lumo::res::aboutBoxTemplate()}};

class AboutDialogTest : public lumo::test::LinkTest {
protected:
    // Runs once per suite: the base set-up comes first, then the converter's resources and the
    // dialog table the About box needs.
    static void SetUpTestSuite()
    {
        LinkTest::SetUpTestSuite();
        lumo::RegisterConverterResources();
        AfxSetResourceDialogs(dialogs);
    }

    void SetUp() override
    {
        LinkTest::SetUp();
        // The settings loader is handed a folder ending in '/', and version.ini is written
        // directly beside it.
        programFolder = folder.path() + "/";
    }

    void TearDown() override
    {
        // System colours outlive the test, so they are put back only when changeColours saved
        // them.
        if (restoreColours) {
            const INT indexes[] = {COLOR_WINDOWTEXT, COLOR_BTNFACE};
            SetSysColors(2, indexes, savedColours);
        }
        LinkTest::TearDown();
    }

    // Settings as the program reads them from its folder.
    ConversionSettings& loadSettings()
    {
        // Fills the fixture's own settings, which later tests reuse to build a second box after a
        // colour change.
        settings.load(programFolder.c_str(), outputFolder);
        return settings;
    }

    static std::string textOf(HWND window)
    {
        char text[256] = {};
        GetWindowTextA(window, text, sizeof text);
        return text;
    }

    static void show(AboutDialog& about)
    {
        // Creating and showing the box, then running until idle, lets it paint before any pixel is
        // read.
        ASSERT_TRUE(about.Create(AboutDialog::Template));
        about.ShowWindow(SW_SHOW);
        Headless::runUntilIdle();
    }

    void changeColours(COLORREF text, COLORREF face)
    {
        // The old values are saved before the change so TearDown can restore them.
        savedColours[0] = GetSysColor(COLOR_WINDOWTEXT);
        savedColours[1] = GetSysColor(COLOR_BTNFACE);
        restoreColours = true;
        const INT indexes[] = {COLOR_WINDOWTEXT, COLOR_BTNFACE};
        const COLORREF colours[] = {text, face};
        SetSysColors(2, indexes, colours);
    }

    static int count(HWND window, COLORREF colour)
    {
        int n = 0;
        // Counts only exact matches, so antialiased edge pixels in other shades are not counted.
        lumo::test::forEachPixel(window, [&](int, int, COLORREF p) { n += p == colour; });
        return n;
    }

    // Width of the columns that hold anything but the background.
    static int inkWidth(HWND window, COLORREF background)
    {
        int first = -1, last = -1;
        lumo::test::forEachPixel(window, [&](int x, int, COLORREF p) {
            if (p == background)
                return;
            if (first < 0)
                first = x;
            last = x;
        });
        // Ink found from column 3 to column 10 gives 10 - 3 + 1 = 8; a window with nothing but
        // background gives 0.
        return first < 0 ? 0 : last - first + 1;
    }

    std::string programFolder;
    char outputFolder[ConversionSettings::TextSize] = {};
    ConversionSettings settings;
    COLORREF savedColours[2] = {};
    bool restoreColours = false;
};

TEST_F(AboutDialogTest, ProductLineCarriesTheVersionFromVersionIni)
{
    const struct {
        const char* versionIni; // null: no file
        const char* line;
    } cases[] = {
        {"[General]\nVersion=2.5.1\n", "Lumo Video Converter 2.5.1"},
        {nullptr, "Lumo Video Converter 1.00"},
        {"[General]\nBuild=7\n", "Lumo Video Converter 1.00"},
    };
    for (const auto& c : cases) {
        // The file is removed before every case so one case's version.ini cannot leak into the
        // next; removing a missing file is harmless.
        std::remove((programFolder + "version.ini").c_str());
        if (c.versionIni)
            lumo::test::writeFile(programFolder + "version.ini", c.versionIni);
        // Each case loads fresh settings, so nothing remembered from an earlier load colours the
        // result.
        ConversionSettings fresh;
        fresh.load(programFolder.c_str(), outputFolder);
        AboutDialog about(fresh);
        show(about);
        EXPECT_EQ(textOf(GetDlgItem(about.m_hWnd, ids::about::ProductLine)), c.line);
        EXPECT_EQ(textOf(about.m_hWnd), "About Lumo Video Converter");
        about.DestroyWindow();
    }
}

TEST_F(AboutDialogTest, LinksShowTheirTextOpenTheProductsAddressesAndAreUnderlined)
{
    AboutDialog about(loadSettings());
    show(about);
    const struct {
        const HyperlinkLabel& link;
        int id;
        const char* text;
        const char* target;
        RECT templateRect; // dialog units
    } links[] = {
        {about.homePageLink(), ids::about::HomePage, "Home page", ProductLinks::HomePage, {85, 34, 123, 42}},
        {about.supportLink(), ids::about::TechnicalSupport, "Technical support", ProductLinks::TechnicalSupport,
         {85, 55, 142, 63}},
    };
    for (const auto& l : links) {
        HWND control = GetDlgItem(about.m_hWnd, l.id);
        ASSERT_EQ(l.link.m_hWnd, control);
        EXPECT_EQ(textOf(control), l.text);
        EXPECT_STREQ(l.link.GetTarget(), l.target);

        LOGFONTA font {};
        // WM_GETFONT returns the font the link actually draws with, which is both checked for
        // underline and used to measure the text.
        HFONT selected = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
        GetObjectA(selected, sizeof font, &font);
        EXPECT_TRUE(font.lfUnderline) << l.text;

        // Fitted to its text, around the middle of its template rectangle.
        HDC dc = GetDC(control);
        // The text is measured in the link's own font, because the fitted width follows that
        // font's extent.
        HGDIOBJ old = SelectObject(dc, selected);
        SIZE extent {};
        GetTextExtentPoint32A(dc, l.text, static_cast<int>(std::strlen(l.text)), &extent);
        SelectObject(dc, old);
        ReleaseDC(control, dc);
        RECT place {};
        GetWindowRect(control, &place);
        // Converts the screen rectangle into the dialog's client coordinates so it compares with
        // the template rectangle.
        MapWindowPoints(nullptr, about.m_hWnd, reinterpret_cast<LPPOINT>(&place), 2);
        RECT unit = l.templateRect;
        // Converts dialog units to pixels with the dialog's font. For example, a 100-pixel span
        // with text 60 pixels wide gives shrink 20 on each side.
        MapDialogRect(about.m_hWnd, &unit);
        const int shrink = (unit.right - unit.left - extent.cx) / 2;
        EXPECT_EQ(place.left, unit.left + shrink) << l.text;
        EXPECT_EQ(place.right, unit.right - shrink) << l.text;
        EXPECT_GT(inkOf(control, HyperlinkLabel::LinkColour), 0) << l.text;

        char tip[256] = {};
        TOOLINFOA tool {};
        tool.cbSize = sizeof tool;
        tool.hwnd = control;
        // The tooltip is looked up by this control's window and tool id 1; TTM_GETTEXTA copies its
        // text into tip.
        tool.uId = 1;
        tool.lpszText = tip;
        SendMessageA(l.link.GetToolTip(), TTM_GETTEXTA, sizeof tip, reinterpret_cast<LPARAM>(&tool));
        EXPECT_STREQ(tip, l.target);
    }
    about.DestroyWindow();
}

TEST_F(AboutDialogTest, ProductLineKeepsTheColoursOfItsMakingInItsOwnHeavyFont)
{
    // These colours are taken before the change; the box should keep them because it was made
    // under them.
    const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    AboutDialog about(loadSettings());
    // The system's colours change between making the box and showing it.
    changeColours(RGB(0, 128, 0), RGB(200, 220, 250));
    show(about);
    HWND line = GetDlgItem(about.m_hWnd, ids::about::ProductLine);
    EXPECT_GT(count(line, text), 0) << "text in the window-text colour of its making";
    EXPECT_EQ(count(line, RGB(0, 128, 0)), 0);
    // The background should keep the old face colour, so it outnumbers pixels in the new one.
    EXPECT_GT(count(line, face), count(line, RGB(200, 220, 250))) << "its own button-face background";

    // The same text in the dialog's own font takes less room than the
    // label's heavy Arial.
    const std::string product = textOf(line);
    HDC dc = GetDC(about.m_hWnd);
    // Selects the dialog's own font to measure the same product text for comparison with the
    // label's ink.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(about.m_hWnd, WM_GETFONT, 0, 0)));
    SIZE dialogFont {};
    GetTextExtentPoint32A(dc, product.c_str(), static_cast<int>(product.size()), &dialogFont);
    SelectObject(dc, old);
    ReleaseDC(about.m_hWnd, dc);
    EXPECT_GT(inkWidth(line, face), dialogFont.cx);
    about.DestroyWindow();

    // A box made after the change takes the new colours.
    AboutDialog later(settings);
    show(later);
    EXPECT_GT(count(GetDlgItem(later.m_hWnd, ids::about::ProductLine), RGB(0, 128, 0)), 0);
    later.DestroyWindow();
}

TEST_F(AboutDialogTest, RunsModallyUntilOk)
{
    AboutDialog about(loadSettings());
    INT_PTR result = 0;
    // answerModalBox runs the lambda, answers the box that comes up, and hands back its caption
    // and text; DoModal's result is kept for the check below.
    const auto shown = lumo::test::answerModalBox([&] { result = about.DoModal(); });
    ASSERT_TRUE(shown) << "the box came up";
    EXPECT_EQ(shown->caption, "About Lumo Video Converter");
    EXPECT_NE(shown->text.find("Lumo Video Converter 1.00"), std::string::npos);
    EXPECT_EQ(result, IDOK);
    // After the modal loop ends the window is destroyed and the handle is cleared.
    EXPECT_EQ(about.m_hWnd, nullptr);
}

} // namespace
