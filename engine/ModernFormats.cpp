/*
 * Holds fixed tables of quality levels, picture sizes and frame rates for today's formats and
 * hands them out as spans whose length comes from the array, so appending an item needs no other
 * change. modernQualities and modernSpeedOption both choose by output format and fall back to the
 * H.264 entries for any format they do not name.
 */
#include "engine/ModernFormats.h"

#include "engine/OutputFormat.h"

namespace {

// Level 4 ("Good") is about the well-known fast 1080p presets: x264 CRF 22
// with AAC at 160 kbps, and what looks alike with the other codecs.
constexpr ModernQuality H264Qualities[] = {
    {"1.Lowest (constant quality: CRF 30; audio bitrate: 96kbps)", 30, 96},
    {"2.Low    (constant quality: CRF 27; audio bitrate:128kbps)", 27, 128},
    {"3.Normal (constant quality: CRF 24; audio bitrate:128kbps)", 24, 128},
    {"4.Good   (constant quality: CRF 22; audio bitrate:160kbps)", 22, 160},
    {"5.High   (constant quality: CRF 20; audio bitrate:192kbps)", 20, 192},
    {"6.Best   (constant quality: CRF 18; audio bitrate:256kbps)", 18, 256},
};
// Each H.265 level asks for a CRF 2 above the H.264 level of the same index, with the same audio
// bitrate.
constexpr ModernQuality H265Qualities[] = {
    {"1.Lowest (constant quality: CRF 32; audio bitrate: 96kbps)", 32, 96},
    {"2.Low    (constant quality: CRF 29; audio bitrate:128kbps)", 29, 128},
    {"3.Normal (constant quality: CRF 26; audio bitrate:128kbps)", 26, 128},
    {"4.Good   (constant quality: CRF 24; audio bitrate:160kbps)", 24, 160},
    {"5.High   (constant quality: CRF 22; audio bitrate:192kbps)", 22, 192},
    {"6.Best   (constant quality: CRF 20; audio bitrate:256kbps)", 20, 256},
};
// The VP9 and AV1 levels pair with lower audio bitrates than the MP4 formats, from 64 to 192 kbps.
constexpr ModernQuality Vp9Qualities[] = {
    {"1.Lowest (constant quality: CRF 42; audio bitrate: 64kbps)", 42, 64},
    {"2.Low    (constant quality: CRF 38; audio bitrate: 96kbps)", 38, 96},
    {"3.Normal (constant quality: CRF 35; audio bitrate: 96kbps)", 35, 96},
    {"4.Good   (constant quality: CRF 32; audio bitrate:128kbps)", 32, 128},
    {"5.High   (constant quality: CRF 28; audio bitrate:160kbps)", 28, 160},
    {"6.Best   (constant quality: CRF 24; audio bitrate:192kbps)", 24, 192},
};
// The number that leads each text is the stored index plus one: index 3 here shows "4.Good", with
// CRF 35 and 128 kbps audio.
constexpr ModernQuality Av1Qualities[] = {
    {"1.Lowest (constant quality: CRF 45; audio bitrate: 64kbps)", 45, 64},
    {"2.Low    (constant quality: CRF 41; audio bitrate: 96kbps)", 41, 96},
    {"3.Normal (constant quality: CRF 38; audio bitrate: 96kbps)", 38, 96},
    {"4.Good   (constant quality: CRF 35; audio bitrate:128kbps)", 35, 128},
    {"5.High   (constant quality: CRF 30; audio bitrate:160kbps)", 30, 160},
    {"6.Best   (constant quality: CRF 26; audio bitrate:192kbps)", 26, 192},
};

// Index 0 keeps the source's size; the rest run from 240 to 2160 lines, smallest first.
constexpr ModernSize Sizes[] = {
    {"Original", 0, 0},          {"426 x 240", 426, 240},     {"640 x 360", 640, 360},
    {"854 x 480", 854, 480},     {"1280 x 720", 1280, 720},   {"1920 x 1080", 1920, 1080},
    {"2560 x 1440", 2560, 1440}, {"3840 x 2160", 3840, 2160},
};

// Index 0, with rate 0, keeps the source's rate; 23.976, 29.97 and 59.94 are stored as decimals,
// not as fractions.
constexpr ModernFrameRate FrameRates[] = {
    {"Original", 0},       {"23.976 fps", 23.976}, {"24.0 fps", 24},   {"25.0 fps", 25},  {"29.97 fps", 29.97},
    {"30.0 fps", 30},      {"50.0 fps", 50},       {"59.94 fps", 59.94}, {"60.0 fps", 60},
};

} // namespace

std::span<const ModernQuality> modernQualities(int outputFormat)
{
    switch (outputFormat) {
    case Mp4H265: return H265Qualities;
    case WebmVp9: return Vp9Qualities;
    case MkvAv1: return Av1Qualities;
    // Any other value, whether H.264 or one of the classic formats, gets the H.264 levels.
    default: return H264Qualities;
    }
}

const char* modernSpeedOption(int outputFormat)
{
    switch (outputFormat) {
    case WebmVp9: return "speed=4";
    case MkvAv1: return "preset=8";
    // Formats other than VP9 and AV1, H.264 and H.265 among them, take preset=fast.
    default: return "preset=fast";
    }
}

std::span<const ModernSize> modernSizes()
{
    return Sizes;
}

std::span<const ModernFrameRate> modernFrameRates()
{
    return FrameRates;
}
