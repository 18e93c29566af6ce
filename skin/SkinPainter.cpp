/*
 * Paints window frames, captions, push buttons and popup menu items in a skin's colours by
 * overriding StylePainter hooks. Each hook hands back to the base class whenever the scheme lacks
 * a colour it needs. The dialog scheme supplies most colours, and the menu scheme supplies the
 * menu roles and menu item details. The Roles table links system colour indices to skin colours:
 * color answers lookups from it, systemColors lists what gets written into the system colours, and
 * systemColorRoles lists every role so the originals can be saved first. The menu font lives from
 * construction to destruction.
 */
#include "skin/SkinPainter.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"

#include <algorithm>

namespace lumo::skin {

namespace {

// Which of the two schemes a role reads from.
enum class Source { Dialog, Menu };

// One row of Roles: a system colour index, the scheme to ask, and the skin colour taken from it.
struct Role {
    int sysColor;
    Source source;
    SkinColor skin;
};

// Which skin colour stands for which system colour. 3D light takes the
// face, as in the classic scheme, so edges stay soft.
constexpr Role Roles[] = {
    {COLOR_BTNFACE, Source::Dialog, SkinColor::Face},
    {COLOR_3DLIGHT, Source::Dialog, SkinColor::Face},
    {COLOR_BTNTEXT, Source::Dialog, SkinColor::Text},
    {COLOR_BTNHIGHLIGHT, Source::Dialog, SkinColor::Light},
    {COLOR_BTNSHADOW, Source::Dialog, SkinColor::Shadow},
    {COLOR_3DDKSHADOW, Source::Dialog, SkinColor::Dark},
    {COLOR_WINDOWFRAME, Source::Dialog, SkinColor::Dark},
    {COLOR_WINDOW, Source::Dialog, SkinColor::Window},
    {COLOR_WINDOWTEXT, Source::Dialog, SkinColor::WindowText},
    {COLOR_HIGHLIGHT, Source::Dialog, SkinColor::Highlight},
    {COLOR_HIGHLIGHTTEXT, Source::Dialog, SkinColor::HighlightText},
    {COLOR_GRAYTEXT, Source::Dialog, SkinColor::GrayText},
    {COLOR_ACTIVECAPTION, Source::Dialog, SkinColor::CaptionFrom},
    {COLOR_GRADIENTACTIVECAPTION, Source::Dialog, SkinColor::CaptionTo},
    {COLOR_CAPTIONTEXT, Source::Dialog, SkinColor::CaptionText},
    {COLOR_INACTIVECAPTION, Source::Dialog, SkinColor::CaptionInactiveFrom},
    {COLOR_GRADIENTINACTIVECAPTION, Source::Dialog, SkinColor::CaptionInactiveTo},
    {COLOR_INACTIVECAPTIONTEXT, Source::Dialog, SkinColor::CaptionInactiveText},
    {COLOR_ACTIVEBORDER, Source::Dialog, SkinColor::Frame},
    {COLOR_INACTIVEBORDER, Source::Dialog, SkinColor::FrameInactive},
    {COLOR_MENU, Source::Menu, SkinColor::Face},
    {COLOR_MENUTEXT, Source::Menu, SkinColor::Text},
};

// The menu check mark, 7 rows of 7, drawn in the item's ink.
const char* const CheckMark[] = {"......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#...."};

// Caption glyphs, 8 x 7.
const char* const CloseGlyph[] = {"##....##", ".##..##.", "..####..", "...##...", "..####..", ".##..##.", "##....##"};
const char* const MinimizeGlyph[] = {"........", "........", "........", "........", "........", ".######.", ".######."};
const char* const MaximizeGlyph[] = {"########", "########", "#......#", "#......#", "#......#", "#......#", "########"};
const char* const RestoreGlyph[] = {"..######", "..#....#", "######.#", "######.#", "#....###", "#....#..", "######.."};
const char* const HelpGlyph[] = {"..###...", ".##.##..", "....##..", "...##...", "...##...", "........", "...##..."};

// Moves each channel num/den of the way from a to b, with integer division truncating toward zero;
// den must not be 0. Example: mix(RGB(200, 100, 0), black, 1, 4) gives 150, 75 and 0.
COLORREF mix(COLORREF a, COLORREF b, int num, int den)
{
    auto m = [&](int x, int y) { return x + (y - x) * num / den; };
    return RGB(m(GetRValue(a), GetRValue(b)), m(GetGValue(a), GetGValue(b)), m(GetBValue(a), GetBValue(b)));
}

// Creates the system's menu font; on a failed query it returns null, and text then uses whatever
// font the device context holds.
HFONT createMenuFont()
{
    NONCLIENTMETRICSA metrics {};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return nullptr;
    return CreateFontIndirectA(&metrics.lfMenuFont);
}

} // namespace

// The schemes are taken by value and moved in, so the painter keeps its own copies whatever later
// happens to the skin.
SkinPainter::SkinPainter(SkinScheme dialog, SkinScheme menu)
    : dialog_(std::move(dialog)), menu_(std::move(menu)), menuFont_(createMenuFont())
{
}

SkinPainter::~SkinPainter()
{
    if (menuFont_)
        DeleteObject(menuFont_);
}

// Each index appears once in Roles, so the first match is the only one. Nothing is returned for
// indices outside the table or for roles the chosen scheme leaves unset.
std::optional<COLORREF> SkinPainter::skinColor(int index) const
{
    for (const Role& role : Roles)
        if (role.sysColor == index)
            return (role.source == Source::Menu ? menu_ : dialog_).color(role.skin);
    return std::nullopt;
}

// Uses the skin colour where the scheme sets one and otherwise the base painter's colour, so an
// incomplete scheme still draws complete.
COLORREF SkinPainter::color(int index) const
{
    if (const auto c = skinColor(index))
        return *c;
    return StylePainter::color(index);
}

// Only the roles the skin sets, at most 22, so the other system colours keep their current values.
std::vector<std::pair<int, COLORREF>> SkinPainter::systemColors() const
{
    std::vector<std::pair<int, COLORREF>> out;
    for (const Role& role : Roles)
        if (const auto c = skinColor(role.sysColor))
            out.emplace_back(role.sysColor, *c);
    return out;
}

// All 22 indices, set or not, so every colour the skin might change can be saved before any is
// replaced.
std::vector<int> SkinPainter::systemColorRoles()
{
    std::vector<int> out;
    for (const Role& role : Roles)
        out.push_back(role.sysColor);
    return out;
}

// A one-pixel ring on the inside of r; empty or inverted rectangles draw nothing. For {0, 0, 10,
// 5} the rows are y 0 and 4 and the columns x 0 and 9.
void SkinPainter::outline(gdi::DeviceContext& dc, const RECT& r, COLORREF c)
{
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    fill(dc, {r.left, r.top, r.right, r.top + 1}, c);
    fill(dc, {r.left, r.bottom - 1, r.right, r.bottom}, c);
    fill(dc, {r.left, r.top, r.left + 1, r.bottom}, c);
    fill(dc, {r.right - 1, r.top, r.right, r.bottom}, c);
}

// Row i takes i/(h - 1) of the way from top to bottom, so the ends are exact; for h 5 the steps
// are 0, 1/4, 2/4, 3/4 and 1. A single row takes top, which avoids dividing by zero.
void SkinPainter::verticalGradient(gdi::DeviceContext& dc, const RECT& r, COLORREF top, COLORREF bottom)
{
    const int h = r.bottom - r.top;
    for (int y = r.top; y < r.bottom; ++y)
        fill(dc, {r.left, y, r.right, y + 1}, h > 1 ? mix(top, bottom, y - r.top, h - 1) : top);
}

void SkinPainter::drawCaption(gdi::DeviceContext& dc, const RECT& rect, std::string_view title, HICON icon,
                              bool active, unsigned buttons)
{
    // The base draws the whole caption first. Inactive buttons are then redrawn in inactive
    // caption colours, but only when the skin sets a caption button colour; bit b of buttons marks
    // button b present. The accent covers the bottom 2 pixels of an active caption.
    StylePainter::drawCaption(dc, rect, title, icon, active, buttons);
    // The classic caption knows no inactive buttons; the skin quiets them.
    if (!active && dialog_.color(SkinColor::CaptionButton))
        for (CaptionButton b : {CaptionButton::Close, CaptionButton::Maximize, CaptionButton::Restore,
                                CaptionButton::Minimize, CaptionButton::Help})
            if (buttons & (1u << static_cast<unsigned>(b)))
                drawSkinButton(dc, captionButtonRect(rect, b, buttons), b, false, false, false);
    // An accent line along the foot of the active caption, like the orange
    // of the program's artwork under its blue.
    if (const auto accent = dialog_.color(SkinColor::CaptionAccent); accent && active)
        fill(dc, {rect.left, rect.bottom - 2, rect.right, rect.bottom}, *accent);
}

// Centres the 8 by 7 pattern: a 16 by 14 rectangle puts it 4 in and 3 down, since 7 / 2 truncates.
// A value the switch misses keeps the close glyph.
void SkinPainter::drawGlyph(gdi::DeviceContext& dc, const RECT& rect, CaptionButton button, COLORREF c)
{
    const char* const* rows = CloseGlyph;
    switch (button) {
    case CaptionButton::Close: rows = CloseGlyph; break;
    case CaptionButton::Minimize: rows = MinimizeGlyph; break;
    case CaptionButton::Maximize: rows = MaximizeGlyph; break;
    case CaptionButton::Restore: rows = RestoreGlyph; break;
    case CaptionButton::Help: rows = HelpGlyph; break;
    }
    const int x = rect.left + (rect.right - rect.left - 8) / 2;
    const int y = rect.top + (rect.bottom - rect.top - 7) / 2;
    drawGlyphPattern(dc, x, y, rows, 7, c);
}

// Without a skin caption button colour the classic button is drawn; otherwise the skin button is
// drawn, always in active colours.
void SkinPainter::drawCaptionButton(gdi::DeviceContext& dc, const RECT& rect, CaptionButton button, bool pushed,
                                    bool disabled)
{
    if (!dialog_.color(SkinColor::CaptionButton)) {
        StylePainter::drawCaptionButton(dc, rect, button, pushed, disabled);
        return;
    }
    drawSkinButton(dc, rect, button, pushed, disabled, true);
}

// Face is the close colour for Close, else the caption button colour, else the button face; an
// inactive caption replaces face and ink. Pushed darkens the face a quarter toward black and
// shifts the glyph one pixel right and down. Disabled ink lies halfway between face and ink.
void SkinPainter::drawSkinButton(gdi::DeviceContext& dc, const RECT& rect, CaptionButton button, bool pushed,
                                 bool disabled, bool active)
{
    const COLORREF plain = dialog_.color(SkinColor::CaptionButton, color(COLOR_BTNFACE));
    COLORREF face = button == CaptionButton::Close ? dialog_.color(SkinColor::CaptionClose, plain) : plain;
    COLORREF ink = dialog_.color(SkinColor::CaptionButtonText, color(COLOR_CAPTIONTEXT));
    if (!active) {
        face = color(COLOR_INACTIVECAPTION);
        ink = color(COLOR_INACTIVECAPTIONTEXT);
    }
    if (pushed)
        face = mix(face, RGB(0, 0, 0), 1, 4);
    fill(dc, rect, face);
    outline(dc, rect, dialog_.color(SkinColor::FrameEdge, color(COLOR_3DDKSHADOW)));
    RECT glyph = rect;
    if (pushed)
        OffsetRect(&glyph, 1, 1);
    drawGlyph(dc, glyph, button, disabled ? mix(face, ink, 1, 2) : ink);
}

// Without a band colour for this state, the classic frame is drawn. Otherwise the edge is drawn,
// and Thick and dialog frames fill the rest of the system frame width with band rings: a width of
// 4 gives the edge plus three rings.
void SkinPainter::drawWindowFrame(gdi::DeviceContext& dc, const RECT& rect, Frame frame, bool active)
{
    const auto band = dialog_.color(active ? SkinColor::Frame : SkinColor::FrameInactive);
    if (!band) {
        StylePainter::drawWindowFrame(dc, rect, frame, active);
        return;
    }
    const COLORREF edge = dialog_.color(SkinColor::FrameEdge, color(COLOR_WINDOWFRAME));
    RECT r = rect;
    outline(dc, r, edge);
    if (frame == Frame::Thin)
        return;
    // The display lays the client out by these widths; the frame fills them.
    const int width = GetSystemMetrics(frame == Frame::Thick ? SM_CXFRAME : SM_CXDLGFRAME);
    // The horizontal frame metric serves all four sides.
    for (int i = 1; i < width; ++i) {
        InflateRect(&r, -1, -1);
        outline(dc, r, *band);
    }
}

// Falls back to the classic button when flat, when the skin lacks either gradient end, or below 4
// pixels either way, the room two rings and a fill need.
void SkinPainter::drawPushButton(gdi::DeviceContext& dc, const RECT& rect, const ButtonState& st)
{
    const auto from = dialog_.color(SkinColor::ButtonFrom);
    const auto to = dialog_.color(SkinColor::ButtonTo);
    if (st.flat || !from || !to || rect.right - rect.left < 4 || rect.bottom - rect.top < 4) {
        StylePainter::drawPushButton(dc, rect, st);
        return;
    }
    const COLORREF border = dialog_.color(SkinColor::ButtonBorder, color(COLOR_3DDKSHADOW));
    const COLORREF accent = dialog_.color(SkinColor::ButtonDefault, border);
    RECT r = rect;
    // Enabled buttons that are default, focused or hot get the accent ring; default ones also get
    // a second accent ring inside it.
    const bool marked = (st.isDefault || st.focused || st.hot) && !st.disabled;
    outline(dc, r, marked ? accent : border);
    InflateRect(&r, -1, -1);
    if (st.isDefault && !st.disabled) {
        outline(dc, r, accent);
        InflateRect(&r, -1, -1);
    }
    // Disabled buttons fill flat with the face; pushed ones run the gradient bottom to top.
    if (st.disabled)
        fill(dc, r, color(COLOR_BTNFACE));
    else if (st.pushed)
        verticalGradient(dc, r, *to, *from);
    else
        verticalGradient(dc, r, *from, *to);
    // Softened corners: the outer corner pixels take the face.
    const COLORREF face = color(COLOR_BTNFACE);
    // These corner pixels belong to the outer ring, so they are painted after it.
    for (const POINT p : {POINT {rect.left, rect.top}, POINT {rect.right - 1, rect.top},
                          POINT {rect.left, rect.bottom - 1}, POINT {rect.right - 1, rect.bottom - 1}})
        fill(dc, {p.x, p.y, p.x + 1, p.y + 1}, face);
    if (st.focused && !st.disabled) {
        RECT f = rect;
        // 4 pixels in keeps the focus rectangle clear of up to two rings.
        InflateRect(&f, -4, -4);
        drawFocusRect(dc, f);
    }
}

void SkinPainter::drawMenuItem(gdi::DeviceContext& dc, const RECT& rect, std::string_view text,
                               const MenuItemState& st)
{
    // Menu bar items stay classic; popup items are drawn whole below.
    if (st.menuBar) {
        StylePainter::drawMenuItem(dc, rect, text, st);
        return;
    }
    // COLOR_MENU goes through color, so it is the menu scheme's face when set.
    const COLORREF face = color(COLOR_MENU);
    fill(dc, rect, face);
    if (st.separator) {
        const int mid = rect.top + (rect.bottom - rect.top) / 2;
        fill(dc, {rect.left + 2, mid, rect.right - 2, mid + 1},
             menu_.color(SkinColor::Separator, color(COLOR_BTNSHADOW)));
        return;
    }
    // Disabled items keep gray ink even when selected.
    COLORREF ink = st.disabled ? menu_.color(SkinColor::GrayText, color(COLOR_GRAYTEXT)) : color(COLOR_MENUTEXT);
    if (st.selected) {
        // A framed box a little inside the row rather than a full-width bar.
        const auto selection = menu_.color(SkinColor::Selection);
        RECT box = rect;
        // With a skin selection colour, the box is inset 2 pixels from each side and framed in the
        // selection border or the selection colour itself. Without one, the whole row takes the
        // system highlight.
        if (selection) {
            InflateRect(&box, -2, 0);
            fill(dc, box, *selection);
            outline(dc, box, menu_.color(SkinColor::SelectionBorder, *selection));
        } else {
            fill(dc, box, color(COLOR_HIGHLIGHT));
        }
        if (!st.disabled)
            ink = selection ? menu_.color(SkinColor::SelectionText, color(COLOR_HIGHLIGHTTEXT))
                            : color(COLOR_HIGHLIGHTTEXT);
    }
    // The check column is check + 6 wide and text starts after it. With a check width of 13, the
    // 7-wide mark starts (13 + 6 - 7) / 2 = 6 in, centred in 19 pixels.
    const int check = GetSystemMetrics(SM_CXMENUCHECK);
    if (st.checked)
        drawGlyphPattern(dc, rect.left + (check + 6 - 7) / 2, rect.top + (rect.bottom - rect.top - 7) / 2, CheckMark, 7,
                         ink);
    if (st.submenu) {
        // Four columns of 7, 5, 3 and 1 pixels, centred on the row, make a right-pointing triangle
        // ending 7 pixels from the right edge.
        const int cx = rect.right - 8, cy = rect.top + (rect.bottom - rect.top) / 2;
        for (int i = 0; i < 4; ++i)
            fill(dc, {cx - 2 + i, cy - 3 + i, cx - 1 + i, cy + 4 - i}, ink);
    }
    HDC handle = dc.handle();
    // Without a device context handle the shapes are drawn but no text.
    if (!handle)
        return;
    // Text after a tab is the right-aligned shortcut, so "Open\tCtrl+O" gives label Open and
    // shortcut Ctrl+O. With no tab, find gives npos, the label is the whole text and the shortcut
    // is empty.
    const std::size_t tab = text.find('\t');
    const std::string label(text.substr(0, tab));
    const std::string shortcut(tab == std::string_view::npos ? std::string_view {} : text.substr(tab + 1));
    // Font, colour and background mode are saved here and put back afterwards, leaving the device
    // context as found.
    HGDIOBJ oldFont = menuFont_ ? SelectObject(handle, menuFont_) : nullptr;
    const COLORREF oldInk = SetTextColor(handle, ink);
    const int oldMode = SetBkMode(handle, TRANSPARENT);
    // The right side keeps check pixels clear for the submenu arrow.
    RECT area {rect.left + check + 6, rect.top, rect.right - check, rect.bottom};
    const UINT format = DT_SINGLELINE | DT_VCENTER;
    // DT_VCENTER centres only with DT_SINGLELINE; without DT_NOPREFIX an ampersand underlines the
    // next letter.
    DrawTextA(handle, label.c_str(), static_cast<int>(label.size()), &area, format | DT_LEFT);
    if (!shortcut.empty())
        DrawTextA(handle, shortcut.c_str(), static_cast<int>(shortcut.size()), &area, format | DT_RIGHT);
    SetBkMode(handle, oldMode);
    SetTextColor(handle, oldInk);
    if (oldFont)
        SelectObject(handle, oldFont);
}

} // namespace lumo::skin
