// Turns the conversion settings, the output geometry and one input file into
// the argument string of lumoenc.
#pragma once

#include <cstdint>
#include <string>

#include "common/EncoderProtocol.h"
#include "platform/base/Types.h"

class ConversionSettings;
class OutputGeometry;

// Video and audio bitrate in kbit/s.
struct Bitrates {
    int video;
    int audio;
};

// What one run is about; paths are taken as bytes and quoted here.
struct EncoderJob {
    const char* inputPath = "";
    const char* outputPath = "";
    std::int32_t horizontalSlack = 0;
    std::int32_t verticalSlack = 0;
    EncoderRunMode mode = EncoderRunMode::Convert;
};

class EncoderCommandBuilder {
public:
    // sourceFrameRate is the frame rate of the file being converted; it
    // matters only when the output keeps the original rate.
    EncoderCommandBuilder(const ConversionSettings& settings, const OutputGeometry& geometry,
                          double sourceFrameRate);

    // Bitrates of the classic formats; today's formats take a constant
    // quality instead (ModernFormats.h).
    Bitrates chooseBitrates() const;
    // "1/1", "4/3", "16/9" or "2.21/1" for the MPEG and disc formats; empty
    // for the others, which pass no aspect.
    const char* chooseAspectText() const;
    double chooseFrameRate() const;
    // Gain in decibels relative to 20, e.g. "+6db:0" or "-15db:0".
    std::string volumeText() const;

    // The whole argument string. The window's handle travels as a signed
    // decimal number so that lumoenc can send its reports back to it.
    std::string build(const EncoderJob& job, HWND window) const;

private:
    void appendFormatClauses(std::string& out) const;
    void appendAviGroupClauses(std::string& out) const;
    void appendModernClauses(std::string& out) const;
    // The stored quality level of the current one of today's formats.
    int modernLevel() const;

    const ConversionSettings& settings_;
    const OutputGeometry& geometry_;
    double sourceFrameRate_;
};
