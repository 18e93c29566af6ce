/*
 * Turns the conversion settings into an output picture size and, when letterboxing is on, into the
 * slack between that size and the source scaled to fit it. targetSize chooses by format group:
 * disc formats take a fixed width with a height from the TV standard, MPEG and AVI-style formats
 * index their own tables, and modern formats index modernSizes(). computeSlack stores the size in
 * the members first, then compares the two shapes in 64-bit arithmetic and clamps the results to
 * 32 bits.
 */
#include "engine/OutputGeometry.h"

#include <cstddef>

#include "engine/ConversionSettings.h"
#include "engine/ModernFormats.h"
#include "engine/OutputFormat.h"

namespace {

struct PictureSize {
    std::int32_t width;
    std::int32_t height;
};

// Index 0 is "Original" in both lists.
const PictureSize AviSizes[] = {
    {0, 0},     {80, 60},   {96, 72},   {128, 96},  {160, 120}, {176, 120}, {176, 144},
    {192, 144}, {240, 180}, {320, 200}, {320, 240}, {352, 240}, {352, 288}, {480, 272},
    {480, 480}, {480, 576}, {624, 352}, {640, 480}, {720, 480}, {720, 576},
};
const PictureSize MpegSizes[] = {
    {0, 0},     {80, 60},   {96, 72},   {128, 96},  {160, 120}, {176, 120},
    {176, 144}, {192, 144}, {240, 180}, {320, 200}, {320, 240}, {352, 240},
    {352, 288}, {480, 480}, {480, 576}, {640, 480}, {720, 480}, {720, 576},
};

// An index below 0 or at or past N gives {0, 0}, the "Original" choice, instead of reading outside
// the table.
template <std::size_t N>
PictureSize pick(const PictureSize (&table)[N], std::int32_t index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= N)
        return {0, 0};
    return table[index];
}

PictureSize targetSize(const ConversionSettings& settings)
{
    const bool pal = settings.tvMode == Pal;
    switch (settings.outputFormat) {
    case Vcd:
        return {352, pal ? 288 : 240};
    case Svcd:
        return {480, pal ? 576 : 480};
    case Dvd:
        return {720, pal ? 576 : 480};
    case Mpeg1:
    case Mpeg2:
        return pick(MpegSizes, settings.mpegResolution);
    case Mp4H264:
    case Mp4H265:
    case WebmVp9:
    case MkvAv1: {
        // hdResolution gets the same bounds rule as pick: a value outside the modern list means
        // the source size stays.
        const auto sizes = modernSizes();
        if (settings.hdResolution < 0 || static_cast<std::size_t>(settings.hdResolution) >= sizes.size())
            return {0, 0};
        return {sizes[settings.hdResolution].width, sizes[settings.hdResolution].height};
    }
    default:
        // Avi, DivX, Xvid, Wmv, Asf and any unknown format number all use the AVI table with
        // aviResolution.
        return pick(AviSizes, settings.aviResolution);
    }
}

std::int32_t saturate(std::int64_t value)
{
    if (value < INT32_MIN)
        return INT32_MIN;
    if (value > INT32_MAX)
        return INT32_MAX;
    return static_cast<std::int32_t>(value);
}

} // namespace

void OutputGeometry::computeTargetSize(const ConversionSettings& settings)
{
    const PictureSize size = targetSize(settings);
    targetWidth = size.width;
    targetHeight = size.height;
}

Slack OutputGeometry::computeSlack(const ConversionSettings& settings, std::int32_t sourceWidth,
                                   std::int32_t sourceHeight)
{
    // The members are overwritten even when letterbox is off or the source has no size, so a later
    // probe sees this target.
    computeTargetSize(settings);
    Slack slack;
    // A file listed without a reported size has 0 x 0; there is no shape to
    // keep then, and the divisions below would fail.
    if (!settings.letterbox || targetWidth == 0 || targetHeight == 0 || sourceWidth <= 0 ||
        sourceHeight <= 0)
        return slack;
    // 64-bit products: a huge reported source size must neither overflow
    // nor wrap into a positive slack.
    const std::int64_t w = targetWidth;
    const std::int64_t h = targetHeight;
    // Integer division truncates. Example: target 720 x 576, source 1920 x 800: horizontal = 720 -
    // 1920*576/800 = 720 - 1382 = -662; vertical = 576 - 800*720/1920 = 576 - 300 = 276, so only
    // the vertical slack asks for borders, above and below.
    slack.horizontal = saturate(w - std::int64_t{sourceWidth} * h / sourceHeight);
    slack.vertical = saturate(h - std::int64_t{sourceHeight} * w / sourceWidth);
    return slack;
}
