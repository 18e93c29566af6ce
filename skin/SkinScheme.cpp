/*
 * Stores the colours of one named skin scheme as optional values in an array indexed by SkinColor,
 * and translates between SkinColor values and their key strings in the skin file. The Keys table
 * and the enum share their order, so a colour's index is also its key's position. A slot that was
 * never set stays empty, and the fallback overload of color fills it from the caller.
 */
#include "skin/SkinScheme.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace lumo::skin {

namespace {

// In the order of SkinColor.
constexpr std::string_view Keys[] = {
    "face",
    "text",
    "light",
    "shadow",
    "dark",
    "window",
    "window.text",
    "highlight",
    "highlight.text",
    "gray.text",
    "caption.from",
    "caption.to",
    "caption.text",
    "caption.accent",
    "caption.inactive.from",
    "caption.inactive.to",
    "caption.inactive.text",
    "caption.button",
    "caption.button.text",
    "caption.close",
    "frame",
    "frame.inactive",
    "frame.edge",
    "button.from",
    "button.to",
    "button.border",
    "button.default",
    "selection",
    "selection.border",
    "selection.text",
    "separator",
};
// Adding an enum value without a key fails to compile here; that the two orders match is not
// checked.
static_assert(std::size(Keys) == SkinColorCount, "every colour needs its key");

// Compares ignoring ASCII case, so "Caption.From" matches "caption.from". Lengths are compared
// first, so a prefix never matches.
bool sameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

SkinScheme::SkinScheme(std::string name) : name_(std::move(name)) {}

std::optional<COLORREF> SkinScheme::color(SkinColor which) const
{
    const auto i = static_cast<std::size_t>(which);
    // An index outside the array, such as Count_, gives nothing instead of a read past the end.
    return i < SkinColorCount ? colors_[i] : std::nullopt;
}

COLORREF SkinScheme::color(SkinColor which, COLORREF fallback) const
{
    return color(which).value_or(fallback);
}

void SkinScheme::setColor(SkinColor which, COLORREF value)
{
    const auto i = static_cast<std::size_t>(which);
    // An out-of-range index is ignored. The mask keeps the low three bytes, so 0x01FF0000 is
    // stored as 0x00FF0000.
    if (i < SkinColorCount)
        colors_[i] = value & 0x00FFFFFFu;
}

std::size_t SkinScheme::count() const
{
    return static_cast<std::size_t>(
        std::count_if(colors_.begin(), colors_.end(), [](const auto& c) { return c.has_value(); }));
}

std::string_view SkinScheme::keyOf(SkinColor which)
{
    const auto i = static_cast<std::size_t>(which);
    return i < SkinColorCount ? Keys[i] : std::string_view {};
}

std::optional<SkinColor> SkinScheme::fromKey(std::string_view key)
{
    // A linear scan that returns the first key matching in any case; an unknown key gives nothing.
    for (std::size_t i = 0; i < SkinColorCount; ++i)
        if (sameText(Keys[i], key))
            return static_cast<SkinColor>(i);
    return std::nullopt;
}

} // namespace lumo::skin
