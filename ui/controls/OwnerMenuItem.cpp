/*
 * Splits a caption at its tabs into label and shortcut, and converts captions between UTF-16 and
 * UTF-8. ToUtf8 joins each valid surrogate pair into one code point and turns a lone surrogate
 * into U+FFFD before appending it through the platform encoder. FromUtf8 decodes well-formed
 * sequences and writes code points above 0xFFFF back as surrogate pairs. It keeps any other byte
 * as the character of the same value.
 */
#include "ui/controls/OwnerMenuItem.h"

#include "platform/base/Utf8.h"

std::u16string OwnerMenuItem::Label() const
{
    return text.substr(0, text.find(u'\t'));
}

std::u16string OwnerMenuItem::Shortcut() const
{
    const auto tab = text.rfind(u'\t');
    return tab == std::u16string::npos ? std::u16string() : text.substr(tab + 1);
}

std::string OwnerMenuItem::ToUtf8(const std::u16string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A high surrogate followed by a low one forms one code point, e.g. D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            // A lone surrogate has no UTF-8 form.
            c = 0xFFFD;
        }
        lumo::appendUtf8(out, c);
    }
    return out;
}

std::u16string OwnerMenuItem::FromUtf8(const std::string& text)
{
    // Bytes that are not UTF-8 (file names may be anything) count as Latin-1.
    std::u16string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        int extra = b >= 0xF0 && b < 0xF5 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : 0;
        // A lone byte below 0x80, a byte that cannot lead a sequence, or a sequence that would run
        // past the end is taken as one character.
        if (b < 0x80 || extra == 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
            out += static_cast<char16_t>(b);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
        // continuation bytes.
        char32_t c = b & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((n & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            c = (c << 6) | (n & 0x3F);
        }
        // Overlong forms, values past 0x10FFFF and encoded surrogates fall back to the single
        // byte; the 0xC2 lower bound already excludes two-byte overlongs.
        if (!valid || (extra == 2 && c < 0x800) || (extra == 3 && (c < 0x10000 || c > 0x10FFFF)) ||
            (c >= 0xD800 && c < 0xE000)) {
            out += static_cast<char16_t>(b);
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}
