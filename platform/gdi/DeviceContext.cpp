/*
 * Implements the device context: m_state holds the selected pen, brush, font and, for memory
 * contexts, bitmap, and m_saved is a stack of saved states. Drawing goes through Raster onto
 * either the selected bitmap's surface or the target's surface. Each non-null handle in a saved
 * state was given a selection count in GdiHandleTable by acquire, and select adds a count for each
 * handle it selects; release and releaseSelection give counts back, so select, save, restore and
 * the destructor must keep them balanced. Drawing methods map logical points with toSurface, clip
 * against the cached surfaceClip, and map colours through devicePixel.
 */
#include "platform/gdi/DeviceContext.h"

#include "platform/gdi/GdiHandleTable.h"
#include "platform/gdi/StockObjects.h"

#include <algorithm>
#include <cmath>

namespace lumo::gdi {

namespace {

// Returns the rectangle with left <= right and top <= bottom by swapping reversed edges; e.g. {10,
// 5, 2, 1} becomes {2, 1, 10, 5}. Drawing routines apply it after toSurface, so reversed input
// still fills.
RECT normalized(RECT r)
{
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    return r;
}

// Maps a pen style to the 32-bit on/off mask passed to Raster::line; solid, inside-frame, null and
// any unknown style get the all-ones mask.
std::uint32_t dashFor(int style)
{
    switch (style) {
    case PS_DASH: return 0x00FFFFFFu;          // 24 on, 8 off
    case PS_DOT: return 0x0F0F0F0Fu;           // 4 on, 4 off
    case PS_DASHDOT: return 0x0F0FFFF0u;
    case PS_DASHDOTDOT: return 0x0F0F0FFFu;
    default: return 0xFFFFFFFFu;
    }
}

} // namespace

// Every context starts with the stock black pen, white brush and system font. Both the handle and
// the shared object are stored, so drawing never has to look the handle up again.
DeviceContext::DeviceContext(ObjectKind kind) : GdiObject(kind)
{
    auto& handles = GdiHandleTable::instance();
    m_state.pen = StockObjects::get(BLACK_PEN);
    m_state.brush = StockObjects::get(WHITE_BRUSH);
    m_state.font = StockObjects::get(SYSTEM_FONT);
    m_state.penObject = handles.get<Pen>(m_state.pen, ObjectKind::Pen);
    m_state.brushObject = handles.get<Brush>(m_state.brush, ObjectKind::Brush);
    m_state.fontObject = handles.get<Font>(m_state.font, ObjectKind::Font);
}

// A memory context also holds the stock default bitmap, so surface() and isMonochrome() have a
// bitmap to dereference before anything is selected. The stock bitmap is not marked as selected
// into this context.
std::shared_ptr<DeviceContext> DeviceContext::createMemory()
{
    std::shared_ptr<DeviceContext> dc(new DeviceContext(ObjectKind::MemoryDC));
    dc->m_state.bitmap = StockObjects::defaultBitmap();
    dc->m_state.bitmapObject = GdiHandleTable::instance().get<Bitmap>(dc->m_state.bitmap, ObjectKind::Bitmap);
    return dc;
}

// Returns null when the target has no surface, because surface() dereferences it for window
// contexts. The whole target, including its origin and visible region, is stored in the context.
std::shared_ptr<DeviceContext> DeviceContext::createForTarget(const DeviceContextTarget& target)
{
    if (!target.surface)
        return nullptr;
    std::shared_ptr<DeviceContext> dc(new DeviceContext(ObjectKind::DC));
    dc->m_target = target;
    return dc;
}

// Looks the handle up in the global table and accepts only window and memory context kinds, so a
// pen or brush handle passed as an HDC yields null instead of a wrong cast.
std::shared_ptr<DeviceContext> DeviceContext::fromHandle(const void* handle)
{
    auto object = GdiHandleTable::instance().get(handle);
    if (!object || (object->kind() != ObjectKind::DC && object->kind() != ObjectKind::MemoryDC))
        return nullptr;
    return std::static_pointer_cast<DeviceContext>(object);
}

// Clears the bitmap's owner mark only if it still names this context. Then it gives back the
// selection counts for the current state and for each saved state.
DeviceContext::~DeviceContext()
{
    if (m_state.bitmapObject && m_state.bitmapObject->selectedInto() == m_handle)
        m_state.bitmapObject->setSelectedInto(nullptr);
    release(m_state);
    for (const State& s : m_saved)
        release(s);
}

// Adds one selection count per non-null handle in the state. save calls this before pushing a
// copy, so the saved copy holds its own counts.
void DeviceContext::acquire(const State& s)
{
    auto& handles = GdiHandleTable::instance();
    for (HGDIOBJ h : {s.pen, s.brush, s.font, s.bitmap})
        if (h)
            handles.addSelection(h);
}

// Inverse of acquire. Each State that is thrown away, by restore or by the destructor, must pass
// through here once.
void DeviceContext::release(const State& s)
{
    auto& handles = GdiHandleTable::instance();
    for (HGDIOBJ h : {s.pen, s.brush, s.font, s.bitmap})
        if (h)
            handles.releaseSelection(h);
}

// Unknown handles, and kinds other than pen, brush, font or bitmap, return null and leave the
// state unchanged. The new handle gains its count before the previous one loses its count, so
// reselecting the same handle never drops its count to zero in between.
HGDIOBJ DeviceContext::select(HGDIOBJ handle)
{
    auto& handles = GdiHandleTable::instance();
    auto object = handles.get(handle);
    if (!object)
        return nullptr;
    HGDIOBJ previous = nullptr;
    switch (object->kind()) {
    case ObjectKind::Pen:
        previous = m_state.pen;
        m_state.pen = handle;
        m_state.penObject = std::static_pointer_cast<Pen>(object);
        break;
    case ObjectKind::Brush:
        previous = m_state.brush;
        m_state.brush = handle;
        m_state.brushObject = std::static_pointer_cast<Brush>(object);
        break;
    case ObjectKind::Font:
        previous = m_state.font;
        m_state.font = handle;
        m_state.fontObject = std::static_pointer_cast<Font>(object);
        break;
    case ObjectKind::Bitmap: {
        auto bitmap = std::static_pointer_cast<Bitmap>(object);
        // Stock bitmaps may sit in many contexts at once, so they skip the single-owner check and
        // are never marked as owned.
        const bool stock = handles.isStock(handle);
        // Only memory contexts hold bitmaps, and a bitmap sits in one at a time.
        if (!isMemory() || (!stock && bitmap->selectedInto() && bitmap->selectedInto() != m_handle))
            return nullptr;
        previous = m_state.bitmap;
        // The outgoing bitmap loses its owner mark only if this context holds it.
        if (m_state.bitmapObject && m_state.bitmapObject->selectedInto() == m_handle)
            m_state.bitmapObject->setSelectedInto(nullptr);
        m_state.bitmap = handle;
        m_state.bitmapObject = bitmap;
        if (!stock)
            bitmap->setSelectedInto(m_handle);
        // The surface changes with the bitmap, and the cached clip is bounded by the surface, so
        // the cache must be rebuilt.
        m_clipValid = false;
        break;
    }
    default:
        return nullptr;
    }
    handles.addSelection(handle);
    handles.releaseSelection(previous);
    return previous;
}

// Returns the new stack depth, which is the level to pass to restore to get back to this state;
// e.g. the first save returns 1.
int DeviceContext::save()
{
    acquire(m_state);
    m_saved.push_back(m_state);
    return static_cast<int>(m_saved.size());
}

// A positive level names a depth returned by save; a negative one counts back from the top, so -1
// with depth 3 becomes 3 + 1 - 1 = 3, the latest save. Levels outside 1..depth fail with no
// change. States above the target level are released and dropped. The target state then replaces
// the current one, and its counts carry over to the current state.
bool DeviceContext::restore(int level)
{
    const int depth = static_cast<int>(m_saved.size());
    if (level < 0)
        level = depth + 1 + level;
    if (level < 1 || level > depth)
        return false;
    while (static_cast<int>(m_saved.size()) > level) {
        release(m_saved.back());
        m_saved.pop_back();
    }
    // Kept so the owner marks can be moved after the state is replaced. The handle counts are
    // already settled by release and by the move.
    auto oldBitmap = m_state.bitmapObject;
    release(m_state);
    m_state = std::move(m_saved.back());
    m_saved.pop_back();
    // Runs only when the bitmap really changed. The old bitmap loses its mark if this context held
    // it, and a non-stock restored bitmap is marked as owned by this context again.
    if (oldBitmap != m_state.bitmapObject) {
        if (oldBitmap && oldBitmap->selectedInto() == m_handle)
            oldBitmap->setSelectedInto(nullptr);
        if (m_state.bitmapObject && !GdiHandleTable::instance().isStock(m_state.bitmap))
            m_state.bitmapObject->setSelectedInto(m_handle);
    }
    // Restored origins, clip or bitmap can each change the surface clip.
    m_clipValid = false;
    return true;
}

// Translation only, with no scaling: logical minus window origin plus viewport origin; e.g.
// windowOrg (10, 0) and viewportOrg (0, 5) map (12, 3) to (2, 8).
POINT DeviceContext::toDevice(int x, int y) const
{
    return {x - m_state.windowOrg.x + m_state.viewportOrg.x, y - m_state.windowOrg.y + m_state.viewportOrg.y};
}

// Exact inverse of toDevice.
POINT DeviceContext::toLogical(int x, int y) const
{
    return {x + m_state.windowOrg.x - m_state.viewportOrg.x, y + m_state.windowOrg.y - m_state.viewportOrg.y};
}

// Device coordinates plus the target origin, which is where this context's pixels start within the
// surface.
POINT DeviceContext::toSurface(int x, int y) const
{
    const POINT d = toDevice(x, y);
    return {d.x + m_target.origin.x, d.y + m_target.origin.y};
}

// Converts the two corners separately and does not normalize them; callers that fill apply
// normalized afterwards.
RECT DeviceContext::toSurface(const RECT& logical) const
{
    const POINT a = toSurface(logical.left, logical.top);
    const POINT b = toSurface(logical.right, logical.bottom);
    return {a.x, a.y, b.x, b.y};
}

// Memory contexts draw into the selected bitmap's surface, which createMemory sets up with a
// default bitmap; window contexts draw into the target's surface.
Surface& DeviceContext::surface() const
{
    if (isMemory())
        return m_state.bitmapObject->surface();
    return *m_target.surface;
}

// Only a memory context whose bitmap is monochrome counts; a window context always returns false.
bool DeviceContext::isMonochrome() const
{
    return isMemory() && m_state.bitmapObject->isMonochrome();
}

// Built on demand and cached in mutable members. Memory contexts start from the whole bitmap;
// window contexts start from their visible region cut to the surface bounds. A selected clip, kept
// in device coordinates, is shifted by the target origin and intersected. Any change to the clip,
// the origins or the bitmap must clear m_clipValid, or the stale cache is used.
const Region& DeviceContext::surfaceClip() const
{
    if (m_clipValid)
        return m_clipCache;
    const Surface& s = surface();
    if (isMemory()) {
        m_clipCache.setRect(s.bounds());
    } else {
        m_clipCache = m_target.visible;
        m_clipCache.intersect(s.bounds());
    }
    if (m_state.clip) {
        Region c = *m_state.clip;
        c.offset(m_target.origin.x, m_target.origin.y);
        m_clipCache.intersect(c);
    }
    m_clipValid = true;
    return m_clipCache;
}

// A monochrome context reduces the colour to a weighted intensity and thresholds it at 128; e.g.
// RGB(200, 100, 50) gives (6000 + 5900 + 550) / 100 = 124, so black.
std::uint32_t DeviceContext::devicePixel(COLORREF color) const
{
    if (!isMonochrome())
        return pixelFromColor(color);
    const int intensity = (GetRValue(color) * 30 + GetGValue(color) * 59 + GetBValue(color) * 11) / 100;
    return intensity >= 128 ? 0xFFFFFFFFu : 0xFF000000u;
}

// The stock DC pen takes its colour from dcPenColor in the state, not from the pen object, so
// changing that colour recolours it without reselecting.
COLORREF DeviceContext::penColor() const
{
    if (m_state.pen == StockObjects::get(DC_PEN))
        return m_state.dcPenColor;
    return m_state.penObject->color();
}

// As penColor: the stock DC brush reads dcBrushColor from the state.
COLORREF DeviceContext::brushColor() const
{
    if (m_state.brush == StockObjects::get(DC_BRUSH))
        return m_state.dcBrushColor;
    return m_state.brushObject->color();
}

// A null-style pen counts as no pen, so drawing routines skip the outline.
bool DeviceContext::hasPen() const
{
    return m_state.penObject && !m_state.penObject->isNull();
}

bool DeviceContext::hasBrush() const
{
    return m_state.brushObject && !m_state.brushObject->isNull();
}

// Relies on a font object always being present, which the constructor installs and select only
// replaces.
const Font& DeviceContext::font() const
{
    return *m_state.fontObject;
}

// Solid and null brushes become a single device pixel. Hatched brushes draw lines in the brush
// colour on an 8 x 8 tile. Pattern brushes copy their bitmap into the tile. The tile lives in the
// caller's storage because Paint only points at it, so storage must outlive every use of the
// returned paint.
Raster::Paint DeviceContext::paintFor(const Brush& brush, std::optional<Surface>& storage) const
{
    Raster::Paint paint;
    // Tiles are aligned to the target origin rather than to the rectangle being drawn.
    paint.origin = m_target.origin;
    if (brush.isSolid() || brush.isNull()) {
        paint.solid = devicePixel(brush.color());
        return paint;
    }
    // Only hatches use the brush colour as foreground; a monochrome pattern takes the text colour
    // instead.
    const std::uint32_t fore = devicePixel(brush.style() == BS_HATCHED ? brush.color() : m_state.textColor);
    const std::uint32_t back = devicePixel(m_state.bkColor);
    if (brush.style() == BS_HATCHED) {
        // Hatch lines on an 8 x 8 tile; the gaps show the background only in opaque mode.
        const std::uint32_t gap = m_state.bkMode == OPAQUE ? back : 0;
        storage.emplace(8, 8, gap);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                bool line = false;
                switch (brush.hatch()) {
                case HS_HORIZONTAL: line = y == 3; break;
                case HS_VERTICAL: line = x == 3; break;
                case HS_FDIAGONAL: line = x == y; break;
                case HS_BDIAGONAL: line = x == 7 - y; break;
                case HS_CROSS: line = x == 3 || y == 3; break;
                // Any other hatch value, the diagonal cross among them, draws both diagonals.
                default: line = x == y || x == 7 - y; break;
                }
                if (line)
                    storage->setPixel(x, y, fore);
            }
    } else {
        const Surface& pattern = *brush.pattern();
        storage.emplace(pattern.width(), pattern.height());
        for (int y = 0; y < pattern.height(); ++y)
            for (int x = 0; x < pattern.width(); ++x) {
                // Forces full alpha so the colour tests and conversions below see opaque pixels.
                std::uint32_t p = pattern.pixel(x, y) | 0xFF000000u;
                // In a monochrome pattern a non-black pixel takes the background colour and a
                // black one takes the text colour.
                if (brush.monochromePattern())
                    p = (p & 0x00FFFFFFu) ? back : fore;
                else if (isMonochrome())
                    p = devicePixel(colorFromPixel(p));
                storage->setPixel(x, y, p);
            }
    }
    // A zero-sized pattern leaves no tile, so the paint is returned without one.
    if (storage->isEmpty()) {
        storage.reset();
        return paint;
    }
    paint.tile = &*storage;
    return paint;
}

