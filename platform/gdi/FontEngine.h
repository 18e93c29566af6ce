// Fonts: fontconfig turns a LOGFONT into a font file, FreeType renders its
// glyphs. A FontFace is one face at one pixel size with its glyph cache;
// faces are shared by every font object that resolves to them.
#pragma once

#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lumo::gdi {

struct Glyph {
    int left = 0;    // from the pen position to the first column
    int top = 0;     // from the baseline up to the first row
    int width = 0;
    int height = 0;
    int advance = 0; // whole pixels, as the text extent counts them
    std::vector<std::uint8_t> coverage; // width * height, 0..255
};

struct FontMetrics {
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int weight = FW_NORMAL;
    bool italic = false;
    int underlineOffset = 1;   // below the baseline
    int underlineThickness = 1;
    int strikeOffset = 3;      // above the baseline
    int height() const { return ascent + descent; }
};

class FontFace {
public:
    struct Impl;
    explicit FontFace(std::unique_ptr<Impl> impl);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const FontMetrics& metrics() const { return m_metrics; }
    const std::string& familyName() const { return m_family; }
    // The glyph for a code point, from this face or a fallback face; the
    // reference stays valid as long as the face lives.
    const Glyph& glyph(char32_t codePoint) const;
    int advance(char32_t codePoint) const { return glyph(codePoint).advance; }
    int textWidth(std::u32string_view text) const;

private:
    friend class FontEngine;
    int advanceOfSpace() const; // with the face locked
    std::unique_ptr<Glyph> render(char32_t codePoint) const; // with the face locked
    const Glyph& store(char32_t codePoint, std::unique_ptr<Glyph> glyph) const;
    std::unique_ptr<Impl> m_impl;
    FontMetrics m_metrics;
    std::string m_family;
    mutable std::mutex m_mutex;
    mutable std::unordered_map<char32_t, std::unique_ptr<Glyph>> m_glyphs;
};

class FontEngine {
public:
    static FontEngine& instance();
    // Never null: without a usable font file, a face that draws nothing stands in.
    std::shared_ptr<FontFace> face(const LOGFONTA& font);
    // A face of any installed font that has the code point, at the size;
    // null when none has it.
    std::shared_ptr<FontFace> faceForCodePoint(char32_t codePoint, long em64, const FontMetrics& metrics);
    // The family the face name resolves to, for tests and the gallery.
    std::string resolveFamily(const char* faceName, int weight, bool italic);

    struct State;

private:
    FontEngine();
    ~FontEngine();
    std::unique_ptr<State> m_state;
};

// Decodes valid UTF-8 as UTF-8; any other byte string one byte per
// character, in the Western code page.
std::u32string decodeText(const char* text, std::size_t length);

} // namespace lumo::gdi
