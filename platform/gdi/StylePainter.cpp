/*
 * Draws the classic three-dimensional look onto a DeviceContext: edges, push, check and radio
 * buttons, scroll bar parts, progress and trackbar parts, tooltips, caption buttons, captions,
 * window frames and menu items. Nearly every shape is built from solid rectangles through fill,
 * with colours from color, which reads the system colours. drawEdge is the shared building block
 * for raised and sunken borders, and drawEmbossedText and drawEmbossedShape give disabled items a
 * highlight copy under a shadow copy. One process-wide painter sits behind a mutex; current
 * creates it on demand and setCurrent replaces it. Text passes through TextLayout, with a metrics
 * font and a text colour set only for the call by scope objects.
 */
#include "platform/gdi/StylePainter.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiHandleTable.h"
#include "platform/gdi/Icon.h"
#include "platform/gdi/SystemMetrics.h"
#include "platform/gdi/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace lumo::gdi {

namespace {

// Guards g_painter in both current and setCurrent.
std::mutex g_painterMutex;
std::shared_ptr<StylePainter> g_painter;

// The classic check mark, 7 x 7.
const char* const kCheckMark[] = {
    "......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#....",
};

// Picks the fonts of the frame and the menus from the non-client metrics.
HFONT metricsFont(bool caption)
{
    // Both fonts are created once for the life of the process, from the non-client metrics read at
    // that moment.
    static HFONT captionFont = nullptr;
    static HFONT menuFont = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        const NONCLIENTMETRICSA m = SystemMetrics::nonClientMetrics();
        captionFont = CreateFontIndirectA(&m.lfCaptionFont);
        menuFont = CreateFontIndirectA(&m.lfMenuFont);
    });
    return caption ? captionFont : menuFont;
}

// Selects a font for the life of the object.
class FontScope {
public:
    // select returns the object it replaced, and the destructor puts that object back; a null
    // previous object is not restored.
    FontScope(DeviceContext& dc, HFONT font) : m_dc(dc), m_previous(dc.select(font)) {}
    ~FontScope()
    {
        if (m_previous)
            m_dc.select(m_previous);
    }

private:
    DeviceContext& m_dc;
    HGDIOBJ m_previous;
};

struct TextColors {
    // Saves the text colour and background mode, then forces TRANSPARENT so that text drawn over
    // gradients and fills does not paint a background box. The destructor restores both, so nested
    // scopes unwind in reverse order.
    TextColors(DeviceContext& dc, COLORREF text)
        : dc(dc), oldText(dc.state().textColor), oldMode(dc.state().bkMode)
    {
        dc.state().textColor = text;
        dc.state().bkMode = TRANSPARENT;
    }
    ~TextColors()
    {
        dc.state().textColor = oldText;
        dc.state().bkMode = oldMode;
    }
    DeviceContext& dc;
    COLORREF oldText;
    int oldMode;
};

int drawUtf8(DeviceContext& dc, std::string_view text, RECT rect, UINT format)
{
    // Decodes the bytes with decodeText before layout and returns whatever TextLayout::draw
    // returns.
    return TextLayout::draw(dc, decodeText(text.data(), text.size()), rect, format);
}

} // namespace

StylePainter& StylePainter::current()
{
    // The returned reference points into the object g_painter holds, and setCurrent replaces that
    // object.
    std::lock_guard lock(g_painterMutex);
    if (!g_painter)
        g_painter = std::make_shared<StylePainter>();
    return *g_painter;
}

void StylePainter::setCurrent(std::shared_ptr<StylePainter> painter)
{
    std::lock_guard lock(g_painterMutex);
    g_painter = std::move(painter);
}

COLORREF StylePainter::color(int index) const
{
    // Passes straight through to the system colour table.
    return SystemMetrics::color(index);
}

void StylePainter::fill(DeviceContext& dc, const RECT& r, COLORREF c)
{
    // Coordinates are in the context's space; the context does the mapping and clipping.
    dc.fillRect(r, c);
}

// Both end points are included, so line(2, 5, 2, 8) fills {2,5,3,9}, which is four pixels.
void StylePainter::line(DeviceContext& dc, int x0, int y0, int x1, int y1, COLORREF c)
{
    // Inclusive, axis-parallel lines drawn as fills, independent of the pen.
    dc.fillRect({std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1, std::max(y0, y1) + 1}, c);
}

void StylePainter::drawGlyphPattern(DeviceContext& dc, int x, int y, const char* const* rows, int count,
                                    COLORREF color)
{
    // Each row ends at its own terminator, so rows may differ in length. Only '#' is filled, one
    // pixel at (x + column, y + row); any other character leaves the destination as it is.
    for (int r = 0; r < count; ++r)
        for (int c = 0; rows[r][c]; ++c)
            if (rows[r][c] == '#')
                dc.fillRect({x + c, y + r, x + c + 1, y + r + 1}, color);
}

