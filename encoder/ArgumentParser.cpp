/*
 * Turns lumoenc's argument list into one EncoderOptions. ArgumentParser::parse maps each option
 * name to a handler that either writes straight into a Parser's options or stores a raw choice in
 * it: the -ovc, -oac and -of names, each clause's sub-keys, and the container format words. Plain
 * arguments are collected on the side and must come to exactly three: input, run mode and window
 * handle. Only after every argument is read does resolve() turn the stored choices into encoders,
 * bitrates with their defaults, muxer and disc kind, so clauses may appear before or after the
 * -ovc, -oac or -of they belong to. Every refusal is an OptionError whose text names the option at
 * fault, and helpText returns the usage text.
 */
#include "encoder/ArgumentParser.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

namespace lumoenc {
namespace {

// One sub-option; hasValue tells a bare "key" apart from "key=", whose value is empty.
struct KeyValue {
    std::string key;
    std::string value;
    bool hasValue = false;
};

// Splits on each single character found in separators; neighbouring or edge separators yield empty
// parts and an empty text yields one empty part, e.g. "a::b" gives "a", "", "b".
std::vector<std::string> split(const std::string& text, const std::string& separators)
{
    std::vector<std::string> parts;
    std::string current;
    for (char c : text) {
        if (separators.find(c) != std::string::npos) {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    parts.push_back(current);
    return parts;
}

// "a=b:c:d=e" into key/value items; empty items are skipped.
std::vector<KeyValue> subOptions(const std::string& text)
{
    std::vector<KeyValue> items;
    for (const std::string& part : split(text, ":")) {
        if (part.empty())
            continue;
        KeyValue item;
        // Only the first '=' splits, so "a=b=c" gives key "a" and value "b=c".
        const auto eq = part.find('=');
        if (eq == std::string::npos) {
            item.key = part;
        } else {
            item.key = part.substr(0, eq);
            item.value = part.substr(eq + 1);
            item.hasValue = true;
        }
        items.push_back(item);
    }
    return items;
}

// Base-10 whole number within [min, max]. errno catches values beyond long long; the end pointer
// rejects text with no digits and trailing characters such as "12k". strtoll accepts leading
// spaces and a sign.
std::int64_t parseInteger(const std::string& text, const std::string& what, std::int64_t min,
                          std::int64_t max)
{
    if (text.empty())
        throw OptionError(what + ": a number is missing");
    // Cleared first because strtoll only sets errno on failure; a stale value would otherwise
    // refuse good input.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != '\0')
        throw OptionError(what + ": '" + text + "' is not a whole number");
    if (value < min || value > max)
        throw OptionError(what + ": " + text + " is outside " + std::to_string(min) + " to " +
                          std::to_string(max));
    return value;
}

// Like parseInteger for decimals, with no range; isfinite also refuses "inf" and "nan", which
// strtod would accept.
double parseDecimal(const std::string& text, const std::string& what)
{
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || errno != 0 || end == text.c_str() || *end != '\0' || !std::isfinite(value))
        throw OptionError(what + ": '" + text + "' is not a number");
    return value;
}

// "30000/1001", "4/3", "2.21/1", "25.000000" or "1.7778" as a ratio.
Ratio parseRatio(const std::string& text, const std::string& what)
{
    // Only the first '/' splits; "1/2/3" hands "2/3" to parseDecimal, which refuses the trailing
    // "/3".
    const auto slash = text.find('/');
    double num = 0;
    double den = 1;
    if (slash == std::string::npos) {
        num = parseDecimal(text, what);
    } else {
        num = parseDecimal(text.substr(0, slash), what);
        den = parseDecimal(text.substr(slash + 1), what);
    }
    // Zero, negative values and quotients beyond a million to one in either direction are refused.
    if (!(num > 0) || !(den > 0) || num / den > 1e6 || num / den < 1e-6)
        throw OptionError(what + ": '" + text + "' is not a positive ratio");
    Ratio ratio;
    // Whole numbers below INT_MAX are kept as written: "30000/1001" stays 30000/1001, and
    // "25.000000" is whole, so it becomes 25/1.
    if (num == std::floor(num) && den == std::floor(den) && num < INT_MAX && den < INT_MAX) {
        ratio.num = static_cast<int>(num);
        ratio.den = static_cast<int>(den);
    } else {
        // Decimals: keep six decimal places, exactly as written.
        const double value = num / den;
        // Otherwise the quotient rounded to millionths: "2.21/1" gives 2210000/1000000, reduced
        // below to 221/100; "1.7778" gives 1777800/1000000, reduced to 8889/5000.
        ratio.num = static_cast<int>(std::llround(value * 1000000.0));
        ratio.den = 1000000;
    }
    // Reduce.
    int a = ratio.num;
    int b = ratio.den;
    // Euclid's algorithm; a ends as the greatest common divisor, e.g. 8/6 gives 2 and becomes 4/3,
    // while 30000/1001 gives 1 and is left as is.
    while (b != 0) {
        const int t = a % b;
        a = b;
        b = t;
    }
    if (a > 1) {
        ratio.num /= a;
        ratio.den /= a;
    }
    return ratio;
}

// A bare key means on; key=0 or key=1 sets it explicitly, and any other value is refused.
bool parseFlag(const KeyValue& item, const std::string& what)
{
    if (!item.hasValue)
        return true;
    return parseInteger(item.value, what + " " + item.key, 0, 1) != 0;
}

// Bitrates of the classic encoder: kbit/s up to 16000, bits/s above.
std::int64_t parseBitrate(const KeyValue& item, const std::string& what)
{
    // Values up to 16000 are kbit/s: 800 gives 800000 and 16000 gives 16000000, while 16001 is
    // already bits/s and stays 16001.
    const std::int64_t value = parseInteger(item.value, what + " " + item.key, 1, 100000000);
    return value > 16000 ? value : value * 1000;
}

// Exactly four characters, packed with the first character in the lowest byte and the fourth in
// the highest.
std::uint32_t parseFourcc(const std::string& text)
{
    if (text.size() != 4)
        throw OptionError("-ffourcc: '" + text + "' is not four characters");
    return static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[3])) << 24;
}

// -endpos [[hh:]mm:]ss[.ms]
double parseTime(const std::string& text)
{
    // At most three colon parts, folded in base 60: "1:02:03.5" is (1 x 60 + 2) x 60 + 3.5 =
    // 3723.5 seconds, "90" alone is 90; an empty part is refused by parseDecimal.
    const std::vector<std::string> parts = split(text, ":");
    if (parts.size() > 3)
        throw OptionError("-endpos: '" + text + "' is not [[hh:]mm:]ss[.ms]");
    double seconds = 0;
    for (const std::string& part : parts) {
        const double value = parseDecimal(part, "-endpos");
        if (value < 0)
            throw OptionError("-endpos: '" + text + "' is negative");
        seconds = seconds * 60 + value;
    }
    return seconds;
}

// -lavcopts values held until resolve: the video fields apply only with -ovc lavc, the audio
// fields only with -oac lavc; a bitrate left at 0 means the default.
struct LavcSettings {
    std::string vcodec;
    std::string acodec;
    std::int64_t vbitrate = 0;
    std::int64_t abitrate = 0;
};

// -xvidencopts values held until resolve; the optional fields stay empty unless given, so resolve
// overrides only what was set.
struct XvidSettings {
    std::int64_t bitrate = 0;
    std::optional<int> fixedQuant;
    std::optional<int> maxKeyInterval;
};

// -lameopts br in bits/s; 0 means resolve uses 128000.
struct LameSettings {
    std::int64_t bitrate = 0;
};

// The encoders of today's formats: the -ovc name, its clause, the FFmpeg
// encoder, the sub-keys it takes and the defaults (a constant quality and a
// speed a person would pick without thinking, about the well-known "fast
// 1080p" presets).
struct CodecKey {
    const char* key;            // the sub-key of the clause
    const char* option;         // the FFmpeg option it sets
    // Numeric range of the value; not consulted when names is non-empty, as for preset with 0 and
    // 0.
    int min = 0;
    int max = 0;
    std::vector<std::string> names;  // allowed words instead of a number
};

struct ModernVideoCodec {
    const char* ovc;
    const char* clause;
    const char* encoder;
    std::vector<CodecKey> keys;
    // FFmpeg option/value pairs that resolve adds only for options the clause did not set.
    std::vector<std::pair<std::string, std::string>> defaults;
};

// Words accepted by the preset key of the x264 and x265 clauses.
const std::vector<std::string> x26xPresets = {"ultrafast", "superfast", "veryfast", "faster", "fast",
                                              "medium",    "slow",      "slower",   "veryslow", "placebo"};

const std::vector<ModernVideoCodec>& modernVideoCodecs()
{
    // Built once on first call; the pointers returned by findModernVideoCodec and the entries
    // captured by the clause handlers in parse stay valid for the rest of the program.
    static const std::vector<ModernVideoCodec> codecs = {
        {"x264", "-x264opts", "libx264",
         {{"crf", "crf", 0, 51, {}}, {"preset", "preset", 0, 0, x26xPresets}, {"keyint", "g", 1, 1000, {}}},
         {{"crf", "22"}, {"preset", "fast"}, {"profile", "high"}}},
        {"x265", "-x265opts", "libx265",
         {{"crf", "crf", 0, 51, {}}, {"preset", "preset", 0, 0, x26xPresets}, {"keyint", "g", 1, 1000, {}}},
         {{"crf", "24"}, {"preset", "fast"}, {"x265-params", "log-level=error"}}},
        {"vpx", "-vpxopts", "libvpx-vp9",
         {{"crf", "crf", 0, 63, {}}, {"speed", "cpu-used", 0, 8, {}}, {"keyint", "g", 1, 1000, {}}},
         // Constant quality needs a bitrate of 0; rows in parallel is how
         // VP9 uses more than one core.
         {{"crf", "32"}, {"cpu-used", "4"}, {"b", "0"}, {"deadline", "good"}, {"row-mt", "1"}}},
        {"svtav1", "-svtav1opts", "libsvtav1",
         {{"crf", "crf", 1, 63, {}}, {"preset", "preset", 0, 13, {}}, {"keyint", "g", 1, 1000, {}}},
         {{"crf", "35"}, {"preset", "8"}}},
    };
    return codecs;
}

// Linear lookup by -ovc name; nullptr for lavc, xvid or an unknown name.
const ModernVideoCodec* findModernVideoCodec(const std::string& ovc)
{
    for (const ModernVideoCodec& codec : modernVideoCodecs())
        if (ovc == codec.ovc)
            return &codec;
    return nullptr;
}

struct ModernAudioCodec {
    const char* oac;
    const char* clause;
    const char* encoder;
    // Range and default in kbit/s; modernAudioOpts and resolve multiply by 1000 to get bits/s.
    int minKbit;
    int maxKbit;
    int defaultKbit;
};

const std::vector<ModernAudioCodec>& modernAudioCodecs()
{
    static const std::vector<ModernAudioCodec> codecs = {
        {"aac", "-aacopts", "aac", 16, 512, 160},
        {"opus", "-opusopts", "libopus", 6, 510, 128},
    };
    return codecs;
}

const ModernAudioCodec* findModernAudioCodec(const std::string& oac)
{
    for (const ModernAudioCodec& codec : modernAudioCodecs())
        if (oac == codec.oac)
            return &codec;
    return nullptr;
}

// Holds the state of one parse; options receives settings that need no combining, while the other
// fields keep raw choices that only resolve turns into options.
class Parser {
public:
    EncoderOptions options;
    LavcSettings lavc;
    XvidSettings xvid;
    LameSettings lame;
    std::string of;            // -of
    std::string lavfFormat;    // -lavfopts format=
    std::string mpegFormat;    // -mpegopts format=
    std::string ovc;
    std::string oac;
    bool xvidAutoAspect = false;
    std::optional<Ratio> xvidAspect;
    // Sub-keys of the modern codecs' clauses, by clause name, in FFmpeg terms.
    std::map<std::string, std::map<std::string, std::string>> modernVideo;
    // The br given per audio clause, already in bits/s; a clause absent here gets the codec's
    // default in resolve.
    std::map<std::string, std::int64_t> modernAudioBitrate;

