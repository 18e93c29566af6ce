// The skin's look: the classic painter with the colours of the skin's
// "Dialog" scheme (and its "Menu" scheme for menus), a caption with an
// accent line and flat caption buttons, flat window frames, push buttons
// with a gradient face and menu items selected by a framed box. What the
// skin does not say keeps its classic colour.
#pragma once

#include "platform/gdi/StylePainter.h"
#include "skin/SkinScheme.h"

#include <utility>
#include <vector>

namespace lumo::skin {

class SkinPainter : public gdi::StylePainter {
public:
    SkinPainter(SkinScheme dialog, SkinScheme menu);
    ~SkinPainter() override;
    SkinPainter(const SkinPainter&) = delete;
    SkinPainter& operator=(const SkinPainter&) = delete;

    // The system colour roles the skin sets, with its colours.
    std::vector<std::pair<int, COLORREF>> systemColors() const;
    // Every role the skin may set, skin or not.
    static std::vector<int> systemColorRoles();

    COLORREF color(int sysColorIndex) const override;

    void drawCaption(gdi::DeviceContext& dc, const RECT& rect, std::string_view title, HICON icon, bool active,
                     unsigned buttons) override;
    void drawCaptionButton(gdi::DeviceContext& dc, const RECT& rect, CaptionButton button, bool pushed,
                           bool disabled) override;
    void drawWindowFrame(gdi::DeviceContext& dc, const RECT& rect, Frame frame, bool active) override;
    void drawPushButton(gdi::DeviceContext& dc, const RECT& rect, const ButtonState& state) override;
    void drawMenuItem(gdi::DeviceContext& dc, const RECT& rect, std::string_view text,
                      const MenuItemState& state) override;

private:
    std::optional<COLORREF> skinColor(int sysColorIndex) const;
    void outline(gdi::DeviceContext& dc, const RECT& r, COLORREF c);
    void verticalGradient(gdi::DeviceContext& dc, const RECT& r, COLORREF top, COLORREF bottom);
    void drawGlyph(gdi::DeviceContext& dc, const RECT& rect, CaptionButton button, COLORREF c);
    void drawSkinButton(gdi::DeviceContext& dc, const RECT& rect, CaptionButton button, bool pushed, bool disabled,
                        bool active);

    SkinScheme dialog_;
    SkinScheme menu_;
    HFONT menuFont_ = nullptr;
};

} // namespace lumo::skin
