// Draws what the drawing layer can do into PNG snapshots: text in several
// fonts and layouts, edges and control parts, icons normal and embossed,
// raster operations, and a framed window. Usage: gallery [--show] [output folder]
// With --show it also opens a real window: on X11 when DISPLAY is set,
// otherwise on the headless display with a snapshot.
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiExtensions.h"
#include "platform/gdi/StylePainter.h"
#include "ControlsPage.h"
#include "DialogsPage.h"
#include "LiveWindow.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

using lumo::gdi::DeviceContext;
using lumo::gdi::StylePainter;

namespace {

// An off-screen 32-bit bitmap in a memory context, filled with one colour, that a page draws into
// and then saves as PNG. The destructor frees both the bitmap and the context.
struct Canvas {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    Canvas(int width, int height, COLORREF background)
    {
        dc = CreateCompatibleDC(nullptr);
        HDC screen = GetDC(nullptr);
        HDC probe = CreateCompatibleDC(screen);
        ReleaseDC(nullptr, screen);
        DeleteDC(probe);
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = width;
        // A negative height makes the DIB top-down, so row 0 is the top row and the saved image is
        // not flipped.
        bi.bmiHeader.biHeight = -height;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, nullptr, nullptr, 0);
        // The previous bitmap is kept so the destructor can select it back first, because a bitmap
        // still selected into a context cannot be deleted.
        old = SelectObject(dc, bitmap);
        HBRUSH brush = CreateSolidBrush(background);
        RECT all{0, 0, width, height};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
    }
    ~Canvas()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    bool save(const std::string& path) const { return LumoWriteBitmapPng(bitmap, path.c_str()); }
};

// A width of 0 lets the font mapper choose; italic and underline go in as 0 or 1.
HFONT font(int height, int weight, const char* face, bool underline = false, bool italic = false)
{
    return CreateFontA(height, 0, 0, 0, weight, italic, underline, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
}

// Writes a caption in navy in the default GUI font. Afterwards the context has a transparent
// background and black text, whatever they were before; only the font is restored.
void label(HDC dc, int x, int y, const char* text)
{
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 128));
    TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text)));
    SetTextColor(dc, RGB(0, 0, 0));
    SelectObject(dc, old);
}

