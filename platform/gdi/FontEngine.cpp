/*
 * Turns LOGFONT requests into rendered glyphs with FreeType, using fontconfig to find the font
 * files. FontEngine::face maps known family names through the substitution table, matches a file,
 * works out pixel metrics from the font's own tables, decides on synthetic bold or italic and
 * attaches a fallback face for missing characters. Faces are shared through a weak cache keyed by
 * file, index, size and synthetic flags, and every fontconfig call and cache access happens under
 * the engine's single mutex. FontFace::glyph renders each code point once and caches it under the
 * face's own mutex, borrowing from the fallback face or, at the end of a chain, from any installed
 * font that fontconfig reports as covering the character. decodeText turns byte strings into code
 * points, as UTF-8 when the whole string is valid and byte by byte otherwise.
 */
#include "platform/gdi/FontEngine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <map>
#include <strings.h>
#include <tuple>

namespace lumo::gdi {

// Per-face state: the FreeType face it owns and closes, the synthetic-style flags, the size, and
// the faces that glyphs can be borrowed from.
struct FontFace::Impl {
    FT_Face face = nullptr;
    bool emboldenX = false;  // the file has no bold weight for a bold request
    bool slant = false;      // nor an italic style for an italic request
    // Horizontal emboldening in 26.6 units; its rounded pixel value is also added to each advance.
    FT_F26Dot6 emboldenStrength = 0;
    // The em in 1/64 pixel, handed on to faces found by search so that they render at the same
    // size.
    long em64 = 0;
    std::shared_ptr<FontFace> fallback; // DejaVu Sans, for most scripts
    // The last face of a chain asks fontconfig for any font with a missing
    // character; faces found that way do not ask again.
    bool searchesFonts = true;
    // Strong references to faces found by search; the engine's cache holds only weak ones, so
    // these keep the cached entries alive while this face exists.
    std::vector<std::shared_ptr<FontFace>> found;
    ~Impl()
    {
        if (face)
            FT_Done_Face(face);
    }
};

// Engine state shared by all threads; the mutex guards every fontconfig call and the face cache.
struct FontEngine::State {
    std::mutex mutex;
    FT_Library library = nullptr;
    FcConfig* config = nullptr;
    // Key: file, index, size in 1/64 pixel, synthetic bold, synthetic italic.
    std::map<std::tuple<std::string, int, long, bool, bool>, std::weak_ptr<FontFace>> faces;
};

namespace {

// Faces of the original desktop that fontconfig does not know by name; the
// free faces named here have the same widths or come closest.
const char* substituteFamily(const char* name)
{
    // Case-insensitive lookup; the empty name maps to the sans substitute, and unknown names pass
    // to fontconfig unchanged.
    static const std::pair<const char*, const char*> table[] = {
        {"MS Sans Serif", "Liberation Sans"}, {"MS Shell Dlg", "Liberation Sans"},
        {"MS Shell Dlg 2", "Liberation Sans"}, {"Microsoft Sans Serif", "Liberation Sans"},
        {"System", "Liberation Sans"},        {"Tahoma", "Liberation Sans"},
        {"Arial", "Liberation Sans"},         {"Helvetica", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"},
        {"Courier", "Liberation Mono"},       {"Fixedsys", "Liberation Mono"},
        {"Terminal", "Liberation Mono"},      {"", "Liberation Sans"},
    };
    for (const auto& [from, to] : table)
        if (strcasecmp(name, from) == 0)
            return to;
    return name;
}

int fcWeightFor(int lfWeight)
{
    // Zero or negative weights count as FW_NORMAL, and the rest is clamped to 1..1000 before
    // conversion to fontconfig's scale, so 2000 is treated as 1000.
    if (lfWeight <= 0)
        lfWeight = FW_NORMAL;
    return FcWeightFromOpenType(std::clamp(lfWeight, 1, 1000));
}

struct Match {
    std::string file;
    int index = 0;
    std::string family;
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
};

bool matchFont(FcConfig* config, const char* family, int lfWeight, bool italic, Match& out)
{
    // The pattern asks for family, weight, slant and a scalable font; after substitution,
    // FcFontMatch returns the closest installed font, which may belong to another family.
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, fcWeightFor(lfWeight));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return false;
    FcChar8* file = nullptr;
    FcChar8* fam = nullptr;
    // out is filled only when the match names a file; out.family stays empty when the match has
    // none.
    bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    if (ok) {
        out.file = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(match, FC_INDEX, 0, &out.index);
        if (FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch)
            out.family = reinterpret_cast<const char*>(fam);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &out.weight);
        FcPatternGetInteger(match, FC_SLANT, 0, &out.slant);
    }
    FcPatternDestroy(match);
    return ok;
}

// Rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
int roundToInt(double v)
{
    return static_cast<int>(std::lround(v));
}

} // namespace