    // Each key is checked against the codec's table; numeric values are stored as their parsed
    // number written back out ("022" becomes "22"), word values as given. A key given twice keeps
    // the last value, and threads is range-checked then dropped.
    void modernVideoOpts(const ModernVideoCodec& codec, const std::string& text)
    {
        const std::string what = codec.clause;
        std::map<std::string, std::string>& set = modernVideo[codec.clause];
        for (const KeyValue& item : subOptions(text)) {
            if (item.key == "threads") {
                if (!item.hasValue)
                    throw OptionError(what + ": threads needs a value (threads=...)");
                parseInteger(item.value, what + " threads", 1, 64);  // every core is used anyway
                continue;
            }
            const CodecKey* key = nullptr;
            // The keys of each table are distinct, so at most one entry matches.
            for (const CodecKey& k : codec.keys)
                if (item.key == k.key)
                    key = &k;
            if (!key)
                throw OptionError(what + ": unknown key '" + item.key + "' (see lumoenc --help)");
            if (!item.hasValue)
                throw OptionError(what + ": " + item.key + " needs a value (" + item.key + "=...)");
            if (key->names.empty()) {
                set[key->option] = std::to_string(parseInteger(item.value, what + " " + item.key, key->min, key->max));
            } else {
                bool known = false;
                std::string list;
                for (const std::string& name : key->names) {
                    known = known || name == item.value;
                    list += (list.empty() ? "" : ", ") + name;
                }
                if (!known)
                    throw OptionError(what + ": unknown " + item.key + " '" + item.value + "' (" + list + ")");
                set[key->option] = item.value;
            }
        }
    }