// Draws font samples down the page, then six DrawTextA layouts in framed boxes, a DT_CALCRECT
// measurement and a line of opaque text, and saves text.png.
void textPage(const std::string& out)
{
    Canvas c(640, 520, RGB(255, 255, 255));
    HDC dc = c.dc;
    SetBkMode(dc, TRANSPARENT);
    struct Sample {
        int height, weight;
        const char* face;
        bool underline, italic;
        const char* text;
    } samples[] = {
        {14, FW_NORMAL, "Arial", false, false, "Arial, height 14: The quick brown fox jumps"},
        {-11, FW_NORMAL, "MS Sans Serif", false, false, "MS Sans Serif 8 pt: Output settings..."},
        {-13, 956, "Arial", false, false, "Arial weight 956: Convert"},
        {-13, FW_NORMAL, "Arial", true, false, "Arial underlined: http://example.org/"},
        {-13, FW_NORMAL, "Times New Roman", false, true, "Times New Roman italic"},
        {-13, FW_NORMAL, "Courier New", false, false, "Courier New: lumoenc -i in.avi"},
        {-15, FW_NORMAL, "Arial", false, false, "UTF-8: Gr\xc3\xbc\xc3\x9f" "e \xe2\x80\x94 \xce\x95\xce\xbb\xce\xbb\xce\xb7\xce\xbd\xce\xb9\xce\xba\xce\xac \xe6\x97\xa5\xe6\x9c\xac.avi"},
    };
    int y = 8;
    for (const Sample& s : samples) {
        // A positive height such as 14 asks for that cell height, while a negative one such as -13
        // asks for that character height.
        HFONT f = font(s.height, s.weight, s.face, s.underline, s.italic);
        HGDIOBJ old = SelectObject(dc, f);
        TextOutA(dc, 8, y, s.text, static_cast<int>(std::strlen(s.text)));
        TEXTMETRICA tm;
        GetTextMetricsA(dc, &tm);
        // Each line steps down by the selected font's own cell height plus 4, so taller fonts push
        // the next sample further down.
        y += tm.tmHeight + 4;
        SelectObject(dc, old);
        DeleteObject(f);
    }

    // One 12-pixel Arial stays selected for all the layouts, the measured text and the opaque
    // line.
    HFONT f = font(-12, FW_NORMAL, "Arial");
    HGDIOBJ old = SelectObject(dc, f);
    struct Layout {
        RECT r;
        UINT format;
        const char* name;
        const char* text;
    } layouts[] = {
        {{8, 250, 208, 330}, DT_WORDBREAK, "DT_WORDBREAK",
         "Tips appear here, word wrapped into the rectangle, as the tip panel shows them."},
        {{220, 250, 420, 330}, DT_WORDBREAK | DT_CENTER, "DT_WORDBREAK|DT_CENTER",
         "Centred lines of a caption that is long enough to wrap."},
        {{432, 250, 632, 330}, DT_WORDBREAK | DT_RIGHT | DT_EDITCONTROL, "DT_RIGHT|DT_EDITCONTROL",
         "Averyveryverylongwordthatcannotfitononeline breaks."},
        {{8, 360, 208, 400}, DT_SINGLELINE | DT_VCENTER | DT_CENTER, "SINGLE|VCENTER|CENTER", "&Next Tip"},
        {{220, 360, 420, 400}, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, "DT_NOPREFIX", "Save && &Close"},
        {{432, 360, 632, 400}, DT_EXPANDTABS, "DT_EXPANDTABS", "Open\tCtrl+O\nSave as\tCtrl+S"},
    };
    for (Layout& l : layouts) {
        // Each name sits 14 pixels above its box, for example at y 236 over the boxes at 250. The
        // light grey frame shows the bounds DrawTextA had to keep to.
        label(dc, l.r.left, l.r.top - 14, l.name);
        FrameRect(dc, &l.r, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
        RECT r = l.r;
        DrawTextA(dc, l.text, -1, &r, l.format);
    }
    // Top and bottom are both 430. With DT_CALCRECT, DrawTextA draws nothing and only grows the
    // rectangle to fit the text wrapped at 200 pixels; that rectangle is then framed and drawn
    // into by the second call.
    RECT calc{8, 430, 208, 430};
    const char* text = "DT_CALCRECT measures this text when it wraps into two hundred pixels.";
    DrawTextA(dc, text, -1, &calc, DT_CALCRECT | DT_WORDBREAK);
    FrameRect(dc, &calc, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    DrawTextA(dc, text, -1, &calc, DT_WORDBREAK);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(255, 255, 200));
    // 17 is the length of the string. OPAQUE fills the cells behind the text in the pale yellow
    // background colour.
    TextOutA(dc, 240, 440, "Opaque background", 17);
    SelectObject(dc, old);
    DeleteObject(f);
    c.save(out + "/text.png");
}

// Draws the following through the current StylePainter, then saves parts.png: edge styles, push
// buttons in six states, check and radio boxes, and scroll, header, progress, trackbar and tooltip
// parts, plus two captions and a column of menu items.
void partsPage(const std::string& out)
{
    Canvas c(640, 420, GetSysColor(COLOR_BTNFACE));
    HDC dc = c.dc;
    // The painter takes a DeviceContext wrapped around the canvas's handle, while plain GDI calls
    // keep using dc on the same context.
    auto context = DeviceContext::fromHandle(dc);
    StylePainter& painter = StylePainter::current();
    struct Edge {
        UINT edge;
        const char* name;
    } edges[] = {{EDGE_RAISED, "RAISED"}, {EDGE_SUNKEN, "SUNKEN"}, {EDGE_ETCHED, "ETCHED"}, {EDGE_BUMP, "BUMP"},
                 {BDR_RAISEDINNER, "RAISEDINNER"}, {BDR_SUNKENOUTER, "SUNKENOUTER"}};
    int x = 8;
    // Six boxes 90 wide at steps of 104; the last runs from 528 to 618, inside the 640-pixel page.
    for (const Edge& e : edges) {
        RECT r{x, 20, x + 90, 60};
        label(dc, x, 4, e.name);
        DrawEdge(dc, &r, e.edge, BF_RECT);
        x += 104;
    }
    StylePainter::ButtonState st;
    const char* names[] = {"normal", "pushed", "default", "focused", "flat hot", "flat pushed"};
    for (int i = 0; i < 6; ++i) {
        // Cleared each time so that flags from the previous state do not carry over; index 5 ends
        // up both flat and pushed.
        st = {};
        st.pushed = i == 1 || i == 5;
        st.isDefault = i == 2;
        st.focused = i == 3;
        st.flat = i >= 4;
        st.hot = i == 4;
        RECT r{8 + i * 104, 90, 8 + i * 104 + 90, 113};
        label(dc, r.left, 74, names[i]);
        painter.drawPushButton(*context, r, st);
    }
    for (int i = 0; i < 6; ++i) {
        RECT r{8 + i * 40, 130, 8 + i * 40 + 13, 143};
        // For the check boxes, the third argument runs 0, 1, 2, 0, 1, 2 and the last is true for
        // the three on the right. For the radio boxes, the third argument alternates 0 and 1 and
        // the last is true for the two on the right.
        painter.drawCheckBox(*context, r, i % 3, false, i >= 3);
        RECT rr{8 + i * 40, 160, 8 + i * 40 + 12, 172};
        painter.drawRadioButton(*context, rr, i % 2, false, i >= 4);
    }
    const StylePainter::Arrow arrows[] = {StylePainter::Arrow::Up, StylePainter::Arrow::Down, StylePainter::Arrow::Left,
                                          StylePainter::Arrow::Right};
    for (int i = 0; i < 4; ++i) {
        painter.drawScrollArrow(*context, {260 + i * 20, 130, 276 + i * 20, 146}, arrows[i], false, false);
        // The second row passes true for every arrow, and a second true only for the
        // right-pointing one.
        painter.drawScrollArrow(*context, {260 + i * 20, 150, 276 + i * 20, 166}, arrows[i], true, i == 3);
    }
    painter.drawScrollTrack(*context, {350, 130, 366, 230}, false);
    painter.drawScrollThumb(*context, {350, 150, 366, 180});
    painter.drawSizeGrip(*context, {380, 130, 396, 146});
    painter.drawHeaderItem(*context, {420, 130, 520, 148}, false);
    painter.drawHeaderItem(*context, {520, 130, 620, 148}, true);
    RECT focus{420, 160, 520, 180};
    DrawFocusRect(dc, &focus);
    painter.drawProgressBar(*context, {8, 190, 200, 206}, 45, 0, 100, false);
    painter.drawProgressBar(*context, {8, 212, 200, 228}, 70, 0, 100, true);
    painter.drawTrackbarChannel(*context, {220, 200, 330, 204});
    painter.drawTrackbarThumb(*context, {260, 192, 271, 213}, true, false, false);
    painter.drawTooltipFrame(*context, {420, 195, 560, 215});
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    // 21 is the length of the path text, which is written over the tooltip frame.
    TextOutA(dc, 424, 198, "C:/videos/holiday.avi", 21);
    SelectObject(dc, oldFont);

    // One bit per CaptionButton value; the second caption gets only the Close bit.
    const unsigned buttons = (1u << unsigned(StylePainter::CaptionButton::Close))
                             | (1u << unsigned(StylePainter::CaptionButton::Minimize))
                             | (1u << unsigned(StylePainter::CaptionButton::Maximize));
    painter.drawCaption(*context, {8, 250, 320, 269}, "Lumo Video Converter", LoadIconA(nullptr, IDI_APPLICATION), true,
                        buttons);
    painter.drawCaption(*context, {8, 275, 320, 294}, "Tip of the Day", nullptr, false,
                        1u << unsigned(StylePainter::CaptionButton::Close));

    StylePainter::MenuItemState ms;
    const char* items[] = {"&Open...\tCtrl+O", "&Convert", "", "&Help Topics", "Disabled item", "Sub&menu"};
    for (int i = 0; i < 6; ++i) {
        ms = {};
        ms.selected = i == 1;
        ms.separator = i == 2;
        ms.checked = i == 3;
        ms.disabled = i == 4;
        ms.submenu = i == 5;
        // Separators take 9 pixels and other items 19. Because y keeps running from 250, the six
        // items fill 250 to 354 (19+19+9+19+19+19 = 104).
        const int h = ms.separator ? 9 : 19;
        static int y = 250;
        painter.drawMenuItem(*context, {340, y, 520, y + h}, items[i], ms);
        y += h;
    }
    c.save(out + "/parts.png");
}

// Draws five system icons at full size, in the DSS_DISABLED look and at 16 by 16, then two
// cursors, then the same icons through a 16-pixel image list, normal and selected, and saves
// icons.png.
void iconsPage(const std::string& out)
{
    Canvas c(400, 200, GetSysColor(COLOR_BTNFACE));
    HDC dc = c.dc;
    LPCSTR ids[] = {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK};
    for (int i = 0; i < 5; ++i) {
        HICON icon = LoadIconA(nullptr, ids[i]);
        // Width and height of 0 without DI_DEFAULTSIZE draw the icon at its own size; the columns
        // are 44 pixels apart.
        DrawIconEx(dc, 8 + i * 44, 20, icon, 0, 0, 0, nullptr, DI_NORMAL);
        DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, 8 + i * 44, 70, 0, 0, DST_ICON | DSS_DISABLED);
        DrawIconEx(dc, 8 + i * 44, 120, icon, 16, 16, 0, nullptr, DI_NORMAL);
    }
    label(dc, 8, 4, "icons");
    label(dc, 8, 56, "DSS_DISABLED");
    DrawIconEx(dc, 240, 20, LoadCursorA(nullptr, IDC_ARROW), 0, 0, 0, nullptr, DI_NORMAL);
    DrawIconEx(dc, 280, 20, LoadCursorA(nullptr, IDC_HAND), 0, 0, 0, nullptr, DI_NORMAL);
    // Has room for 4 images at first and grows by 4 when the fifth is added; index -1 in
    // ImageList_ReplaceIcon appends.
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 4, 4);
    for (int i = 0; i < 5; ++i)
        ImageList_ReplaceIcon(list, -1, LoadIconA(nullptr, ids[i]));
    for (int i = 0; i < 5; ++i) {
        ImageList_Draw(list, i, dc, 8 + i * 20, 150, ILD_NORMAL);
        ImageList_Draw(list, i, dc, 8 + i * 20, 170, ILD_SELECTED);
    }
    ImageList_Destroy(list);
    c.save(out + "/icons.png");
}