bool StylePainter::drawEdge(DeviceContext& dc, RECT& rect, UINT edge, UINT flags)
{
    RECT r = rect;
    // An empty rectangle draws nothing, returns false and leaves rect untouched.
    if (r.right <= r.left || r.bottom <= r.top)
        return false;
    // Each border is one pixel; the outer one first. The top-left colour
    // takes the top and left lines, the bottom-right colour the bottom and
    // right lines including both far corners.
    struct Border {
        UINT raised, sunken;
        COLORREF raisedTopLeft, raisedBottomRight, sunkenTopLeft, sunkenBottomRight;
    };
    // Outer ring colours come first and inner ring colours second. Sunken rings reverse the light
    // and dark roles of raised ones.
    const Border outer{BDR_RAISEDOUTER, BDR_SUNKENOUTER, color(COLOR_3DLIGHT), color(COLOR_3DDKSHADOW),
                       color(COLOR_BTNSHADOW), color(COLOR_BTNHIGHLIGHT)};
    const Border inner{BDR_RAISEDINNER, BDR_SUNKENINNER, color(COLOR_BTNHIGHLIGHT), color(COLOR_BTNSHADOW),
                       color(COLOR_3DDKSHADOW), color(COLOR_3DLIGHT)};
    for (int ring = 0; ring < 2; ++ring) {
        const Border& b = ring == 0 ? outer : inner;
        // When both the raised and sunken bits of a ring are set, raised wins.
        const bool raised = edge & b.raised;
        const bool sunken = edge & b.sunken;
        if (!raised && !sunken)
            continue;
        // Stops once earlier rings have used up the rectangle. A ring shrinks the rectangle only
        // on the sides that were drawn.
        if (r.right - r.left < 1 || r.bottom - r.top < 1)
            break;
        COLORREF tl = raised ? b.raisedTopLeft : b.sunkenTopLeft;
        COLORREF br = raised ? b.raisedBottomRight : b.sunkenBottomRight;
        // BF_MONO overrides BF_FLAT, and both replace the colours in both rings.
        if (flags & BF_MONO) {
            tl = br = ring == 0 ? color(COLOR_WINDOWFRAME) : color(COLOR_WINDOW);
        } else if (flags & BF_FLAT) {
            tl = br = ring == 0 ? color(COLOR_BTNSHADOW) : color(COLOR_BTNFACE);
        }
        // The top line stops one pixel short of the right, and the left line one short of the
        // bottom, so the bottom-right colour owns both far corners. For {0,0,10,10} the top is
        // {0,0,9,1} and the right is {9,0,10,10}.
        if (flags & BF_TOP)
            fill(dc, {r.left, r.top, r.right - 1, r.top + 1}, tl);
        if (flags & BF_LEFT)
            fill(dc, {r.left, r.top, r.left + 1, r.bottom - 1}, tl);
        if (flags & BF_BOTTOM)
            fill(dc, {r.left, r.bottom - 1, r.right, r.bottom}, br);
        if (flags & BF_RIGHT)
            fill(dc, {r.right - 1, r.top, r.right, r.bottom}, br);
        if (flags & BF_LEFT)
            ++r.left;
        if (flags & BF_TOP)
            ++r.top;
        if (flags & BF_RIGHT)
            --r.right;
        if (flags & BF_BOTTOM)
            --r.bottom;
    }
    // The middle is filled only if space is left inside the rings.
    if ((flags & BF_MIDDLE) && r.right > r.left && r.bottom > r.top)
        fill(dc, r, color((flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE));
    // BF_ADJUST returns the interior left after the rings, e.g. two pixels in on each side for
    // EDGE_RAISED with BF_RECT.
    if (flags & BF_ADJUST)
        rect = r;
    return true;
}

void StylePainter::drawFocusRect(DeviceContext& dc, const RECT& rect)
{
    // Dotted, inverting every other pixel on the border, so drawing it
    // twice restores what was there.
    Surface& s = dc.surface();
    // Raster works in surface pixels, so the clip and the rectangle are both converted from
    // context coordinates first.
    Raster raster(s, dc.surfaceClip());
    const RECT r = dc.toSurface(rect);
    // The dots line up with the context's own pixels, not the surface's.
    const POINT origin = dc.target().origin;
    auto dot = [&](int x, int y) {
        // Inverts a pixel only when the sum of its context-relative x and y is even. XOR with
        // white undoes itself on a second pass.
        if (((x - origin.x + y - origin.y) & 1) == 0)
            raster.setPixel(x, y, 0x00FFFFFFu, R2_XORPEN);
    };
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    for (int x = r.left; x < r.right; ++x) {
        dot(x, r.top);
        // In a one-row rectangle the bottom row is the top row; XORing it twice would erase the
        // dots.
        if (r.bottom - 1 > r.top)
            dot(x, r.bottom - 1);
    }
    // The side columns skip the first and last rows, which the horizontal loop has already drawn.
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        dot(r.left, y);
        if (r.right - 1 > r.left)
            dot(r.right - 1, y);
    }
}