    // Only br is known: kbit/s within the codec's range, stored in bits/s, e.g. -opusopts br=96
    // gives 96000.
    void modernAudioOpts(const ModernAudioCodec& codec, const std::string& text)
    {
        const std::string what = codec.clause;
        for (const KeyValue& item : subOptions(text)) {
            if (item.key != "br")
                throw OptionError(what + ": unknown key '" + item.key + "' (see lumoenc --help)");
            if (!item.hasValue)
                throw OptionError(what + ": br needs a value (br=<kbit/s>)");
            modernAudioBitrate[codec.clause] =
                parseInteger(item.value, what + " br", codec.minKbit, codec.maxKbit) * 1000;
        }
    }

    // -fitopts size=<MB>: the most the output may hold, 1 MB = 1,000,000 bytes.
    void fitopts(const std::string& text)
    {
        const std::string what = "-fitopts";
        for (const KeyValue& item : subOptions(text)) {
            if (item.key != "size")
                throw OptionError(what + ": unknown key '" + item.key + "' (see lumoenc --help)");
            if (!item.hasValue)
                throw OptionError(what + ": size needs a value (size=<MB>)");
            const double mb = parseDecimal(item.value, what + " size");
            if (!(mb >= 0.01 && mb <= 1000000))
                throw OptionError(what + ": size '" + item.value + "' is not between 0.01 and 1000000 MB");
            // Megabytes to bytes, truncated: size=700 gives 700000000 and size=0.01 gives 10000.
            options.fitBytes = static_cast<std::int64_t>(mb * 1000000.0);
        }
        // Checked after the loop, so a clause whose items stored no size is refused while fitBytes
        // is still 0.
        if (options.fitBytes == 0)
            throw OptionError(what + ": size=<MB> is missing");
    }

    // Keys take effect in order, each either requiring a value through need() or, for vhq,
    // autoaspect and trell, acting as a flag; any unknown key refuses the whole parse.
    void lavcopts(const std::string& text)
    {
        const std::string what = "-lavcopts";
        for (const KeyValue& item : subOptions(text)) {
            const std::string& k = item.key;
            auto need = [&]() {
                if (!item.hasValue)
                    throw OptionError(what + ": " + k + " needs a value (" + k + "=...)");
            };
            if (k == "vcodec") {
                need();
                // Accepted spellings mapped to FFmpeg encoder names; msmpeg4v3 is another name for
                // msmpeg4.
                static const std::map<std::string, std::string> names = {
                    {"mpeg4", "mpeg4"},         {"mpeg1video", "mpeg1video"},
                    {"mpeg2video", "mpeg2video"}, {"msmpeg4", "msmpeg4"},
                    {"msmpeg4v3", "msmpeg4"},   {"msmpeg4v2", "msmpeg4v2"},
                    {"wmv1", "wmv1"},           {"wmv2", "wmv2"}};
                const auto found = names.find(item.value);
                if (found == names.end())
                    throw OptionError(what + ": unknown video codec '" + item.value +
                                      "' (mpeg4, mpeg1video, mpeg2video, msmpeg4, msmpeg4v2, "
                                      "wmv1, wmv2)");
                lavc.vcodec = found->second;
            } else if (k == "acodec") {
                need();
                // Both mp3 and libmp3lame select libmp3lame.
                static const std::map<std::string, std::string> names = {
                    {"mp2", "mp2"},     {"ac3", "ac3"},           {"wmav1", "wmav1"},
                    {"wmav2", "wmav2"}, {"mp3", "libmp3lame"},    {"libmp3lame", "libmp3lame"}};
                const auto found = names.find(item.value);
                if (found == names.end())
                    throw OptionError(what + ": unknown audio codec '" + item.value +
                                      "' (mp2, ac3, wmav1, wmav2, mp3)");
                lavc.acodec = found->second;
            } else if (k == "vbitrate") {
                need();
                lavc.vbitrate = parseBitrate(item, what);
            } else if (k == "abitrate") {
                need();
                lavc.abitrate = parseBitrate(item, what);
            } else if (k == "vhq") {
                // vhq and mbd write the same field, so whichever comes later on the line wins.
                options.video.mbDecision = parseFlag(item, what) ? 2 : 0;
            } else if (k == "mbd") {
                need();
                options.video.mbDecision = static_cast<int>(parseInteger(item.value, what + " mbd", 0, 2));
            } else if (k == "vqmin") {
                need();
                options.video.qmin = static_cast<int>(parseInteger(item.value, what + " vqmin", 1, 31));
            } else if (k == "vqmax") {
                need();
                options.video.qmax = static_cast<int>(parseInteger(item.value, what + " vqmax", 1, 31));
            } else if (k == "vqscale") {
                need();
                options.video.qscale = static_cast<int>(parseInteger(item.value, what + " vqscale", 1, 31));
            } else if (k == "keyint") {
                need();
                options.video.keyint = static_cast<int>(parseInteger(item.value, what + " keyint", 0, 1000));
                // keyint=0 is stored as 1.
                if (options.video.keyint == 0)
                    options.video.keyint = 1;
            } else if (k == "vrc_buf_size") {
                need();
                // kbit to bits: vrc_buf_size=1835 gives 1835000.
                options.video.bufferSize = parseInteger(item.value, what + " vrc_buf_size", 1, 100000) * 1000;
            } else if (k == "vrc_minrate") {
                need();
                options.video.minRate = parseBitrate(item, what);
            } else if (k == "vrc_maxrate") {
                need();
                options.video.maxRate = parseBitrate(item, what);
            } else if (k == "aspect") {
                need();
                aspect(item.value, what, options.video.aspect, options.video.squarePixels);
            } else if (k == "autoaspect") {
                options.video.autoAspect = parseFlag(item, what);
            } else if (k == "vmax_b_frames") {
                need();
                options.video.maxBFrames = static_cast<int>(parseInteger(item.value, what + " vmax_b_frames", 0, 4));
            } else if (k == "trell") {
                options.video.trellis = parseFlag(item, what);
            } else if (k == "threads") {
                need();
                // The value is range-checked and then discarded.
                parseInteger(item.value, what + " threads", 1, 16);  // both cores are used anyway
            } else {
                throw OptionError(what + ": unknown key '" + k + "' (see lumoenc --help)");
            }
        }
    }