// A null brush yields an empty paint. The DC brush is handled here because its colour lives in the
// state, which paintFor does not read for solid brushes.
Raster::Paint DeviceContext::selectedPaint(std::optional<Surface>& storage) const
{
    if (!hasBrush())
        return {};
    if (m_state.brush == StockObjects::get(DC_BRUSH)) {
        Raster::Paint paint;
        paint.solid = devicePixel(m_state.dcBrushColor);
        return paint;
    }
    return paintFor(*m_state.brushObject, storage);
}

// Paints an explicit brush, not the selected one, and always in copy mode whatever rop2 is; a null
// brush draws nothing.
void DeviceContext::fillWithBrush(const RECT& logical, const Brush& brush)
{
    if (brush.isNull())
        return;
    std::optional<Surface> storage;
    Raster(surface(), surfaceClip()).fillRop2(normalized(toSurface(logical)), paintFor(brush, storage), R2_COPYPEN);
}

// A solid colour with no pattern and no raster operation.
void DeviceContext::fillRect(const RECT& logical, COLORREF color)
{
    Raster(surface(), surfaceClip()).fill(normalized(toSurface(logical)), devicePixel(color));
}

// Combines the selected brush with the destination by the raster operation index rop.
void DeviceContext::patBlt(const RECT& logical, std::uint8_t rop)
{
    std::optional<Surface> storage;
    Raster(surface(), surfaceClip()).patBlt(normalized(toSurface(logical)), selectedPaint(storage), rop);
}