void StylePainter::drawPushButton(DeviceContext& dc, const RECT& rect, const ButtonState& st)
{
    RECT r = rect;
    // A flat button is a face fill with a thin border only when it is pushed or hot.
    if (st.flat) {
        fill(dc, r, color(COLOR_BTNFACE));
        if (st.pushed)
            drawEdge(dc, r, BDR_SUNKENOUTER, BF_RECT);
        else if (st.hot)
            drawEdge(dc, r, BDR_RAISEDINNER, BF_RECT);
        return;
    }
    // A default or focused button gets a one-pixel frame, and the rest is drawn one pixel further
    // in.
    if (st.isDefault || st.focused) {
        fill(dc, {r.left, r.top, r.right, r.top + 1}, color(COLOR_WINDOWFRAME));
        fill(dc, {r.left, r.bottom - 1, r.right, r.bottom}, color(COLOR_WINDOWFRAME));
        fill(dc, {r.left, r.top, r.left + 1, r.bottom}, color(COLOR_WINDOWFRAME));
        fill(dc, {r.right - 1, r.top, r.right, r.bottom}, color(COLOR_WINDOWFRAME));
        InflateRect(&r, -1, -1);
    }
    // A pushed button inside the frame gets a flat one-pixel sunken border instead of the full
    // two-ring sunken edge.
    if (st.pushed && (st.isDefault || st.focused)) {
        fill(dc, r, color(COLOR_BTNFACE));
        drawEdge(dc, r, BDR_SUNKENOUTER, BF_RECT | BF_FLAT);
    } else {
        drawEdge(dc, r, st.pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE);
    }
    // The focus rectangle is inset four pixels from the outer rectangle, not from the shrunken
    // one.
    if (st.focused && !st.disabled) {
        RECT f = rect;
        InflateRect(&f, -4, -4);
        drawFocusRect(dc, f);
    }
}

void StylePainter::drawCheckBox(DeviceContext& dc, const RECT& rect, int check, bool pushed, bool disabled)
{
    // The box is always 13 x 13 at the top-left corner, whatever the size of rect. The sunken
    // edge's two rings leave a 9 x 9 interior, which fits the 7 x 7 mark with a one-pixel margin.
    RECT box{rect.left, rect.top, rect.left + 13, rect.top + 13};
    drawEdge(dc, box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    // check == 2 is the indeterminate state: a face background with the mark in shadow colour.
    fill(dc, box, color(pushed || disabled || check == 2 ? COLOR_BTNFACE : COLOR_WINDOW));
    if (check)
        drawGlyphPattern(dc, box.left + 1, box.top + 1, kCheckMark, 7,
                         color(disabled || check == 2 ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT));
}

void StylePainter::drawRadioButton(DeviceContext& dc, const RECT& rect, bool checked, bool pushed, bool disabled)
{
    // A 12 x 12 circle: two rings shaded like a sunken edge around the face.
    const COLORREF outerTL = color(COLOR_BTNSHADOW), outerBR = color(COLOR_BTNHIGHLIGHT);
    const COLORREF innerTL = color(COLOR_3DDKSHADOW), innerBR = color(COLOR_3DLIGHT);
    const COLORREF face = color(pushed || disabled ? COLOR_BTNFACE : COLOR_WINDOW);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            // Distance from the pixel's centre to (6, 6). Pixel (5,5) gives about 0.71, inside the
            // dot. Pixel (0,0) gives about 7.78, outside every band, so the corners stay
            // untouched.
            const double d = std::hypot(x + 0.5 - 6.0, y + 0.5 - 6.0);
            // Splits the circle along the anti-diagonal: pixels above it get the top-left colours.
            const bool topLeft = x + y < 11;
            COLORREF c;
            if (d <= 4.2)
                c = checked && d <= 1.9 ? color(disabled ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT) : face;
            else if (d <= 5.1)
                c = topLeft ? innerTL : innerBR;
            else if (d <= 6.1)
                c = topLeft ? outerTL : outerBR;
            else
                continue;
            fill(dc, {rect.left + x, rect.top + y, rect.left + x + 1, rect.top + y + 1}, c);
        }
}