    // Shared by -lavcopts and -xvidencopts; the ratio is already reduced, so square is true only
    // for 1/1, which "2/2" also becomes.
    static void aspect(const std::string& value, const std::string& what, std::optional<Ratio>& target,
                       bool& square)
    {
        const Ratio ratio = parseRatio(value, what + " aspect");
        square = ratio.num == ratio.den;
        target = ratio;
    }

    void xvidencopts(const std::string& text)
    {
        const std::string what = "-xvidencopts";
        for (const KeyValue& item : subOptions(text)) {
            const std::string& k = item.key;
            // Every key except autoaspect needs a value, checked before dispatch, so an unknown
            // bare key is reported as needing a value.
            if (k != "autoaspect" && !item.hasValue)
                throw OptionError(what + ": " + k + " needs a value (" + k + "=...)");
            if (k == "bitrate") {
                xvid.bitrate = parseBitrate(item, what);
            } else if (k == "fixed_quant") {
                xvid.fixedQuant = static_cast<int>(parseInteger(item.value, what + " fixed_quant", 1, 31));
            } else if (k == "max_key_interval") {
                xvid.maxKeyInterval = static_cast<int>(parseInteger(item.value, what + " max_key_interval", 1, 1000));
            } else if (k == "autoaspect") {
                xvidAutoAspect = parseFlag(item, what);
            } else if (k == "aspect") {
                bool square = false;
                // Only xvidAspect is kept here; resolve recomputes squarePixels from it.
                aspect(item.value, what, xvidAspect, square);
            } else if (k == "max_bframes") {
                options.video.maxBFrames = static_cast<int>(parseInteger(item.value, what + " max_bframes", 0, 4));
            } else if (k == "threads") {
                parseInteger(item.value, what + " threads", 1, 16);
            } else {
                throw OptionError(what + ": unknown key '" + k + "' (see lumoenc --help)");
            }
        }
    }

    // cbr and abr are bare words setting lameVbr to 0 and 3; they are matched before the value
    // check, so cbr=1 acts like cbr, and against vbr= the later item wins.
    void lameopts(const std::string& text)
    {
        const std::string what = "-lameopts";
        for (const KeyValue& item : subOptions(text)) {
            const std::string& k = item.key;
            if (k == "cbr") {
                options.audio.lameVbr = 0;
            } else if (k == "abr") {
                options.audio.lameVbr = 3;
            } else if (!item.hasValue) {
                // A bare known key is reported as needing a value, any other bare key as unknown.
                throw OptionError(what + ": " + (k == "vbr" || k == "br" || k == "mode" || k == "q" ||
                                                         k == "aq"
                                                     ? k + " needs a value (" + k + "=...)"
                                                     : "unknown key '" + k + "' (see lumoenc --help)"));
            } else if (k == "vbr") {
                options.audio.lameVbr = static_cast<int>(parseInteger(item.value, what + " vbr", 0, 4));
            } else if (k == "br") {
                lame.bitrate = parseInteger(item.value, what + " br", 8, 320) * 1000;
            } else if (k == "mode") {
                options.audio.lameMode = static_cast<int>(parseInteger(item.value, what + " mode", 0, 3));
            } else if (k == "q") {
                options.audio.lameQuality = static_cast<int>(parseInteger(item.value, what + " q", 0, 9));
            } else if (k == "aq") {
                // Range-checked, not stored.
                parseInteger(item.value, what + " aq", 0, 9);  // the encoder's algorithm quality: LAME's default
            } else {
                throw OptionError(what + ": unknown key '" + k + "' (see lumoenc --help)");
            }
        }
    }

    void lavfopts(const std::string& text)
    {
        const std::string what = "-lavfopts";
        for (const KeyValue& item : subOptions(text)) {
            if (item.key == "format") {
                if (!item.hasValue)
                    throw OptionError(what + ": format needs a value (format=avi|mpg|asf|wmv|mp4|webm|mkv)");
                // Stored raw; resolve checks it against its container table and requires -of lavf
                // for it.
                lavfFormat = item.value;
            } else if (item.key == "i_certify_that_my_video_stream_does_not_use_b_frames") {
                // The video carries no B-frames unless vmax_b_frames asks for them.
            } else if (item.key == "muxrate") {
                if (!item.hasValue)
                    throw OptionError(what + ": muxrate needs a value");
                // Bits/s here, while -mpegopts takes kbit/s into the same field; the later clause
                // wins.
                options.muxRate = parseInteger(item.value, what + " muxrate", 1, 1000000000);
            } else {
                throw OptionError(what + ": unknown key '" + item.key + "' (see lumoenc --help)");
            }
        }
    }

    void mpegopts(const std::string& text)
    {
        const std::string what = "-mpegopts";
        for (const KeyValue& item : subOptions(text)) {
            if (item.key == "format") {
                if (!item.hasValue)
                    throw OptionError(what + ": format needs a value (format=xvcd|xsvcd|dvd|mpeg1|mpeg2)");
                mpegFormat = item.value;
            } else if (item.key == "muxrate") {
                if (!item.hasValue)
                    throw OptionError(what + ": muxrate needs a value in kbit/s");
                // kbit/s to bits/s: muxrate=2500 gives 2500000.
                options.muxRate = parseInteger(item.value, what + " muxrate", 1, 1000000) * 1000;
            } else if (item.key == "tsaf") {
                // Timestamps on every frame: the muxer writes them anyway.
            } else {
                throw OptionError(what + ": unknown key '" + item.key + "' (see lumoenc --help)");
            }
        }
    }

