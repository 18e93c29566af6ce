// A device context: the drawing state (selected objects, colours, modes,
// origins, clip region, saved states) over a target surface. Memory
// contexts draw into their selected bitmap; window contexts into the
// surface the display gives them.
#pragma once

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/GdiTarget.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/Raster.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace lumo::gdi {

class DeviceContext : public GdiObject {
public:
    struct State {
        HGDIOBJ pen = nullptr;
        HGDIOBJ brush = nullptr;
        HGDIOBJ font = nullptr;
        HGDIOBJ bitmap = nullptr; // memory contexts only
        std::shared_ptr<Pen> penObject;
        std::shared_ptr<Brush> brushObject;
        std::shared_ptr<Font> fontObject;
        std::shared_ptr<Bitmap> bitmapObject;
        COLORREF textColor = RGB(0, 0, 0);
        COLORREF bkColor = RGB(255, 255, 255);
        COLORREF dcBrushColor = RGB(255, 255, 255);
        COLORREF dcPenColor = RGB(0, 0, 0);
        int bkMode = OPAQUE;
        int rop2 = R2_COPYPEN;
        UINT textAlign = TA_LEFT | TA_TOP;
        POINT windowOrg{0, 0};
        POINT viewportOrg{0, 0};
        POINT position{0, 0};
        std::optional<Region> clip; // device coordinates
    };

    // A memory context starts with the stock one-pixel monochrome bitmap.
    static std::shared_ptr<DeviceContext> createMemory();
    static std::shared_ptr<DeviceContext> createForTarget(const DeviceContextTarget& target);
    ~DeviceContext() override;
    // The context behind a handle (window or memory), or null.
    static std::shared_ptr<DeviceContext> fromHandle(const void* handle);

    bool isMemory() const { return kind() == ObjectKind::MemoryDC; }
    HWND window() const { return m_target.window; }
    const DeviceContextTarget& target() const { return m_target; }
    void setHandle(HDC handle) { m_handle = handle; }
    HDC handle() const { return m_handle; }

    State& state() { return m_state; }
    const State& state() const { return m_state; }

    // Selects an object by handle and returns the handle it replaced; null
    // when the handle or the selection is not valid.
    HGDIOBJ select(HGDIOBJ handle);
    int save();
    bool restore(int level);

    // Logical to device (the context's own pixels) and to surface pixels.
    POINT toDevice(int x, int y) const;
    POINT toLogical(int x, int y) const;
    RECT toSurface(const RECT& logical) const;
    POINT toSurface(int x, int y) const;
    void clipChanged() { m_clipValid = false; }
    // The effective clip, in surface coordinates.
    const Region& surfaceClip() const;
    Surface& surface() const;
    bool isMonochrome() const;

    // Colours as stored in this context's surface (black or white when monochrome).
    std::uint32_t devicePixel(COLORREF color) const;
    COLORREF penColor() const;
    COLORREF brushColor() const;
    bool hasPen() const;
    bool hasBrush() const;
    const Font& font() const;

    // What a brush paints in this context; a patterned brush's tile lives in `storage`.
    Raster::Paint paintFor(const Brush& brush, std::optional<Surface>& storage) const;

    // Drawing in logical coordinates.
    void fillRect(const RECT& logical, COLORREF color);
    void fillWithBrush(const RECT& logical, const Brush& brush);
    void patBlt(const RECT& logical, std::uint8_t rop);
    void drawLine(int x0, int y0, int x1, int y1);
    void rectangle(const RECT& logical);
    void ellipse(const RECT& logical);
    void polygon(const POINT* points, int count);
    // The source pixels of `rect` (source logical), converted to this
    // context's depth with the colour rules of a blit.
    Surface sourcePixels(const DeviceContext& source, int sx, int sy, int width, int height) const;
    void blit(const RECT& destLogical, const Surface& pixels, std::uint8_t rop);
    // One line of text with its top-left cell corner at the logical point;
    // returns its width. Background per mode; underline and strike-out of the font.
    int drawString(int x, int y, std::u32string_view text, const RECT* opaqueRect = nullptr);

private:
    explicit DeviceContext(ObjectKind kind);
    // The selected brush, with the DC brush's colour.
    Raster::Paint selectedPaint(std::optional<Surface>& storage) const;
    void acquire(const State& s);
    void release(const State& s);

    DeviceContextTarget m_target;
    State m_state;
    std::vector<State> m_saved;
    HDC m_handle = nullptr;
    mutable Region m_clipCache;
    mutable bool m_clipValid = false;
};

} // namespace lumo::gdi