FontFace::FontFace(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
FontFace::~FontFace() = default;

const Glyph& FontFace::glyph(char32_t codePoint) const
{
    bool search = false;
    {
        // Fast path under the face's lock: a cached glyph is returned, and any code point that
        // needs no font search is rendered and stored before unlocking.
        std::lock_guard lock(m_mutex);
        if (auto it = m_glyphs.find(codePoint); it != m_glyphs.end())
            return *it->second;
        FT_Face face = m_impl->face;
        // Only the last face of a chain searches. It needs a FreeType face, a printable code
        // point, no fallback of its own, searchesFonts set, and no glyph in its file for the
        // character.
        search = face && codePoint >= 0x20 && !m_impl->fallback && m_impl->searchesFonts
                 && FT_Get_Char_Index(face, codePoint) == 0;
        if (!search)
            return store(codePoint, render(codePoint));
    }
    // The engine is asked without this face's lock held: it takes its own
    // lock and measures the faces it opens.
    std::shared_ptr<FontFace> other = FontEngine::instance().faceForCodePoint(codePoint, m_impl->em64, m_metrics);
    std::unique_ptr<Glyph> glyph;
    if (other)
        glyph = std::make_unique<Glyph>(other->glyph(codePoint));
    std::lock_guard lock(m_mutex);
    // Another thread may have stored the glyph while the lock was released, so the map is checked
    // again before storing.
    if (auto it = m_glyphs.find(codePoint); it != m_glyphs.end())
        return *it->second;
    if (other)
        m_impl->found.push_back(other);
    // With no font found, render produces this face's missing-glyph image from glyph index 0.
    return store(codePoint, glyph ? std::move(glyph) : render(codePoint));
}

const Glyph& FontFace::store(char32_t codePoint, std::unique_ptr<Glyph> glyph) const
{
    // The caller must hold m_mutex and must have found the key absent; the returned reference
    // points at the heap glyph, which stays put as the map grows.
    const Glyph& ref = *glyph;
    m_glyphs.emplace(codePoint, std::move(glyph));
    return ref;
}

std::unique_ptr<Glyph> FontFace::render(char32_t codePoint) const
{
    auto glyph = std::make_unique<Glyph>();
    FT_Face face = m_impl->face;
    FT_UInt index = face ? FT_Get_Char_Index(face, codePoint) : 0;
    if (!face) {
        // No font file at all: text takes room but shows nothing.
        glyph->advance = codePoint < 0x20 ? 0 : std::max(1, m_metrics.aveCharWidth);
    } else if (codePoint < 0x20) {
        // Control characters show nothing; a tab left unexpanded is as wide as a space.
        if (codePoint == '\t')
            glyph->advance = advanceOfSpace();
    } else if (index == 0 && m_impl->fallback) {
        // A character the face lacks is copied from the fallback face's glyph, which caches it
        // there as well.
        const Glyph& other = m_impl->fallback->glyph(codePoint);
        *glyph = other;
    } else if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) == 0) {
        FT_GlyphSlot slot = face->glyph;
        int extra = 0;
        // Synthetic bold widens the outline horizontally only and adds its rounded strength to the
        // advance, e.g. a strength of 80 adds (80 + 32) >> 6 = 1 pixel.
        if (m_impl->emboldenX && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            FT_Outline_EmboldenXY(&slot->outline, m_impl->emboldenStrength, 0);
            extra = static_cast<int>((m_impl->emboldenStrength + 32) >> 6);
        }
        // Advances are 26.6 fixed point rounded to whole pixels: 448 becomes (448 + 32) >> 6 = 7.
        glyph->advance = static_cast<int>((slot->advance.x + 32) >> 6) + extra;
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) {
            const FT_Bitmap& bm = slot->bitmap;
            glyph->left = slot->bitmap_left;
            glyph->top = slot->bitmap_top;
            glyph->width = static_cast<int>(bm.width);
            glyph->height = static_cast<int>(bm.rows);
            glyph->coverage.resize(static_cast<std::size_t>(glyph->width) * glyph->height);
            // Copied row by row because the FreeType pitch can exceed the width or be negative;
            // coverage is stored tightly, one byte per pixel.
            for (int y = 0; y < glyph->height; ++y)
                std::memcpy(glyph->coverage.data() + static_cast<std::size_t>(y) * glyph->width,
                            bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch, glyph->width);
        }
    }
    return glyph;
}