    // Tokens are split on both ',' and ':', so the softclip flag after volume arrives as a token
    // of its own; afterVolume marks that the previous token was volume. For
    // "volume=5db:1,channels=2" the gain is 5, softClip is on and channels is 2; a bare 0 or 1
    // anywhere else is an unknown filter.
    void audioFilters(const std::string& text)
    {
        const std::string what = "-af";
        AudioFilterOptions& af = options.audioFilter;
        bool afterVolume = false;
        for (const std::string& token : split(text, ",:")) {
            if (token.empty())
                continue;
            const auto eq = token.find('=');
            const std::string name = token.substr(0, eq);
            const std::string value = eq == std::string::npos ? "" : token.substr(eq + 1);
            if (name == "volume") {
                std::string gain = value;
                // A two-letter unit db, dB or DB is cut only when something stays before it:
                // "-3dB" gives "-3", while "db" alone reaches parseDecimal and is refused.
                if (gain.size() > 2) {
                    const std::string unit = gain.substr(gain.size() - 2);
                    if (unit == "db" || unit == "dB" || unit == "DB")
                        gain.resize(gain.size() - 2);
                }
                af.gainDb = parseDecimal(gain, what + " volume");
                if (af.gainDb < -200 || af.gainDb > 60)
                    throw OptionError(what + ": volume " + value + " is outside -200db to +60db");
                afterVolume = true;
                continue;
            }
            if (eq == std::string::npos && afterVolume && (token == "0" || token == "1")) {
                af.softClip = token == "1";
                afterVolume = false;
                continue;
            }
            afterVolume = false;
            // A filter name with no '=' has an empty value, which parseInteger refuses as a
            // missing number.
            if (name == "channels") {
                af.channels = static_cast<int>(parseInteger(value, what + " channels", 1, 6));
            } else if (name == "lavcresample" || name == "resample") {
                af.resampleRate = static_cast<int>(parseInteger(value, what + " " + name, 8000, 192000));
            } else {
                throw OptionError(what + ": unknown audio filter '" + token +
                                  "' (volume=<gain>db:<softclip>, channels=N, lavcresample=R)");
            }
        }
    }

    // Filters become steps in written order, parameters split on ':'; an unknown name refuses the
    // whole list.
    void videoFilters(const std::string& text)
    {
        const std::string what = "-vf";
        for (const std::string& filter : split(text, ",")) {
            if (filter.empty())
                continue;
            const auto eq = filter.find('=');
            const std::string name = filter.substr(0, eq);
            const std::vector<std::string> params =
                eq == std::string::npos ? std::vector<std::string>{} : split(filter.substr(eq + 1), ":");
            VideoFilterStep step;
            if (name == "scale") {
                step.kind = VideoFilterStep::Kind::Scale;
                if (params.size() > 2)
                    throw OptionError(what + ": scale takes scale=W:H");
                // Missing sides are 0, so a bare "scale" gives 0:0; "scale=640:-3" gives width 640
                // and height -3.
                step.width = params.size() > 0 ? static_cast<int>(parseInteger(params[0], what + " scale", -3, 100000)) : 0;
                step.height = params.size() > 1 ? static_cast<int>(parseInteger(params[1], what + " scale", -3, 100000)) : 0;
                if (step.width == -3 && step.height == -3)
                    throw OptionError(what + ": scale=-3:-3 leaves both sides open");
            } else if (name == "expand") {
                step.kind = VideoFilterStep::Kind::Expand;
                // Two to four parameters; X and Y keep VideoFilterStep's defaults when not given.
                if (params.size() < 2 || params.size() > 4)
                    throw OptionError(what + ": expand takes expand=W:H[:X:Y]");
                step.width = static_cast<int>(parseInteger(params[0], what + " expand", 1, 100000));
                step.height = static_cast<int>(parseInteger(params[1], what + " expand", 1, 100000));
                if (params.size() > 2)
                    step.x = static_cast<int>(parseInteger(params[2], what + " expand", -1, 100000));
                if (params.size() > 3)
                    step.y = static_cast<int>(parseInteger(params[3], what + " expand", -1, 100000));
            } else if (name == "harddup") {
                if (!params.empty())
                    throw OptionError(what + ": harddup takes no parameters");
                step.kind = VideoFilterStep::Kind::HardDup;
            } else {
                throw OptionError(what + ": unknown video filter '" + name + "' (scale, expand, harddup)");
            }
            options.videoFilters.push_back(step);
        }
    }