// Shows how BitBlt combines a monochrome source, colour stripes and a green pattern brush under
// eight raster operations. It then draws hatched brushes and two filled shapes, and saves
// rops.png.
void ropsPage(const std::string& out)
{
    Canvas c(560, 140, RGB(255, 255, 255));
    HDC dc = c.dc;
    // Source: a monochrome disc; destination: colour stripes.
    HDC mono = CreateCompatibleDC(dc);
    HBITMAP maskBitmap = CreateBitmap(40, 40, 1, 1, nullptr);
    HGDIOBJ oldMono = SelectObject(mono, maskBitmap);
    // The 1-bit bitmap starts white; the disc is filled black with no pen, so it has no outline.
    PatBlt(mono, 0, 0, 40, 40, WHITENESS);
    SelectObject(mono, GetStockObject(BLACK_BRUSH));
    SelectObject(mono, GetStockObject(NULL_PEN));
    Ellipse(mono, 4, 4, 37, 37);
    struct Rop {
        DWORD code;
        const char* name;
    } rops[] = {{SRCCOPY, "SRCCOPY"}, {SRCAND, "SRCAND"},   {SRCPAINT, "SRCPAINT"}, {SRCINVERT, "SRCINVERT"},
                {NOTSRCCOPY, "NOTSRC"}, {MERGECOPY, "MERGECOPY"}, {PATINVERT, "PATINVERT"}, {0xE20746, "DSPDxax"}};
    HBRUSH pattern = CreateSolidBrush(RGB(0, 160, 0));
    for (int i = 0; i < 8; ++i) {
        const int x = 8 + i * 68;
        // Four 10-pixel stripes, blue and red in turn, fill the 40 by 40 cell that the BitBlt
        // lands on.
        for (int s = 0; s < 4; ++s) {
            HBRUSH stripe = CreateSolidBrush(s % 2 ? RGB(200, 60, 60) : RGB(60, 60, 200));
            RECT r{x, 30 + s * 10, x + 40, 40 + s * 10};
            FillRect(dc, &r, stripe);
            DeleteObject(stripe);
        }
        label(dc, x, 8, rops[i].name);
        HGDIOBJ oldBrush = SelectObject(dc, pattern);
        // From a monochrome source, 0 bits become the text colour and 1 bits the background
        // colour. So the disc enters as black and its surroundings as white before the raster
        // operation mixes them.
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 255, 255));
        // The operation reads the source disc, the stripes already there and the brush selected
        // just before.
        BitBlt(dc, x, 30, 40, 40, mono, 0, 0, rops[i].code);
        SelectObject(dc, oldBrush);
    }
    SelectObject(mono, oldMono);
    DeleteObject(maskBitmap);
    DeleteDC(mono);
    DeleteObject(pattern);

    // Hatched brushes, opaque and transparent, and shapes.
    const char* hatchNames[] = {"HORIZ", "VERT", "FDIAG", "BDIAG", "CROSS", "DIAGX"};
    for (int i = 0; i < 6; ++i) {
        // Styles 0 to 5 are HS_HORIZONTAL through HS_DIAGCROSS, in the same order as hatchNames.
        HBRUSH hatch = CreateHatchBrush(i, RGB(0, 0, 160));
        RECT r{8 + i * 68, 96, 48 + i * 68, 126};
        // Set before every fill because label leaves the context transparent. Even columns fill
        // the gaps between hatch lines with pale yellow; odd columns leave the white canvas
        // showing.
        SetBkMode(dc, i % 2 ? TRANSPARENT : OPAQUE);
        SetBkColor(dc, RGB(255, 255, 180));
        FillRect(dc, &r, hatch);
        label(dc, r.left, 82, hatchNames[i]);
        DeleteObject(hatch);
    }
    // Undoes the transparent mode that label left behind.
    SetBkMode(dc, OPAQUE);
    HBRUSH red = CreateSolidBrush(RGB(220, 60, 60));
    HGDIOBJ oldBrush = SelectObject(dc, red);
    Ellipse(dc, 420, 92, 470, 130);
    Rectangle(dc, 480, 92, 540, 130);
    SelectObject(dc, oldBrush);
    DeleteObject(red);
    c.save(out + "/rops.png");
}