void StylePainter::drawScrollArrow(DeviceContext& dc, const RECT& rect, Arrow arrow, bool pushed, bool disabled)
{
    RECT r = rect;
    if (pushed) {
        fill(dc, r, color(COLOR_BTNFACE));
        drawEdge(dc, r, BDR_SUNKENOUTER, BF_RECT | BF_FLAT);
    } else {
        drawEdge(dc, r, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    }
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    // For example, a 16 x 16 button gives a four-row triangle.
    const int size = std::max(1, std::min(w, h) / 4); // rows of the triangle
    // A pushed button shifts the glyph one pixel right and down.
    const int cx = rect.left + w / 2 + (pushed ? 1 : 0);
    const int cy = rect.top + h / 2 + (pushed ? 1 : 0);
    auto triangle = [&](int ox, int oy, COLORREF c) {
        for (int i = 0; i < size; ++i) {
            const int half = size - 1 - i;
            switch (arrow) {
            // Row i is 2i + 1 pixels wide, so Up grows downward (widths 1, 3, 5, 7 for size 4).
            // Down uses half to start at the widest row. Left and Right are the same shapes turned
            // on their side.
            case Arrow::Up: fill(dc, {ox - i, oy - size / 2 + i, ox + i + 1, oy - size / 2 + i + 1}, c); break;
            case Arrow::Down:
                fill(dc, {ox - half, oy - size / 2 + i, ox + half + 1, oy - size / 2 + i + 1}, c);
                break;
            case Arrow::Left: fill(dc, {ox - size / 2 + i, oy - i, ox - size / 2 + i + 1, oy + i + 1}, c); break;
            case Arrow::Right:
                fill(dc, {ox - size / 2 + i, oy - half, ox - size / 2 + i + 1, oy + half + 1}, c);
                break;
            }
        }
    };
    // A disabled arrow is a highlight copy one pixel down-right under a shadow copy, which gives
    // an etched look.
    if (disabled) {
        triangle(cx + 1, cy + 1, color(COLOR_BTNHIGHLIGHT));
        triangle(cx, cy, color(COLOR_BTNSHADOW));
    } else {
        triangle(cx, cy, color(COLOR_BTNTEXT));
    }
}

void StylePainter::drawScrollThumb(DeviceContext& dc, const RECT& rect)
{
    RECT r = rect;
    drawEdge(dc, r, EDGE_RAISED, BF_RECT | BF_MIDDLE);
}

void StylePainter::drawScrollTrack(DeviceContext& dc, const RECT& rect, bool pressed)
{
    // The classic track is a checkerboard of highlight and face.
    const COLORREF a = pressed ? color(COLOR_3DDKSHADOW) : color(COLOR_BTNHIGHLIGHT);
    const COLORREF b = color(COLOR_SCROLLBAR);
    fill(dc, rect, b);
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left + ((rect.left + y) & 1); x < rect.right; x += 2)
            fill(dc, {x, y, x + 1, y + 1}, a);
}

void StylePainter::drawSizeGrip(DeviceContext& dc, const RECT& rect)
{
    fill(dc, rect, color(COLOR_BTNFACE));
    for (int k = 0; k < 3; ++k) {
        // Three diagonals of lengths 3, 7 and 11, each a highlight pixel followed by two shadow
        // pixels to its right.
        const int off = 3 + k * 4;
        for (int i = 0; i < off; ++i) {
            // Each diagonal runs from the top-right down to the bottom-left. For k = 0 the
            // highlight pixels are (right-1, bottom-3), (right-2, bottom-2) and (right-3,
            // bottom-1).
            const int x = rect.right - 1 - i, y = rect.bottom - off + i;
            fill(dc, {x, y, x + 1, y + 1}, color(COLOR_BTNHIGHLIGHT));
            fill(dc, {x + 1, y, x + 2, y + 1}, color(COLOR_BTNSHADOW));
            fill(dc, {x + 2, y, x + 3, y + 1}, color(COLOR_BTNSHADOW));
        }
    }
}

void StylePainter::drawHeaderItem(DeviceContext& dc, const RECT& rect, bool pressed)
{
    RECT r = rect;
    if (pressed) {
        fill(dc, r, color(COLOR_BTNFACE));
        drawEdge(dc, r, BDR_SUNKENOUTER, BF_RECT | BF_FLAT);
    } else {
        drawEdge(dc, r, EDGE_RAISED, BF_RECT | BF_SOFT | BF_MIDDLE);
    }
}

