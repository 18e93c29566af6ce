// The picture size of the output and how the source fits into it.
#pragma once

#include <cstdint>

class ConversionSettings;

// Width and height left over when the source is scaled to the target's height
// (horizontal) or width (vertical); a positive one asks for borders.
struct Slack {
    std::int32_t horizontal = 0;
    std::int32_t vertical = 0;
};

class OutputGeometry {
public:
    // Sets the target size from the format, TV standard and resolution
    // choice; 0 x 0 means the source size stays.
    void computeTargetSize(const ConversionSettings& settings);
    // Computes the target size, then the slack for a source of the given size.
    Slack computeSlack(const ConversionSettings& settings, std::int32_t sourceWidth,
                       std::int32_t sourceHeight);

    // Kept between runs: a probe run uses what the last conversion left.
    std::int32_t targetWidth = 0;
    std::int32_t targetHeight = 0;
};