    // Runs once, after every argument is read: video codec, audio codec, container, then the
    // frame-rate timing.
    void resolve()
    {
        EncoderOptions& o = options;
        // Video codec.
        if (!ovc.empty()) {
            o.hasVideoCodec = true;
            if (const ModernVideoCodec* codec = findModernVideoCodec(ovc)) {
                o.video.encoder = codec->encoder;
                o.video.encoderDefaults = true;
                // A copy, so emplace adds a default only where the clause set nothing: -x264opts
                // crf=18 keeps crf 18 and gains preset fast and profile high.
                std::map<std::string, std::string> set = modernVideo[codec->clause];
                for (const auto& [option, value] : codec->defaults)
                    set.emplace(option, value);
                o.video.codecOptions.assign(set.begin(), set.end());
            } else if (ovc == "lavc") {
                o.video.encoder = lavc.vcodec;
                // 800000 bits/s unless vbitrate was given.
                o.video.bitrate = lavc.vbitrate ? lavc.vbitrate : 800000;
            } else {  // xvid
                // -ovc was checked when read, so the only name left here is xvid.
                o.video.encoder = "libxvid";
                o.video.bitrate = xvid.bitrate ? xvid.bitrate : 687000;
                if (xvid.fixedQuant)
                    o.video.qscale = xvid.fixedQuant;
                if (xvid.maxKeyInterval)
                    o.video.keyint = *xvid.maxKeyInterval;
                o.video.autoAspect = xvidAutoAspect;
                if (xvidAspect) {
                    o.video.aspect = xvidAspect;
                    o.video.squarePixels = xvidAspect->num == xvidAspect->den;
                }
                // A fourcc still 0, i.e. not set by -ffourcc, becomes XVID.
                if (o.video.fourcc == 0)
                    o.video.fourcc = parseFourcc("XVID");
            }
        }
        // Audio codec.
        if (!oac.empty()) {
            o.hasAudioCodec = true;
            if (const ModernAudioCodec* codec = findModernAudioCodec(oac)) {
                o.audio.encoder = codec->encoder;
                const auto given = modernAudioBitrate.find(codec->clause);
                // The clause's br if given, else the default, e.g. aac with no -aacopts gives
                // 160000.
                o.audio.bitrate = given != modernAudioBitrate.end() ? given->second : codec->defaultKbit * 1000;
            } else if (oac == "mp3lame") {
                o.audio.encoder = "libmp3lame";
                o.audio.bitrate = lame.bitrate ? lame.bitrate : 128000;
            } else {
                // -oac was checked when read, so this is lavc.
                o.audio.encoder = lavc.acodec;
                o.audio.bitrate = lavc.abitrate ? lavc.abitrate : 224000;
            }
        }
        // Container.
        if (of == "mpeg") {
            // -mpegopts format word to muxer and disc kind; an empty word, with no format given,
            // means plain mpeg.
            static const std::map<std::string, std::pair<std::string, DiscFormat>> formats = {
                {"", {"mpeg", DiscFormat::None}},      {"mpeg1", {"mpeg", DiscFormat::None}},
                {"mpeg2", {"vob", DiscFormat::None}},  {"xvcd", {"vcd", DiscFormat::Vcd}},
                {"vcd", {"vcd", DiscFormat::Vcd}},     {"xsvcd", {"svcd", DiscFormat::Svcd}},
                {"svcd", {"svcd", DiscFormat::Svcd}},  {"dvd", {"dvd", DiscFormat::Dvd}}};
            const auto found = formats.find(mpegFormat);
            if (found == formats.end())
                throw OptionError("-mpegopts: unknown format '" + mpegFormat +
                                  "' (mpeg1, mpeg2, xvcd, xsvcd, dvd)");
            o.muxer = found->second.first;
            o.disc = found->second.second;
        } else if (!mpegFormat.empty()) {
            throw OptionError("-mpegopts needs -of mpeg");
        }
        // Also taken when no -of was given but there is an output name, so the extension picks the
        // container: "clip.MP4" lowercases to mp4; a name with no dot gives avi. -of avi forces
        // avi over any -lavfopts format.
        if (of == "lavf" || of == "avi" || (of.empty() && !o.output.empty())) {
            std::string format = lavfFormat;
            if (of == "avi")
                format = "avi";
            if (format.empty()) {
                const auto dot = o.output.rfind('.');
                format = dot == std::string::npos ? "avi" : o.output.substr(dot + 1);
                for (char& c : format)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            static const std::map<std::string, std::pair<std::string, DiscFormat>> formats = {
                {"avi", {"avi", DiscFormat::None}},   {"mpg", {"mpeg", DiscFormat::None}},
                {"mpeg", {"mpeg", DiscFormat::None}}, {"asf", {"asf", DiscFormat::None}},
                {"wmv", {"asf", DiscFormat::None}},   {"vob", {"dvd", DiscFormat::Dvd}},
                {"dvd", {"dvd", DiscFormat::Dvd}},    {"vcd", {"vcd", DiscFormat::Vcd}},
                {"dat", {"vcd", DiscFormat::Vcd}},    {"svcd", {"svcd", DiscFormat::Svcd}},
                {"mp4", {"mp4", DiscFormat::None}},   {"m4v", {"mp4", DiscFormat::None}},
                {"webm", {"webm", DiscFormat::None}}, {"mkv", {"matroska", DiscFormat::None}}};
            const auto found = formats.find(format);
            if (found == formats.end()) {
                // With neither -of nor -lavfopts the unknown word came from the output's
                // extension, so the message asks for a format instead.
                if (of.empty() && lavfFormat.empty())
                    throw OptionError("no output format: give -of lavf -lavfopts format=avi|mpg|asf|wmv|mp4|webm|mkv or -of mpeg");
                throw OptionError("-lavfopts: unknown format '" + format + "' (avi, mpg, asf, wmv, mp4, webm, mkv)");
            }
            o.muxer = found->second.first;
            o.disc = found->second.second;
        } else if (!lavfFormat.empty()) {
            throw OptionError("-lavfopts needs -of lavf");
        }
        // A rate of 1000 or more, from 999.9995 up so that 1000 written as a decimal still counts,
        // sets keepSourceTiming.
        if (o.outputFps && o.outputFps->value() >= 999.9995) {
            o.keepSourceTiming = true;
        }
    }
};

}  // namespace

// Any of the three spellings anywhere in the list, even where it would be an option's value.
bool ArgumentParser::wantsHelp(const std::vector<std::string>& args)
{
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-help" || arg == "-h")
            return true;
    }
    return false;
}