// Draws with the pen's width and style mask and the context's rop2; both ends are converted to
// surface pixels first.
void DeviceContext::drawLine(int x0, int y0, int x1, int y1)
{
    if (!hasPen())
        return;
    const POINT a = toSurface(x0, y0);
    const POINT b = toSurface(x1, y1);
    const Pen& pen = *m_state.penObject;
    Raster(surface(), surfaceClip())
        .line(a.x, a.y, b.x, b.y, devicePixel(penColor()), m_state.rop2, pen.width(), dashFor(pen.style()));
}

void DeviceContext::rectangle(const RECT& logical)
{
    // Draws in two steps: the interior is filled inset by the pen width, then the outline is
    // drawn, both using rop2.
    const RECT r = normalized(toSurface(logical));
    Raster raster(surface(), surfaceClip());
    std::optional<Surface> storage;
    const Raster::Paint brush = selectedPaint(storage);
    if (!hasPen()) {
        // Without a pen the filled area is one pixel smaller, as on the original.
        if (hasBrush())
            raster.fillRop2({r.left, r.top, r.right - 1, r.bottom - 1}, brush, m_state.rop2);
        return;
    }
    // Caps the outline width at half the shorter side, but at least 1, so the border bands cannot
    // cross; e.g. a 10 x 4 rectangle with a 5-pixel pen gets w = min(5, max(1, 4 / 2)) = 2.
    const int w = std::min<int>(m_state.penObject->width(), std::max<LONG>(1, std::min(r.right - r.left, r.bottom - r.top) / 2));
    if (hasBrush())
        raster.fillRop2({r.left + w, r.top + w, r.right - w, r.bottom - w}, brush, m_state.rop2);
    const std::uint32_t pen = devicePixel(penColor());
    // Styled pens draw a one-pixel dashed outline on the edge pixels (right - 1, bottom - 1),
    // whatever the pen width.
    if (m_state.penObject->style() != PS_SOLID && m_state.penObject->style() != PS_INSIDEFRAME) {
        const std::uint32_t dash = dashFor(m_state.penObject->style());
        raster.line(r.left, r.top, r.right - 1, r.top, pen, m_state.rop2, 1, dash);
        raster.line(r.right - 1, r.top, r.right - 1, r.bottom - 1, pen, m_state.rop2, 1, dash);
        raster.line(r.right - 1, r.bottom - 1, r.left, r.bottom - 1, pen, m_state.rop2, 1, dash);
        raster.line(r.left, r.bottom - 1, r.left, r.top, pen, m_state.rop2, 1, dash);
        return;
    }
    // The top and bottom bands span the full width, and the side bands fill only between them, so
    // no pixel is painted twice; a double paint would undo itself under an XOR rop.
    raster.fillRop2({r.left, r.top, r.right, r.top + w}, pen, m_state.rop2);
    raster.fillRop2({r.left, r.bottom - w, r.right, r.bottom}, pen, m_state.rop2);
    raster.fillRop2({r.left, r.top + w, r.left + w, r.bottom - w}, pen, m_state.rop2);
    raster.fillRop2({r.right - w, r.top + w, r.right, r.bottom - w}, pen, m_state.rop2);
}