void StylePainter::drawProgressBar(DeviceContext& dc, const RECT& rect, int position, int minimum, int maximum,
                                   bool smooth)
{
    RECT r = rect;
    fill(dc, r, color(COLOR_BTNFACE));
    // BF_ADJUST takes the one-pixel border off, and InflateRect leaves a further one-pixel gap, so
    // the bar starts two pixels inside rect.
    drawEdge(dc, r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    InflateRect(&r, -1, -1);
    const int width = r.right - r.left;
    if (width <= 0 || maximum <= minimum)
        return;
    const long long span = static_cast<long long>(maximum) - minimum;
    // Computed in 64 bits so wide ranges do not overflow. Clamping pins out-of-range positions to
    // empty or full. Width 100, range 0..200 and position 50 give 25 filled pixels.
    const long long done = std::clamp<long long>(static_cast<long long>(position) - minimum, 0, span);
    const int filled = static_cast<int>(done * width / span);
    const COLORREF bar = color(COLOR_HIGHLIGHT);
    if (smooth) {
        fill(dc, {r.left, r.top, r.left + filled, r.bottom}, bar);
        return;
    }
    // Blocks two thirds as wide as the bar is high, two pixels apart; a
    // block is drawn once the position reaches its start.
    const int block = std::max<int>(2, (r.bottom - r.top) * 2 / 3);
    // The last block is clipped only to the bar's right edge, not to the filled width.
    for (int x = r.left; x < r.left + filled; x += block + 2)
        fill(dc, {x, r.top, std::min<int>(x + block, r.right), r.bottom}, bar);
}

void StylePainter::drawTrackbarChannel(DeviceContext& dc, const RECT& rect)
{
    RECT r = rect;
    drawEdge(dc, r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    fill(dc, r, color(COLOR_WINDOW));
}

void StylePainter::drawTrackbarThumb(DeviceContext& dc, const RECT& rect, bool pointed, bool pressed, bool disabled)
{
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    const COLORREF face = pressed || disabled ? color(COLOR_3DLIGHT) : color(COLOR_BTNFACE);
    // A thumb that is not pointed, or is narrower than 3 pixels, is drawn as a plain raised box.
    if (!pointed || w < 3) {
        RECT r = rect;
        drawEdge(dc, r, EDGE_RAISED, BF_RECT | BF_ADJUST);
        fill(dc, r, face);
        return;
    }
    // A box over a point of half the width: the box part takes the edge
    // colours of a raised button, the slopes highlight left and shadow right.
    const int half = w / 2;
    const int body = std::max(1, h - half);
    fill(dc, {rect.left, rect.top, rect.right, rect.top + body}, face);
    for (int i = 0; i < half; ++i)
        fill(dc, {rect.left + i + 1, rect.top + body + i, rect.right - i - 1, rect.top + body + i + 1}, face);
    const COLORREF hi = color(COLOR_BTNHIGHLIGHT), sh = color(COLOR_BTNSHADOW), dk = color(COLOR_3DDKSHADOW);
    // The box part is outlined like a raised edge: highlight top and left, a dark shadow at the
    // right edge, and a shadow one pixel inside it.
    fill(dc, {rect.left, rect.top, rect.right - 1, rect.top + 1}, hi);
    fill(dc, {rect.left, rect.top, rect.left + 1, rect.top + body}, hi);
    fill(dc, {rect.right - 1, rect.top, rect.right, rect.top + body}, dk);
    fill(dc, {rect.right - 2, rect.top + 1, rect.right - 1, rect.top + body}, sh);
    for (int i = 0; i < half; ++i) {
        const int y = rect.top + body + i;
        fill(dc, {rect.left + i, y, rect.left + i + 1, y + 1}, hi);
        fill(dc, {rect.right - 1 - i, y, rect.right - i, y + 1}, dk);
        // Stops the shadow pixel from covering the highlight where the two slopes meet near the
        // tip.
        if (rect.right - 2 - i > rect.left + i)
            fill(dc, {rect.right - 2 - i, y, rect.right - 1 - i, y + 1}, sh);
    }
}

void StylePainter::drawTooltipFrame(DeviceContext& dc, const RECT& rect)
{
    // An info-coloured background with a one-pixel border in the info text colour.
    fill(dc, rect, color(COLOR_INFOBK));
    const COLORREF c = color(COLOR_INFOTEXT);
    fill(dc, {rect.left, rect.top, rect.right, rect.top + 1}, c);
    fill(dc, {rect.left, rect.bottom - 1, rect.right, rect.bottom}, c);
    fill(dc, {rect.left, rect.top, rect.left + 1, rect.bottom}, c);
    fill(dc, {rect.right - 1, rect.top, rect.right, rect.bottom}, c);
}

void StylePainter::drawCaptionButton(DeviceContext& dc, const RECT& rect, CaptionButton button, bool pushed,
                                     bool disabled)
{
    RECT r = rect;
    drawEdge(dc, r, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE);
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    // Centres an 8 x 7 glyph cell in the button; pushing shifts it by one pixel.
    const int ox = rect.left + (w - 8) / 2 + (pushed ? 1 : 0);
    const int oy = rect.top + (h - 7) / 2 + (pushed ? 1 : 0);
    auto glyph = [&](int dx, int dy, COLORREF c) {
        const int x = ox + dx, y = oy + dy;
        switch (button) {
        case CaptionButton::Close:
            for (int i = 0; i < 7; ++i) {
                // Each row draws a two-pixel piece of both diagonals, which forms the cross.
                fill(dc, {x + i, y + i, x + i + 2, y + i + 1}, c);
                fill(dc, {x + 6 - i, y + i, x + 8 - i, y + i + 1}, c);
            }
            break;
        case CaptionButton::Minimize: fill(dc, {x + 1, y + 5, x + 7, y + 7}, c); break;
        case CaptionButton::Maximize:
            // The window outline has a two-pixel top bar that starts one row above the cell.
            fill(dc, {x, y - 1, x + 9, y + 1}, c);
            fill(dc, {x, y + 1, x + 1, y + 8}, c);
            fill(dc, {x + 8, y + 1, x + 9, y + 8}, c);
            fill(dc, {x, y + 7, x + 9, y + 8}, c);
            break;
        case CaptionButton::Restore:
            fill(dc, {x + 2, y - 1, x + 8, y + 1}, c);
            fill(dc, {x + 7, y + 1, x + 8, y + 4}, c);
            fill(dc, {x, y + 2, x + 6, y + 4}, c);
            fill(dc, {x, y + 4, x + 1, y + 8}, c);
            fill(dc, {x + 5, y + 4, x + 6, y + 8}, c);
            fill(dc, {x, y + 7, x + 6, y + 8}, c);
            break;
        case CaptionButton::Help: {
            static const char* const q[] = {"..###..", ".##.##.", ".....#.", "....##.", "...##..", ".......", "...##.."};
            // Uses the same '#'-pattern drawing as the check mark.
            drawGlyphPattern(dc, x, y, q, 7, c);
            break;
        }
        }
    };
    if (disabled) {
        glyph(1, 1, color(COLOR_BTNHIGHLIGHT));
        glyph(0, 0, color(COLOR_BTNSHADOW));
    } else {
        glyph(0, 0, color(COLOR_BTNTEXT));
    }
}

RECT StylePainter::captionButtonRect(const RECT& caption, CaptionButton button, unsigned buttons) const
{
    // Button size is the caption metric minus margins, e.g. SM_CXSIZE 18 gives 16-pixel-wide
    // buttons.
    const int bw = SystemMetrics::metric(SM_CXSIZE) - 2;
    const int bh = SystemMetrics::metric(SM_CYSIZE) - 4;
    const int top = caption.top + ((caption.bottom - caption.top) - bh) / 2;
    int right = caption.right - 2;
    // Close stands alone; maximise/restore and minimise sit together left of it.
    for (CaptionButton b : {CaptionButton::Close, CaptionButton::Maximize, CaptionButton::Restore,
                            CaptionButton::Minimize, CaptionButton::Help}) {
        // Bit n of buttons stands for the button whose enumerator value is n.
        if (!(buttons & (1u << static_cast<unsigned>(b))))
            continue;
        const RECT r{right - bw, top, right, top + bh};
        if (b == button)
            return r;
        // Close leaves an extra two-pixel gap. With caption.right 100 and bw 16, Close is 82..98
        // and the next button is 64..80. A button whose bit is clear gives a zero rectangle.
        right -= bw + (b == CaptionButton::Close ? 2 : 0);
    }
    return {0, 0, 0, 0};
}

void StylePainter::drawCaption(DeviceContext& dc, const RECT& rect, std::string_view title, HICON icon,
                               bool active, unsigned buttons)
{
    const COLORREF from = color(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    const COLORREF to = color(active ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION);
    // The gradient steps column by column with t from 0 to w - 1, so the last column stops just
    // short of `to`. Forcing w to at least 1 avoids a division by zero on empty captions.
    const int w = std::max<int>(1, rect.right - rect.left);
    for (int x = rect.left; x < rect.right; ++x) {
        const int t = x - rect.left;
        auto mix = [&](int a, int b) { return a + (b - a) * t / w; };
        fill(dc, {x, rect.top, x + 1, rect.bottom},
             RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
                 mix(GetBValue(from), GetBValue(to))));
    }
    int textLeft = rect.left + 2;
    if (icon) {
        // A handle that is not an icon draws no icon and leaves the title at its usual start.
        if (auto object = GdiHandleTable::instance().get<Icon>(icon, ObjectKind::Icon)) {
            const int size = SystemMetrics::metric(SM_CXSMICON);
            const int y = rect.top + ((rect.bottom - rect.top) - size) / 2;
            // blendImage takes surface pixels, so the icon's corner is mapped first; the
            // small-icon size is used for both width and height.
            Raster(dc.surface(), dc.surfaceClip())
                .blendImage(dc.toSurface(textLeft, y).x, dc.toSurface(textLeft, y).y, object->pixelsAt(size, size),
                            {0, 0, size, size}, true);
            textLeft += size + 2;
        }
    }
    int textRight = rect.right - 2;
    for (CaptionButton b : {CaptionButton::Close, CaptionButton::Maximize, CaptionButton::Restore,
                            CaptionButton::Minimize, CaptionButton::Help}) {
        if (!(buttons & (1u << static_cast<unsigned>(b))))
            continue;
        const RECT br = captionButtonRect(rect, b, buttons);
        drawCaptionButton(dc, br, b, false, false);
        // The title stops two pixels left of the leftmost button drawn.
        textRight = std::min<int>(textRight, br.left - 2);
    }
    // The caption font and colours stay selected only until the function returns.
    FontScope font(dc, metricsFont(true));
    TextColors colors(dc, color(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    drawUtf8(dc, title, {textLeft, rect.top, textRight, rect.bottom}, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void StylePainter::drawWindowFrame(DeviceContext& dc, const RECT& rect, Frame frame, bool active)
{
    RECT r = rect;
    // A thin frame is a single line in the window frame colour, with no three-dimensional edge.
    if (frame == Frame::Thin) {
        const COLORREF c = color(COLOR_WINDOWFRAME);
        fill(dc, {r.left, r.top, r.right, r.top + 1}, c);
        fill(dc, {r.left, r.bottom - 1, r.right, r.bottom}, c);
        fill(dc, {r.left, r.top, r.left + 1, r.bottom}, c);
        fill(dc, {r.right - 1, r.top, r.right, r.bottom}, c);
        return;
    }
    // The raised edge uses two pixels. Thick frames then add two rings in the border colour, and
    // other frames add one ring of button face.
    drawEdge(dc, r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    const int rest = frame == Frame::Thick ? 2 : 1;
    const COLORREF c = frame == Frame::Thick ? color(active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER)
                                             : color(COLOR_BTNFACE);
    for (int i = 0; i < rest; ++i) {
        fill(dc, {r.left, r.top, r.right, r.top + 1}, c);
        fill(dc, {r.left, r.bottom - 1, r.right, r.bottom}, c);
        fill(dc, {r.left, r.top, r.left + 1, r.bottom}, c);
        fill(dc, {r.right - 1, r.top, r.right, r.bottom}, c);
        InflateRect(&r, -1, -1);
    }
}

void StylePainter::drawMenuItem(DeviceContext& dc, const RECT& rect, std::string_view text,
                                const MenuItemState& st)
{
    FontScope font(dc, metricsFont(false));
    if (st.separator) {
        fill(dc, rect, color(COLOR_MENU));
        // A separator is a shadow line above a highlight line, near the vertical middle.
        const int mid = rect.top + (rect.bottom - rect.top) / 2 - 1;
        fill(dc, {rect.left + 1, mid, rect.right - 1, mid + 1}, color(COLOR_BTNSHADOW));
        fill(dc, {rect.left + 1, mid + 1, rect.right - 1, mid + 2}, color(COLOR_BTNHIGHLIGHT));
        return;
    }
    // Text after the first tab is the shortcut; without a tab the whole text is the label.
    const std::size_t tab = text.find('\t');
    const std::string_view label = text.substr(0, tab);
    const std::string_view shortcut = tab == std::string_view::npos ? std::string_view{} : text.substr(tab + 1);

    // Menu bar items have a centred label. When selected they get a thin sunken border and the
    // text shifts one pixel down-right.
    if (st.menuBar) {
        fill(dc, rect, color(COLOR_MENU));
        RECT r = rect;
        if (st.selected)
            drawEdge(dc, r, BDR_SUNKENOUTER, BF_RECT);
        RECT t = rect;
        if (st.selected)
            OffsetRect(&t, 1, 1);
        // Disabled bar items are embossed even when selected.
        if (st.disabled) {
            drawEmbossedText(dc, label, t, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        } else {
            TextColors colors(dc, color(COLOR_MENUTEXT));
            drawUtf8(dc, label, t, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        }
        return;
    }

    const bool highlight = st.selected;
    fill(dc, rect, color(highlight ? COLOR_HIGHLIGHT : COLOR_MENU));
    const COLORREF textColor = st.disabled ? color(COLOR_GRAYTEXT) : color(highlight ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    // The check column is SM_CXMENUCHECK + 6 wide and the mark is centred in it. The text starts
    // after that column and stops SM_CXMENUCHECK pixels before the right edge, which leaves room
    // for the submenu arrow.
    const int check = SystemMetrics::metric(SM_CXMENUCHECK);
    if (st.checked)
        drawGlyphPattern(dc, rect.left + (check + 6 - 7) / 2, rect.top + (rect.bottom - rect.top - 7) / 2, kCheckMark,
                         7, textColor);
    RECT textRect{rect.left + check + 6, rect.top, rect.right - check, rect.bottom};
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
    // A disabled item that is not highlighted is embossed; a disabled highlighted item uses plain
    // gray text on the highlight.
    if (st.disabled && !highlight) {
        drawEmbossedText(dc, label, textRect, format);
        if (!shortcut.empty())
            drawEmbossedText(dc, shortcut, textRect, (format & ~DT_LEFT) | DT_RIGHT);
    } else {
        TextColors colors(dc, textColor);
        drawUtf8(dc, label, textRect, format);
        if (!shortcut.empty())
            drawUtf8(dc, shortcut, textRect, format | DT_RIGHT);
    }
    if (st.submenu) {
        // Four columns of heights 7, 5, 3 and 1 form a triangle pointing right.
        const int cx = rect.right - 8, cy = rect.top + (rect.bottom - rect.top) / 2;
        for (int i = 0; i < 4; ++i)
            fill(dc, {cx - 2 + i, cy - 3 + i, cx - 1 + i, cy + 4 - i}, textColor);
    }
}

void StylePainter::drawEmbossedShape(DeviceContext& dc, int x, int y, const Surface& shape)
{
    // The two layers start at zero. They take a colour only where the shape's top byte is nonzero.
    Surface highlight(shape.width(), shape.height(), 0);
    Surface shadow(shape.width(), shape.height(), 0);
    const std::uint32_t hi = pixelFromColor(color(COLOR_BTNHIGHLIGHT));
    const std::uint32_t sh = pixelFromColor(color(COLOR_BTNSHADOW));
    for (int yy = 0; yy < shape.height(); ++yy)
        for (int xx = 0; xx < shape.width(); ++xx)
            if (shape.pixel(xx, yy) & 0xFF000000u) {
                highlight.setPixel(xx, yy, hi);
                shadow.setPixel(xx, yy, sh);
            }
    Raster raster(dc.surface(), dc.surfaceClip());
    const POINT p = dc.toSurface(x, y);
    const RECT all{0, 0, shape.width(), shape.height()};
    // The highlight goes down first, one pixel down-right, and the shadow is drawn over it at the
    // given point.
    raster.blendImage(p.x + 1, p.y + 1, highlight, all, true);
    raster.blendImage(p.x, p.y, shadow, all, true);
}

void StylePainter::drawEmbossedText(DeviceContext& dc, std::string_view text, RECT rect, UINT format)
{
    {
        TextColors colors(dc, color(COLOR_BTNHIGHLIGHT));
        RECT moved = rect;
        OffsetRect(&moved, 1, 1);
        drawUtf8(dc, text, moved, format);
    }
    TextColors colors(dc, color(COLOR_BTNSHADOW));
    drawUtf8(dc, text, rect, format);
}

bool StylePainter::drawFrameControl(DeviceContext& dc, RECT& rect, UINT type, UINT state)
{
    const bool pushed = state & DFCS_PUSHED;
    const bool disabled = state & DFCS_INACTIVE;
    switch (type) {
    case DFC_BUTTON:
        if (state & DFCS_BUTTONPUSH) {
            ButtonState st;
            // A checked push button is drawn as pushed.
            st.pushed = pushed || (state & DFCS_CHECKED);
            st.disabled = disabled;
            st.flat = state & DFCS_FLAT;
            drawPushButton(dc, rect, st);
            // DFCS_ADJUSTRECT shrinks the caller's rectangle by two pixels after drawing.
            if (state & DFCS_ADJUSTRECT)
                InflateRect(&rect, -2, -2);
        } else if (state & DFCS_BUTTONRADIO) {
            drawRadioButton(dc, rect, state & DFCS_CHECKED, pushed, disabled);
        } else {
            // Checked with DFCS_BUTTON3STATE becomes the indeterminate state 2; otherwise checked
            // is 1 and unchecked is 0.
            drawCheckBox(dc, rect, (state & DFCS_CHECKED) ? ((state & DFCS_BUTTON3STATE) ? 2 : 1) : 0, pushed, disabled);
        }
        return true;
    case DFC_CAPTION: {
        static const CaptionButton map[] = {CaptionButton::Close, CaptionButton::Minimize, CaptionButton::Maximize,
                                            CaptionButton::Restore, CaptionButton::Help};
        // The low byte selects close, minimise, maximise, restore or help, in that order. Any
        // larger value draws nothing and returns false.
        const UINT kind = state & 0xFF;
        if (kind > 4)
            return false;
        drawCaptionButton(dc, rect, map[kind], pushed, disabled);
        return true;
    }
    case DFC_SCROLL: {
        const UINT kind = state & 0xFF;
        if (kind == DFCS_SCROLLSIZEGRIP) {
            drawSizeGrip(dc, rect);
            return true;
        }
        static const Arrow arrows[] = {Arrow::Up, Arrow::Down, Arrow::Left, Arrow::Right};
        // Kinds 0 to 3 map to up, down, left and right. The combo box kind and unknown kinds get a
        // down arrow.
        const Arrow a = kind == DFCS_SCROLLCOMBOBOX ? Arrow::Down : (kind <= 3 ? arrows[kind] : Arrow::Down);
        drawScrollArrow(dc, rect, a, pushed, disabled);
        return true;
    }
    case DFC_MENU: {
        const UINT kind = state & 0xFF;
        // A window-coloured background with a centred glyph. Kinds other than check and bullet get
        // the submenu arrow.
        fill(dc, rect, color(COLOR_WINDOW));
        const COLORREF ink = color(COLOR_WINDOWTEXT);
        const int cx = rect.left + (rect.right - rect.left) / 2, cy = rect.top + (rect.bottom - rect.top) / 2;
        if (kind == DFCS_MENUCHECK)
            drawGlyphPattern(dc, cx - 3, cy - 3, kCheckMark, 7, ink);
        else if (kind == DFCS_MENUBULLET)
            fill(dc, {cx - 2, cy - 2, cx + 2, cy + 2}, ink);
        else
            for (int i = 0; i < 4; ++i)
                fill(dc, {cx - 2 + i, cy - 3 + i, cx - 1 + i, cy + 4 - i}, ink);
        return true;
    }
    default:
        // Unknown types draw nothing and return false.
        return false;
    }
}

} // namespace lumo::gdi