EncoderOptions ArgumentParser::parse(const std::vector<std::string>& args)
{
    Parser p;
    std::vector<std::string> positional;
    // Every option takes exactly the one argument after it; the handlers check encoder and
    // container names at once but leave combining them to resolve.
    std::map<std::string, std::function<void(const std::string&)>> handlers = {
        {"-o", [&](const std::string& v) { p.options.output = v; }},
        {"-oac",
         [&](const std::string& v) {
             if (v != "mp3lame" && v != "lavc" && !findModernAudioCodec(v))
                 throw OptionError("-oac: unknown audio encoder '" + v + "' (mp3lame, lavc, aac, opus)");
             p.oac = v;
         }},
        {"-ovc",
         [&](const std::string& v) {
             if (v != "lavc" && v != "xvid" && !findModernVideoCodec(v))
                 throw OptionError("-ovc: unknown video encoder '" + v + "' (lavc, xvid, x264, x265, vpx, svtav1)");
             p.ovc = v;
         }},
        {"-lavcopts", [&](const std::string& v) { p.lavcopts(v); }},
        {"-lameopts", [&](const std::string& v) { p.lameopts(v); }},
        {"-xvidencopts", [&](const std::string& v) { p.xvidencopts(v); }},
        {"-ffourcc", [&](const std::string& v) { p.options.video.fourcc = parseFourcc(v); }},
        {"-of",
         [&](const std::string& v) {
             if (v != "lavf" && v != "mpeg" && v != "avi")
                 throw OptionError("-of: unknown output format '" + v + "' (lavf, mpeg, avi)");
             p.of = v;
         }},
        {"-lavfopts", [&](const std::string& v) { p.lavfopts(v); }},
        {"-mpegopts", [&](const std::string& v) { p.mpegopts(v); }},
        {"-af", [&](const std::string& v) { p.audioFilters(v); }},
        {"-srate",
         [&](const std::string& v) {
             p.options.sampleRate = static_cast<int>(parseInteger(v, "-srate", 8000, 192000));
         }},
        {"-sws",
         [&](const std::string& v) { p.options.swsType = static_cast<int>(parseInteger(v, "-sws", 0, 10)); }},
        {"-vf", [&](const std::string& v) { p.videoFilters(v); }},
        {"-ofps", [&](const std::string& v) { p.options.outputFps = parseRatio(v, "-ofps"); }},
        {"-endpos", [&](const std::string& v) { p.options.endPosition = parseTime(v); }},
        {"-fitopts", [&](const std::string& v) { p.fitopts(v); }},
    };
    // Clause handlers come from the codec tables and capture the static table entries by
    // reference.
    for (const ModernVideoCodec& codec : modernVideoCodecs())
        handlers[codec.clause] = [&p, &codec](const std::string& v) { p.modernVideoOpts(codec, v); };
    for (const ModernAudioCodec& codec : modernAudioCodecs())
        handlers[codec.clause] = [&p, &codec](const std::string& v) { p.modernAudioOpts(codec, v); };
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // "-5" and the like are plain arguments, so a negative window handle is not taken for an
        // option.
        const bool negativeNumber = arg.size() > 1 && arg[0] == '-' &&
                                    std::isdigit(static_cast<unsigned char>(arg[1]));
        // After "--", and for an empty argument, "-" or anything not starting with '-', the
        // argument is plain.
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-" || negativeNumber) {
            positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        const auto handler = handlers.find(arg);
        if (handler == handlers.end())
            throw OptionError("unknown option " + arg + " (see lumoenc --help)");
        if (i + 1 >= args.size())
            throw OptionError("option " + arg + " needs a value");
        // The value is consumed as is, even when it starts with '-', so "-o -clip.avi" works.
        handler->second(args[++i]);
    }

    // Exactly three plain arguments in the order they appear among the options: input, run mode,
    // window handle.
    if (positional.size() != 3) {
        if (positional.empty())
            throw OptionError("no input file (usage: lumoenc <input> -o <output> [options] <mode> <window>)");
        if (positional.size() == 1)
            throw OptionError("the run mode (1 probe, 0 convert) and the window handle must follow the options");
        throw OptionError("expected one input file, then the run mode and the window handle at the end; got " +
                          std::to_string(positional.size()) + " plain arguments");
    }
    p.options.input = positional[0];
    p.options.mode = parseInteger(positional[1], "run mode", 0, 1) == 1 ? EncoderRunMode::Probe : EncoderRunMode::Convert;
    // Both signed and unsigned 32-bit forms are accepted and wrapped to 32 bits: 4294967295 and -1
    // both become -1.
    const std::int64_t window = parseInteger(positional[2], "window handle", INT32_MIN, UINT32_MAX);
    p.options.window = static_cast<std::int32_t>(static_cast<std::uint32_t>(window));
    // Checked here because an empty argument is collected as a plain one.
    if (p.options.input.empty())
        throw OptionError("the input path is empty");
    // Last, so every option and clause is known before choices are combined.
    p.resolve();
    return p.options;
}