// Composes a dialog-framed window by hand, then saves window.png: frame, caption, client face, a
// white tip panel, two push buttons with their labels and a check box with its text.
void windowPage(const std::string& out)
{
    Canvas c(360, 260, GetSysColor(COLOR_BACKGROUND));
    HDC dc = c.dc;
    auto context = DeviceContext::fromHandle(dc);
    StylePainter& painter = StylePainter::current();
    RECT frame{20, 20, 340, 240};
    painter.drawWindowFrame(*context, frame, StylePainter::Frame::Dialog, true);
    const unsigned buttons = 1u << unsigned(StylePainter::CaptionButton::Close);
    // The caption sits 3 pixels inside the frame (23 to 337) and is 18 high; the client area
    // starts just below it at 42.
    painter.drawCaption(*context, {23, 23, 337, 41}, "Tip of the Day", nullptr, true, buttons);
    RECT client{23, 42, 337, 237};
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    RECT panel{33, 52, 327, 180};
    FillRect(dc, &panel, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    RECT heading{80, 52, 327, 90};
    DrawTextA(dc, "Did you know...", -1, &heading, DT_SINGLELINE | DT_VCENTER);
    RECT tip{45, 100, 320, 175};
    DrawTextA(dc, "Drop files on the list to add them to the batch.\n", -1, &tip, 0x2850);
    StylePainter::ButtonState st;
    // st is default-constructed, so the first button gets the painter's plain state and the
    // second, with isDefault set, the default one.
    painter.drawPushButton(*context, {150, 200, 225, 223}, st);
    st.isDefault = true;
    painter.drawPushButton(*context, {240, 200, 315, 223}, st);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    RECT b1{150, 200, 225, 223}, b2{240, 200, 315, 223};
    // The labels are drawn after both buttons, into the same rectangles, so they land on top of
    // the painted faces.
    DrawTextA(dc, "&Next Tip", -1, &b1, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    DrawTextA(dc, "&Close", -1, &b2, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    painter.drawCheckBox(*context, {35, 205, 48, 218}, 1, false, false);
    RECT cb{52, 200, 145, 223};
    DrawTextA(dc, "&Show Tips on StartUp", -1, &cb, DT_SINGLELINE | DT_VCENTER);
    SelectObject(dc, old);
    c.save(out + "/window.png");
}

} // namespace

// Every argument other than --show is taken as the output folder, so the last one wins;
// gallery-out is used when none is given.
int main(int argc, char** argv)
{
    bool show = false;
    std::string out = "gallery-out";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--show") == 0)
            show = true;
        else
            out = argv[i];
    }
    std::error_code ec;
    // The error_code overload does not throw, and a failure here is not reported; the pages then
    // try to write into the folder regardless.
    std::filesystem::create_directories(out, ec);
    textPage(out);
    partsPage(out);
    iconsPage(out);
    ropsPage(out);
    windowPage(out);
    std::printf("gallery: wrote text, parts, icons, rops and window snapshots to %s\n", out.c_str());
    // The controls page runs on the headless display; with --show on X11 the
    // live window comes instead.
    if (!show || !std::getenv("DISPLAY")) {
        controlsPage(out);
        dialogsPage(out);
    }
    // Without --show the status is 0; with it, the live window decides the status.
    return show ? showLiveWindow(out) : 0;
}