// Works row by row. Each row gets the span of the outer ellipse and the span of an inner one
// shrunk by the pen width. The brush fills the inner span, and the pen fills the two gaps between
// the spans. A rectangle under one pixel wide or high draws nothing.
void DeviceContext::ellipse(const RECT& logical)
{
    const RECT r = normalized(toSurface(logical));
    if (r.right - r.left < 1 || r.bottom - r.top < 1)
        return;
    Raster raster(surface(), surfaceClip());
    const int penWidth = hasPen() ? m_state.penObject->width() : 0;
    const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    const double a = (r.right - r.left) / 2.0, b = (r.bottom - r.top) / 2.0;
    // Half the span of the row's pixel centres that fall inside an ellipse of radii (ra, rb).
    auto span = [&](int y, double ra, double rb, int& x0, int& x1) {
        // dy is the row centre's distance from the centre in units of the vertical radius; rows at
        // or past the edge, and zero or negative radii, have no span.
        const double dy = (y + 0.5 - cy) / rb;
        if (ra <= 0 || rb <= 0 || std::abs(dy) >= 1.0)
            return false;
        const double half = ra * std::sqrt(1.0 - dy * dy);
        // Keeps the pixels whose centres lie inside: x0 is the first of them and x1 is one past
        // the last. E.g. cx = 5 and half = 2 give x0 = ceil(2.5) = 3 and x1 = floor(6.5) + 1 = 7,
        // which is pixels 3 to 6.
        x0 = static_cast<int>(std::ceil(cx - half - 0.5));
        x1 = static_cast<int>(std::floor(cx + half - 0.5)) + 1;
        return x1 > x0;
    };
    std::optional<Surface> storage;
    const Raster::Paint brush = selectedPaint(storage);
    const std::uint32_t pen = devicePixel(penColor());
    for (int y = r.top; y < r.bottom; ++y) {
        int o0, o1;
        if (!span(y, a, b, o0, o1))
            continue;
        int i0 = 0, i1 = 0;
        const bool inner = span(y, a - penWidth, b - penWidth, i0, i1);
        if (!inner) {
            // No inner span on this row means the pen is thicker than what remains, so the inner
            // span collapses to the middle and the two pen bands cover the whole row.
            i0 = i1 = (o0 + o1) / 2;
        }
        if (hasBrush() && inner)
            raster.fillRop2({i0, y, i1, y + 1}, brush, m_state.rop2);
        if (penWidth > 0) {
            raster.fillRop2({o0, y, i0, y + 1}, pen, m_state.rop2);
            raster.fillRop2({i1, y, o1, y + 1}, pen, m_state.rop2);
        } else if (hasBrush() && !inner) {
            raster.fillRop2({o0, y, o1, y + 1}, brush, m_state.rop2);
        }
    }
}