int FontFace::advanceOfSpace() const
{
    FT_Face face = m_impl->face;
    // With no face, or when the space fails to load, the average character width is used instead.
    if (!face || FT_Load_Char(face, ' ', FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0)
        return m_metrics.aveCharWidth;
    return static_cast<int>((face->glyph->advance.x + 32) >> 6);
}

int FontFace::textWidth(std::u32string_view text) const
{
    int width = 0;
    // Sums advance() of each code point, with no kerning or extra spacing between them.
    for (char32_t c : text)
        width += advance(c);
    return width;
}

FontEngine& FontEngine::instance()
{
    // Built on first use; C++ makes this initialisation thread-safe, and the engine lasts until
    // the process exits.
    static FontEngine engine;
    return engine;
}

FontEngine::FontEngine() : m_state(std::make_unique<State>())
{
    FT_Init_FreeType(&m_state->library);
    m_state->config = FcInitLoadConfigAndFonts();
}

FontEngine::~FontEngine()
{
    // Cache entries are only weak references, so clearing them does not close faces still held
    // elsewhere.
    m_state->faces.clear();
    if (m_state->config)
        FcConfigDestroy(m_state->config);
    // Faces may outlive the engine in static objects, so the FreeType
    // library stays for the life of the process.
}

std::string FontEngine::resolveFamily(const char* faceName, int weight, bool italic)
{
    std::lock_guard lock(m_state->mutex);
    Match m;
    // A null face name is treated as empty, which substitution maps to the sans family; an empty
    // string comes back when fontconfig finds nothing.
    if (!matchFont(m_state->config, substituteFamily(faceName ? faceName : ""), weight, italic, m))
        return {};
    return m.family;
}

std::shared_ptr<FontFace> FontEngine::face(const LOGFONTA& lf)
{
    std::lock_guard lock(m_state->mutex);
    const char* family = substituteFamily(lf.lfFaceName);
    const bool wantItalic = lf.lfItalic != 0;
    Match m;
    FT_Face ftFace = nullptr;
    // The requested family is tried first, then the sans family; if both fail, or the file will
    // not open, a blank face without FreeType is returned.
    if ((!matchFont(m_state->config, family, lf.lfWeight, wantItalic, m)
         && !matchFont(m_state->config, "Liberation Sans", lf.lfWeight, wantItalic, m))
        || FT_New_Face(m_state->library, m.file.c_str(), m.index, &ftFace) != 0) {
        auto blank = std::make_shared<FontFace>(std::make_unique<FontFace::Impl>());
        // Blank metrics come from the height alone: lfHeight -20 gives height 20, ascent 16,
        // descent 4, average width 10 and maximum 20; a zero height means 16.
        const int height = lf.lfHeight ? std::abs(lf.lfHeight) : 16;
        blank->m_metrics.ascent = height * 4 / 5;
        blank->m_metrics.descent = height - blank->m_metrics.ascent;
        blank->m_metrics.aveCharWidth = std::max(1, height / 2);
        blank->m_metrics.maxCharWidth = height;
        return blank;
    }

    const TT_OS2* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ftFace, FT_SFNT_OS2));
    const double unitsPerEm = ftFace->units_per_EM ? ftFace->units_per_EM : 2048;
    // Ascent and descent prefer the OS/2 win values, then the horizontal header; a sum of zero or
    // less falls back to 0.9 and 0.2 of the em.
    double winAscent = os2 && os2->usWinAscent ? os2->usWinAscent : ftFace->ascender;
    double winDescent = os2 && os2->usWinDescent ? os2->usWinDescent : -ftFace->descender;
    if (winAscent + winDescent <= 0) {
        winAscent = unitsPerEm * 0.9;
        winDescent = unitsPerEm * 0.2;
    }

    // FIXME: lfWidth, lfEscapement and lfOrientation are not applied; the
    // program draws no condensed or rotated text.
    // Negative heights give the character height (the em), positive ones the
    // cell height (ascent plus descent), as on the original.
    double em;
    // With 1000 units per em, win ascent 900 and descent 300, lfHeight 24 gives an em of 24 * 1000
    // / 1200 = 20 pixels, lfHeight -20 gives 20 directly, and zero gives 12.
    if (lf.lfHeight < 0)
        em = -lf.lfHeight;
    else if (lf.lfHeight > 0)
        em = lf.lfHeight * unitsPerEm / (winAscent + winDescent);
    else
        em = 12;
    // Stored in 1/64 pixel and at least 64, so the face is never below one pixel; the 20 pixel em
    // above becomes 1280.
    const long em64 = std::max(64L, std::lround(em * 64));

    const bool requestBold = lf.lfWeight >= FW_SEMIBOLD;
    // Bold is synthesised when at least semibold is requested but the matched file is lighter than
    // demibold; italic is synthesised when an italic request matched an upright file.
    const bool synthBold = requestBold && m.weight < FC_WEIGHT_DEMIBOLD;
    const bool synthItalic = wantItalic && m.slant == FC_SLANT_ROMAN;
    auto key = std::make_tuple(m.file, m.index, em64, synthBold, synthItalic);
    // The FreeType face is already open at this point, so when a live cached face wins, the new
    // one is closed again.
    if (auto it = m_state->faces.find(key); it != m_state->faces.end())
        if (auto existing = it->second.lock()) {
            FT_Done_Face(ftFace);
            return existing;
        }

    // At 72 dpi one point equals one pixel, so em64 is used directly as the pixel size.
    FT_Set_Char_Size(ftFace, 0, em64, 72, 72);
    if (synthItalic) {
        // A 16.16 matrix that is the identity except for its xy term, shifting x in proportion to
        // y so that the glyphs lean.
        FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
        FT_Set_Transform(ftFace, &shear, nullptr);
    }

    auto impl = std::make_unique<FontFace::Impl>();
    impl->face = ftFace;
    impl->emboldenX = synthBold;
    impl->slant = synthItalic;
    // One sixteenth of the em and at least half a pixel: an em64 of 1280 gives 80.
    impl->emboldenStrength = std::max<FT_F26Dot6>(32, em64 / 16);
    impl->em64 = em64;

    // Pixels per font unit; in the 20 pixel example this is 0.02, so ascent 900 becomes 18 pixels
    // and descent 300 becomes 6.
    const double scale = (em64 / 64.0) / unitsPerEm;
    FontMetrics metrics;
    metrics.ascent = roundToInt(winAscent * scale);
    metrics.descent = roundToInt(winDescent * scale);
    // Internal leading is how far the metrics height exceeds the em in whole pixels, and it is
    // never negative.
    metrics.internalLeading = std::max(0, metrics.height() - roundToInt(em64 / 64.0));
    const double hheaGap = ftFace->height - (ftFace->ascender - ftFace->descender);
    // The header's line gap, less the extra room the win metrics already take over the header
    // ascender and descender. E.g. header values 800 and -200 with height 1100 leave a gap of 100,
    // but win metrics 200 units taller make it -100, which clamps to 0.
    const double extGap = hheaGap - ((winAscent + winDescent) - (ftFace->ascender - ftFace->descender));
    metrics.externalLeading = std::max(0, roundToInt(extGap * scale));
    metrics.weight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
    metrics.italic = wantItalic;
    // FreeType gives the underline position as negative below the baseline, so it is negated;
    // offsets and thicknesses are at least one pixel.
    metrics.underlineOffset = std::max(1, roundToInt(-ftFace->underline_position * scale));
    metrics.underlineThickness = std::max(1, roundToInt(ftFace->underline_thickness * scale));
    metrics.strikeOffset = std::max(1, metrics.ascent / 3);
    metrics.maxCharWidth = std::max(1, roundToInt((ftFace->bbox.xMax - ftFace->bbox.xMin) * scale));

    auto result = std::make_shared<FontFace>(std::move(impl));
    result->m_family = m.family;
    // The average width follows the glyphs actually drawn, so that dialog
    // units agree with what text measures.
    if (os2 && os2->xAvgCharWidth > 0)
        metrics.aveCharWidth = roundToInt(os2->xAvgCharWidth * scale);
    result->m_metrics = metrics;
    // Without an OS/2 average, the width of 'x' is measured from this face, which needs the face
    // and its metrics already in place.
    if (metrics.aveCharWidth <= 0)
        result->m_metrics.aveCharWidth = std::max(1, result->advance('x'));
    // The synthetic bold widening is added so that the average width matches the emboldened
    // glyphs.
    if (synthBold)
        result->m_metrics.aveCharWidth += static_cast<int>((result->m_impl->emboldenStrength + 32) >> 6);

    // Glyphs the face lacks come from DejaVu Sans, which covers most scripts.
    if (m.family != "DejaVu Sans") {
        Match fb;
        FT_Face fbFace = nullptr;
        if (matchFont(m_state->config, "DejaVu Sans", lf.lfWeight, wantItalic, fb)
            && FT_New_Face(m_state->library, fb.file.c_str(), fb.index, &fbFace) == 0) {
            FT_Set_Char_Size(fbFace, 0, em64, 72, 72);
            auto fbImpl = std::make_unique<FontFace::Impl>();
            fbImpl->face = fbFace;
            fbImpl->em64 = em64;
            auto fallback = std::make_shared<FontFace>(std::move(fbImpl));
            fallback->m_family = fb.family;
            fallback->m_metrics = metrics;
            result->m_impl->fallback = std::move(fallback);
        }
    }
    // Overwrites any expired entry under the same key.
    m_state->faces[key] = result;
    return result;
}