// The defaults and ranges in this text are written by hand, so a change to the codec tables or to
// resolve's defaults needs a matching change here.
std::string ArgumentParser::helpText()
{
    return R"(lumoenc: the encoder of Lumo Video Converter, built on the FFmpeg libraries.

Usage:
  lumoenc <input> -o <output> [options] <mode> <window>
  lumoenc --help

The last two arguments are always the run mode and the window handle:
  <mode>    1 probe: report the input's length (whole seconds), width, height
              and frame rate (frames per second x 10,000,000) to the window as
              message 0x720 (wParam 1, 2, 3, 4); writes no file.
            0 convert: write <output>, reporting the position in whole seconds
              (message 0x720, wParam 6) each time it advances. A reply of 1
              stops the run: the unfinished output is removed, exit status 0.
  <window>  the window handle as a signed 32-bit decimal number; 0 means no
            window (nothing is reported). A window that has gone away is not
            an error: the run goes on without reports.
The output is written to a temporary file beside <output> and renamed into
place only when complete. On failure the reason goes to standard error and the
exit status is non-zero.

Options (each takes one value; sub-options are separated by ':'):
  -o <file>          the output file.
  -ovc lavc|xvid|x264|x265|vpx|svtav1
                     video encoder: lavc (FFmpeg's encoders, see -lavcopts),
                     xvid (libxvidcore, see -xvidencopts), x264 (H.264, see
                     -x264opts), x265 (H.265, see -x265opts), vpx (VP9, see
                     -vpxopts) or svtav1 (AV1, see -svtav1opts).
  -oac mp3lame|lavc|aac|opus
                     audio encoder: mp3lame (LAME, see -lameopts), lavc
                     (FFmpeg's encoders, see acodec in -lavcopts), aac (see
                     -aacopts) or opus (libopus, see -opusopts).
  -lavcopts <k=v:...>
      vcodec=mpeg4|mpeg1video|mpeg2video|msmpeg4|msmpeg4v2|wmv1|wmv2
      vbitrate=<kbit/s>  video bitrate (values above 16000 are bits/s;
                         default 800).
      vqscale=<1-31>     constant quantiser instead of a bitrate.
      vqmin=<1-31>, vqmax=<1-31>  quantiser range (defaults 2 and 31).
      vhq                rate-distortion macroblock decision (same as mbd=2).
      mbd=<0-2>          macroblock decision mode.
      keyint=<frames>    maximum interval between keyframes (default 250).
      vrc_buf_size=<kbit>  rate-control (VBV) buffer size, 1 kbit = 1000 bits.
      vrc_minrate=<kbit/s>, vrc_maxrate=<kbit/s>  bitrate bounds.
      aspect=<a/b>       display aspect ratio (4/3, 16/9, 2.21/1); 1/1 means
                         square pixels (MPEG-2's aspect code 1).
      autoaspect         carry the source's display aspect through scaling and
                         expansion (the default of the filters); an explicit
                         aspect= wins.
      vmax_b_frames=<0-4>  B-frames (default 0).
      trell              trellis quantisation.
      threads=<n>        accepted; both cores are used anyway.
      acodec=mp2|ac3|wmav1|wmav2|mp3   audio codec of -oac lavc.
      abitrate=<kbit/s>  audio bitrate (default 224).
  -xvidencopts <k=v:...>
      bitrate=<kbit/s>   (above 16000: bits/s), fixed_quant=<1-31>,
      max_key_interval=<frames>, autoaspect, aspect=<a/b>, max_bframes=<0-4>,
      threads=<n> (accepted). The AVI tag is XVID unless -ffourcc says otherwise.
  -lameopts <k=v:...>
      vbr=<0-4>  0 constant bitrate, 3 average bitrate (ABR, with br=),
                 1, 2, 4 variable bitrate (with q=).
      br=<kbit/s>, q=<0-9>, cbr, abr, aq=<0-9> (accepted).
      mode=<0-3> 0 stereo, 1 joint stereo, 2 dual channel, 3 mono. An explicit
                 channels=N in -af wins over mode=3 (stereo stays stereo).
  -x264opts <k=v:...>  H.264, 8-bit 4:2:0, High profile (ultrafast writes
                     Constrained Baseline, which High decoders play), the
                     level from the size and rate:
      crf=<0-51>         constant quality, lower is better (default 22).
      preset=<name>      ultrafast, superfast, veryfast, faster, fast,
                         medium, slow, slower, veryslow, placebo (default fast).
      keyint=<frames>    maximum interval between keyframes (default 250).
      threads=<n>        accepted; every core is used.
  -x265opts <k=v:...>  H.265, 8-bit 4:2:0 (tagged hvc1 in MP4): crf=<0-51>
                     (default 24), preset=<name> (as -x264opts, default fast),
                     keyint=<frames>, threads=<n>.
  -vpxopts <k=v:...>   VP9, 8-bit 4:2:0, constant quality: crf=<0-63>
                     (default 32), speed=<0-8> (higher is faster, default 4),
                     keyint=<frames>, threads=<n>.
  -svtav1opts <k=v:...>  AV1 (SVT-AV1), 8-bit 4:2:0: crf=<1-63> (default 35),
                     preset=<0-13> (higher is faster, default 8),
                     keyint=<frames>, threads=<n>.
  -aacopts br=<16-512>   AAC bitrate in kbit/s (default 160).
  -opusopts br=<6-510>   Opus bitrate in kbit/s (default 128). Opus takes
                     48000, 24000, 16000, 12000 or 8000 Hz: another rate is
                     resampled to the next higher of these (44100 to 48000).
  -ffourcc <tag>     the four-character code of the video stream in AVI.
  -of lavf|mpeg|avi  container family: lavf (see -lavfopts), mpeg (see -mpegopts)
                     or avi.
  -lavfopts <k=v:...>
      format=avi|mpg|asf|wmv|mp4|webm|mkv   the container (mpg: MPEG-1
                     program stream; wmv and asf: Advanced Systems Format;
                     mp4 with the index at the front, so it plays while it
                     downloads; webm: VP9 or AV1 with Opus; mkv: Matroska).
      i_certify_that_my_video_stream_does_not_use_b_frames   accepted.
      muxrate=<bits/s>   program stream mux rate.
  -mpegopts <k=v:...>
      format=xvcd|xsvcd|dvd|mpeg1|mpeg2   xvcd: VCD program stream (2324-byte
                     packs), xsvcd: SVCD program stream (with the scan offset
                     information), dvd: DVD VOB (2048-byte packs, navigation
                     packs); the x forms allow bitrates and sizes outside the
                     disc standards. mpeg1: MPEG-1 system stream, mpeg2: VOB.
      muxrate=<kbit/s>, tsaf (accepted).
  -af <filters>      audio filters, separated by ',' or ':':
      volume=<gain>db[:<softclip 0|1>]  gain in decibels, -200 to +60.
      channels=<1-6>     output channel count (wins over the codec's mode).
      lavcresample=<hz>  resample to this rate.
  -srate <hz>        output sample rate (wins over lavcresample).
  -sws <0-10>        scaler: 0 fast bilinear, 1 bilinear, 2 bicubic (default),
                     3 experimental, 4 nearest, 5 area, 6 luma bicubic/chroma
                     bilinear, 7 gauss, 8 sinc, 9 lanczos, 10 spline.
  -vf <filters>      video filters, applied in order, separated by ',':
      scale=W:H          scale to W x H. -3 for one side derives it from the
                         other and the source's display aspect; 0 or -1 keeps
                         the side.
      expand=W:H[:X:Y]   pad to W x H with black, picture centred (or at X,Y).
      harddup            accepted: repeated frames are always encoded.
  -ofps <rate>       output frame rate as a fraction (30000/1001) or decimal
                     (25.000000): frames are dropped or repeated to reach it.
                     1000 (the millisecond clock of WMV and ASF) keeps the
                     source's frames and timing.
  -endpos <[[h:]m:]s>  stop the output at this length.
  -fitopts size=<MB>  the output is at most this size (1 MB = 1,000,000
                     bytes; decimals allowed). The video bitrate is planned
                     from the length, the audio bitrate and the container;
                     lavc's codecs, x264, x265 and vpx encode in two passes
                     (the analysis in a private folder below $TMPDIR, removed
                     in every outcome), xvid and svtav1 in one. A result over
                     the size is encoded again at a lower bitrate and never
                     takes the output's name; one well under it is encoded
                     again at a higher rate while it waits beside the output
                     (at most three more encodes, the best that fits kept).
                     A size that even the lowest sensible bitrate cannot
                     meet is refused before encoding, one below what the
                     analysis shows lavc's second pass can reach before that
                     pass (exit status 1). Replaces crf, vbitrate, vqscale and
                     bitrate=; not for the disc formats (xvcd, xsvcd, dvd).
  --                 ends the options: an input whose name starts with '-'
                     follows it.
  --help             this text.

Every core is used: threaded decoding and encoding, and the video is
filtered and encoded on a thread of its own.

For every format the picture comes out the right way up: a source with a
display rotation (phone recordings) is turned first, and a probe reports its
displayed width and height. Sources of any bit depth and chroma layout are
converted to what the output codec takes (8-bit 4:2:0 for today's formats);
their colour description is kept in MP4, WebM and MKV. Odd picture sizes are
cut to even ones. A source without audio gets a silent audio track in every
format, so every player finds the track it expects.

Exit status: 0 done, or stopped at the window's request; 1 the run failed (the
reason is the last line on standard error); 2 the options were refused (also
an output that is the input file, by any path or link); 128 + n ended by
signal n (SIGINT, SIGTERM, SIGHUP, at once whatever it waits on), the
temporary file removed. With a window, lumoenc also ends (SIGTERM) when the
process that started it ends. A window that does not answer a report within
two minutes is taken as gone (LUMOENC_REPLY_TIMEOUT_MS shortens the wait).
Temporary files of runs whose process is gone are removed from the output's
folder.
LUMOENC_LOGLEVEL=warning|info|verbose|debug shows the FFmpeg libraries' own
messages (default: errors only).
)";
}

}  // namespace lumoenc