// Converts the points, fills by even-odd scanlines sampled at pixel centres, then strokes the
// closed outline. With two points nothing is filled and only the outline is drawn.
void DeviceContext::polygon(const POINT* points, int count)
{
    if (count < 2)
        return;
    std::vector<POINT> p(count);
    for (int i = 0; i < count; ++i)
        p[i] = toSurface(points[i].x, points[i].y);
    Raster raster(surface(), surfaceClip());
    if (hasBrush() && count >= 3) {
        LONG top = p[0].y, bottom = p[0].y;
        for (const POINT& q : p) {
            top = std::min(top, q.y);
            bottom = std::max(bottom, q.y);
        }
        std::optional<Surface> storage;
        const Raster::Paint brush = selectedPaint(storage);
        for (int y = top; y < bottom; ++y) {
            std::vector<double> xs;
            const double sy = y + 0.5;
            for (int i = 0; i < count; ++i) {
                const POINT& a = p[i];
                const POINT& b = p[(i + 1) % count];
                // The half-open test on each edge's y range counts a shared vertex once, and it
                // never picks a horizontal edge, so the division cannot be by zero.
                if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy))
                    xs.push_back(a.x + (sy - a.y) * (b.x - a.x) / double(b.y - a.y));
            }
            std::sort(xs.begin(), xs.end());
            // Pairs the sorted crossings into spans, rounding each end to the first pixel whose
            // centre lies at or right of it.
            for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
                raster.fillRop2({static_cast<LONG>(std::ceil(xs[i] - 0.5)), y,
                                 static_cast<LONG>(std::ceil(xs[i + 1] - 0.5)), y + 1},
                                brush, m_state.rop2);
        }
    }
    if (hasPen())
        for (int i = 0; i < count; ++i) {
            const POINT& a = p[i];
            const POINT& b = p[(i + 1) % count];
            // Outline segments use the pen width but pass no dash mask, unlike drawLine.
            raster.line(a.x, a.y, b.x, b.y, devicePixel(penColor()), m_state.rop2, m_state.penObject->width());
        }
}

