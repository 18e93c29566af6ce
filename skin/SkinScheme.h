// One scheme of a skin: a named set of colours ("Dialog", "Menu", ...).
// A colour the skin leaves out (or gives badly) stays unset, so the painter
// falls back to the classic one.
#pragma once

#include "platform/base/Types.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lumo::skin {

enum class SkinColor {
    Face,
    Text,
    Light,
    Shadow,
    Dark,
    Window,
    WindowText,
    Highlight,
    HighlightText,
    GrayText,
    CaptionFrom,
    CaptionTo,
    CaptionText,
    CaptionAccent,
    CaptionInactiveFrom,
    CaptionInactiveTo,
    CaptionInactiveText,
    CaptionButton,
    CaptionButtonText,
    CaptionClose,
    Frame,
    FrameInactive,
    FrameEdge,
    ButtonFrom,
    ButtonTo,
    ButtonBorder,
    ButtonDefault,
    Selection,
    SelectionBorder,
    SelectionText,
    Separator,
    Count_
};

constexpr std::size_t SkinColorCount = static_cast<std::size_t>(SkinColor::Count_);

class SkinScheme {
public:
    explicit SkinScheme(std::string name = {});

    const std::string& name() const { return name_; }

    std::optional<COLORREF> color(SkinColor which) const;
    COLORREF color(SkinColor which, COLORREF fallback) const;
    void setColor(SkinColor which, COLORREF value);
    // How many colours the scheme sets.
    std::size_t count() const;

    // The key of a colour in the skin file ("caption.from"); and back,
    // ignoring case. Null/empty for an unknown key.
    static std::string_view keyOf(SkinColor which);
    static std::optional<SkinColor> fromKey(std::string_view key);

private:
    std::string name_;
    std::array<std::optional<COLORREF>, SkinColorCount> colors_ {};
};

} // namespace lumo::skin