std::shared_ptr<FontFace> FontEngine::faceForCodePoint(char32_t codePoint, long em64, const FontMetrics& metrics)
{
    std::lock_guard lock(m_state->mutex);
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, codePoint);
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcCharSetDestroy(wanted);
    FcConfigSubstitute(m_state->config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(m_state->config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return nullptr;
    FcCharSet* has = nullptr;
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    int index = 0;
    // FcFontMatch returns the nearest font even when it lacks the character, so the charset is
    // checked before the face is used.
    const bool usable = FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch
                        && FcCharSetHasChar(has, codePoint)
                        && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    std::string path = usable ? reinterpret_cast<const char*>(file) : "";
    if (usable) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        if (FcPatternGetString(match, FC_FAMILY, 0, &family) != FcResultMatch)
            family = nullptr;
    }
    const std::string familyName = family ? reinterpret_cast<const char*>(family) : "";
    FcPatternDestroy(match);
    if (!usable)
        return nullptr;

    // Found faces share cache keys with unsynthesised faces of the same file and size, so a face
    // that is already open is reused.
    auto key = std::make_tuple(path, index, em64, false, false);
    if (auto it = m_state->faces.find(key); it != m_state->faces.end())
        if (auto existing = it->second.lock())
            return existing;
    FT_Face ftFace = nullptr;
    if (FT_New_Face(m_state->library, path.c_str(), index, &ftFace) != 0)
        return nullptr;
    FT_Set_Char_Size(ftFace, 0, em64, 72, 72);
    auto impl = std::make_unique<FontFace::Impl>();
    impl->face = ftFace;
    impl->em64 = em64;
    // Faces found this way never search again, which stops a search from recursing.
    impl->searchesFonts = false;
    auto face = std::make_shared<FontFace>(std::move(impl));
    face->m_family = familyName;
    // Takes the requesting face's metrics so that line layout does not change with the borrowed
    // glyphs.
    face->m_metrics = metrics;
    m_state->faces[key] = face;
    return face;
}