// Copies a width x height block, starting at the source's logical (sx, sy), into a new surface at
// this context's depth. Pixels outside the source surface stay opaque black, and a negative size
// gives an empty surface. The source's clip is not applied.
Surface DeviceContext::sourcePixels(const DeviceContext& source, int sx, int sy, int width, int height) const
{
    Surface out(std::max(width, 0), std::max(height, 0), 0xFF000000u);
    const Surface& src = source.surface();
    const POINT origin = source.toSurface(sx, sy);
    const bool fromMono = source.isMonochrome();
    const bool toMono = isMonochrome();
    const std::uint32_t fore = devicePixel(m_state.textColor);
    const std::uint32_t back = devicePixel(m_state.bkColor);
    // The source's background colour without alpha, matched against colour pixels when the
    // destination is monochrome.
    const std::uint32_t sourceBk = pixelFromColor(source.m_state.bkColor) & 0x00FFFFFFu;
    for (int y = 0; y < out.height(); ++y) {
        const int yy = origin.y + y;
        if (yy < 0 || yy >= src.height())
            continue;
        const std::uint32_t* in = src.row(yy);
        std::uint32_t* o = out.row(y);
        for (int x = 0; x < out.width(); ++x) {
            const int xx = origin.x + x;
            if (xx < 0 || xx >= src.width())
                continue;
            std::uint32_t p = in[xx];
            // Monochrome sources take this context's text colour for 0 and
            // background colour for 1; colour sources turn into 1 where they
            // match the source's background colour.
            if (fromMono && !toMono)
                p = (p & 0x00FFFFFFu) ? back : fore;
            else if (!fromMono && toMono)
                p = (p & 0x00FFFFFFu) == sourceBk ? 0xFFFFFFFFu : 0xFF000000u;
            o[x] = p;
        }
    }
    return out;
}

