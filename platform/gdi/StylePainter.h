// Every control's and frame's look: edges, buttons, check boxes, radio
// buttons, scroll bar parts, header items, captions, menu items, focus
// rectangles and the embossed look of disabled images and text. A skin
// replaces the painter (or only its colours); without one the classic
// look stands.
#pragma once

#include "platform/gdi/Gdi.h"

#include <memory>
#include <string_view>

namespace lumo::gdi {

class DeviceContext;
class Surface;

class StylePainter {
public:
    virtual ~StylePainter() = default;

    static StylePainter& current();
    // Installs a skin's painter; null goes back to the classic look.
    static void setCurrent(std::shared_ptr<StylePainter> painter);

    // The colour of a role; the classic painter reads the system colours.
    virtual COLORREF color(int sysColorIndex) const;

    // DrawEdge: false when nothing could be drawn. Adjusts `rect` with BF_ADJUST.
    virtual bool drawEdge(DeviceContext& dc, RECT& rect, UINT edge, UINT flags);
    virtual void drawFocusRect(DeviceContext& dc, const RECT& rect);
    virtual bool drawFrameControl(DeviceContext& dc, RECT& rect, UINT type, UINT state);

    struct ButtonState {
        bool pushed = false;
        bool isDefault = false;
        bool focused = false;
        bool disabled = false;
        bool hot = false;
        bool flat = false;
    };
    virtual void drawPushButton(DeviceContext& dc, const RECT& rect, const ButtonState& state);
    // A 13 x 13 box at the rectangle's top-left corner; check 0, 1 or 2 (indeterminate).
    virtual void drawCheckBox(DeviceContext& dc, const RECT& rect, int check, bool pushed, bool disabled);
    virtual void drawRadioButton(DeviceContext& dc, const RECT& rect, bool checked, bool pushed, bool disabled);

    enum class Arrow { Up, Down, Left, Right };
    virtual void drawScrollArrow(DeviceContext& dc, const RECT& rect, Arrow arrow, bool pushed, bool disabled);
    virtual void drawScrollThumb(DeviceContext& dc, const RECT& rect);
    virtual void drawScrollTrack(DeviceContext& dc, const RECT& rect, bool pressed);
    virtual void drawSizeGrip(DeviceContext& dc, const RECT& rect);
    virtual void drawHeaderItem(DeviceContext& dc, const RECT& rect, bool pressed);

    // Progress bar: a thin sunken frame and blocks of the highlight colour up
    // to the position (or one bar when smooth).
    virtual void drawProgressBar(DeviceContext& dc, const RECT& rect, int position, int minimum, int maximum,
                                 bool smooth);
    // Trackbar: the sunken channel and the thumb (pointing down when `pointed`).
    virtual void drawTrackbarChannel(DeviceContext& dc, const RECT& rect);
    virtual void drawTrackbarThumb(DeviceContext& dc, const RECT& rect, bool pointed, bool pressed, bool disabled);
    // Tooltip window: info background in a one-pixel frame.
    virtual void drawTooltipFrame(DeviceContext& dc, const RECT& rect);

    enum class CaptionButton { Close, Minimize, Maximize, Restore, Help };
    virtual void drawCaptionButton(DeviceContext& dc, const RECT& rect, CaptionButton button, bool pushed,
                                   bool disabled);
    // Caption bar: gradient, small icon, title, and the buttons asked for
    // (CaptionButton bits: 1 << Close, ...), laid out from the right.
    virtual void drawCaption(DeviceContext& dc, const RECT& rect, std::string_view title, HICON icon,
                             bool active, unsigned buttons);
    // Where drawCaption puts a button, for hit testing.
    virtual RECT captionButtonRect(const RECT& caption, CaptionButton button, unsigned buttons) const;
    // The frame around a window: thick (sizing), dialog, or a thin border.
    enum class Frame { Thick, Dialog, Thin };
    virtual void drawWindowFrame(DeviceContext& dc, const RECT& rect, Frame frame, bool active);

    struct MenuItemState {
        bool selected = false;
        bool disabled = false;
        bool checked = false;
        bool separator = false;
        bool submenu = false;
        bool menuBar = false;
    };
    // Text may hold a tab before the shortcut, and '&' mnemonics.
    virtual void drawMenuItem(DeviceContext& dc, const RECT& rect, std::string_view text,
                              const MenuItemState& state);

    // The disabled look of a shape (a mask of pixels): highlight colour one
    // pixel down and right, shadow colour on top.
    virtual void drawEmbossedShape(DeviceContext& dc, int x, int y, const Surface& shape);
    // Text in the disabled look.
    virtual void drawEmbossedText(DeviceContext& dc, std::string_view text, RECT rect, UINT format);

protected:
    void line(DeviceContext& dc, int x0, int y0, int x1, int y1, COLORREF c);
    void fill(DeviceContext& dc, const RECT& r, COLORREF c);
    void drawGlyphPattern(DeviceContext& dc, int x, int y, const char* const* rows, int count,
                          COLORREF color);
};

} // namespace lumo::gdi