// Decodes strictly as UTF-8 first; one invalid sequence anywhere makes the whole string decode
// byte by byte instead.
std::u32string decodeText(const char* text, std::size_t length)
{
    std::u32string out;
    out.reserve(length);
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    bool valid = true;
    for (std::size_t i = 0; i < length;) {
        const unsigned char c = s[i];
        int extra;
        char32_t cp;
        if (c < 0x80) {
            extra = 0;
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            valid = false;
            break;
        }
        // A sequence that would run past the end is invalid, e.g. a two-byte lead as the last
        // byte.
        if (i + extra >= length && extra > 0) {
            valid = false;
            break;
        }
        // Each continuation byte must match 10xxxxxx and adds six bits: C3 A9 gives (0x03 << 6) |
        // 0x29 = 0xE9.
        for (int k = 1; k <= extra && valid; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                valid = false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Overlong forms and surrogates are not UTF-8.
        if (!valid || (extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800)
            || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            valid = false;
            break;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    if (valid)
        return out;
    // Western code page: 0x80..0x9F hold typographic characters.
    static const char16_t high[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                      0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    // A lone 0xE9 byte looks like a three-byte lead, fails, and sends the string here, where it
    // becomes U+00E9. Bytes 0x80 to 0x9F go through the table, and every other byte keeps its own
    // value as the code point.
    out.clear();
    for (std::size_t i = 0; i < length; ++i) {
        unsigned char c = s[i];
        out.push_back(c >= 0x80 && c < 0xA0 ? high[c - 0x80] : c);
    }
    return out;
}

} // namespace lumo::gdi