// Writes already converted pixels with raster index rop, with the selected brush as the pattern
// operand. The destination rectangle is not normalized.
void DeviceContext::blit(const RECT& destLogical, const Surface& pixels, std::uint8_t rop)
{
    std::optional<Surface> storage;
    Raster(surface(), surfaceClip()).blit(toSurface(destLogical), pixels, selectedPaint(storage), rop);
}

// Fills the opaque rectangle if one is given; otherwise, in opaque mode, it fills a box as wide as
// the text and as high as the font. Then each glyph's coverage is blended at the baseline and the
// pen moves on by the glyph's advance. Underline and strike-out span the width measured by
// textWidth, which is also returned.
int DeviceContext::drawString(int x, int y, std::u32string_view text, const RECT* opaqueRect)
{
    const Font& f = font();
    const FontFace& face = f.face();
    const FontMetrics& m = face.metrics();
    const int width = face.textWidth(text);
    Raster raster(surface(), surfaceClip());
    if (opaqueRect)
        raster.fill(normalized(toSurface(*opaqueRect)), devicePixel(m_state.bkColor));
    else if (m_state.bkMode == OPAQUE)
        raster.fill(toSurface(RECT{x, y, x + width, y + m.height()}), devicePixel(m_state.bkColor));
    const POINT origin = toSurface(x, y);
    // Glyph offsets are relative to the baseline, which lies ascent pixels below the logical top.
    const int baseline = origin.y + m.ascent;
    const std::uint32_t color = devicePixel(m_state.textColor);
    const bool mono = isMonochrome();
    int pen = origin.x;
    for (char32_t c : text) {
        const Glyph& g = face.glyph(c);
        // Glyphs with no coverage width are not drawn and only advance the pen.
        if (g.width > 0)
            raster.blendCoverage(pen + g.left, baseline - g.top, g.coverage.data(), g.width, g.height, color, mono);
        pen += g.advance;
    }
    // Strike-out below uses the same underline thickness, measured up from the baseline by
    // strikeOffset.
    if (f.logFont().lfUnderline)
        raster.fill({origin.x, baseline + m.underlineOffset, origin.x + width,
                     baseline + m.underlineOffset + m.underlineThickness},
                    color);
    if (f.logFont().lfStrikeOut)
        raster.fill({origin.x, baseline - m.strikeOffset, origin.x + width,
                     baseline - m.strikeOffset + m.underlineThickness},
                    color);
    return width;
}

} // namespace lumo::gdi
