// The choices of today's formats (MP4 H.264, MP4 H.265, WebM VP9, MKV AV1):
// quality levels, picture sizes and frame rates, each list once for the
// Output Settings dialog (the texts) and the encoder command line (the
// numbers). A choice is stored as its index, so items are only ever appended.
#pragma once

#include <cstdint>
#include <span>

struct ModernQuality {
    const char* text;
    int crf;           // the codec's constant-quality value
    int audioKbps;
};

struct ModernSize {
    const char* text;
    std::int32_t width;   // 0 x 0: the source's size
    std::int32_t height;
};

struct ModernFrameRate {
    const char* text;
    double rate;          // 0: the source's rate
};

// The quality list of one of today's formats; the stored level indexes it.
std::span<const ModernQuality> modernQualities(int outputFormat);
// The encoder's speed setting that goes with the quality lists ("fast").
const char* modernSpeedOption(int outputFormat);

std::span<const ModernSize> modernSizes();
std::span<const ModernFrameRate> modernFrameRates();
