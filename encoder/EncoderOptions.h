// Everything one run of lumoenc was asked to do, after the option clauses of
// the converter's argument string have been parsed (ArgumentParser) and
// resolved into FFmpeg terms (codec and muxer names, bits per second).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/EncoderProtocol.h"
#include "encoder/FFmpegHandles.h"

namespace lumoenc {

// One step of the -vf chain, in the order given.
struct VideoFilterStep {
    enum class Kind { Scale, Expand, HardDup };
    Kind kind = Kind::HardDup;
    // Scale: width/height; -3 derives the side from the other and the
    // source's display aspect; 0 or -1 keep the current side.
    // Expand: the padded size; x/y the picture's position, -1 centred.
    int width = 0;
    int height = 0;
    int x = -1;
    int y = -1;
};

struct VideoOptions {
    std::string encoder;            // FFmpeg encoder name (mpeg4, libxvid, ...)
    std::int64_t bitrate = 0;       // bits per second, 0 = encoder default
    std::optional<int> qscale;      // fixed quantiser (vqscale, fixed_quant)
    int qmin = 2;
    int qmax = 31;
    int keyint = 250;               // maximum keyframe interval in frames
    std::int64_t bufferSize = 0;    // rate-control buffer in bits
    std::int64_t minRate = 0;       // bits per second
    std::int64_t maxRate = 0;       // bits per second
    int mbDecision = 0;             // 2 with vhq
    int maxBFrames = 0;
    bool trellis = false;
    bool autoAspect = false;
    std::optional<Ratio> aspect;    // display aspect ratio from aspect=
    bool squarePixels = false;      // aspect=1/1: square samples (MPEG-2's "1:1")
    std::uint32_t fourcc = 0;       // -ffourcc, 0 = the muxer's default tag
    // The encoders of today's formats (x264, x265, VP9, SVT-AV1) keep their
    // own rate control, GOP and thread defaults, as the ffmpeg tool leaves
    // them; only these private options (crf, preset, ...) are set.
    bool encoderDefaults = false;
    std::vector<std::pair<std::string, std::string>> codecOptions;
};

struct AudioOptions {
    std::string encoder;            // FFmpeg encoder name (libmp3lame, ac3, ...)
    std::int64_t bitrate = 0;       // bits per second
    // LAME: 0 cbr, 1 (mt) and 2 (rh) and 4 (mtrh) vbr, 3 abr.
    int lameVbr = 3;
    int lameQuality = 4;            // vbr quality 0 (best) to 9
    int lameMode = -1;              // 0 stereo, 1 joint, 2 dual, 3 mono
};

struct AudioFilterOptions {
    double gainDb = 0.0;
    bool softClip = false;
    int channels = 0;               // explicit channel count, 0 = not given
    int resampleRate = 0;           // lavcresample=, 0 = not given
};

enum class DiscFormat { None, Vcd, Svcd, Dvd };

struct EncoderOptions {
    EncoderRunMode mode = EncoderRunMode::Convert;
    std::int32_t window = 0;        // the converter's window, 0 = none
    std::string input;
    std::string output;

    bool hasVideoCodec = false;     // -ovc given
    bool hasAudioCodec = false;     // -oac given
    VideoOptions video;
    AudioOptions audio;

    std::string muxer;              // FFmpeg muxer name (avi, mpeg, vcd, svcd, dvd, asf, mp4, webm, matroska)
    DiscFormat disc = DiscFormat::None;
    std::int64_t muxRate = 0;       // bits per second, 0 = the muxer's choice

    AudioFilterOptions audioFilter;
    int sampleRate = 0;             // -srate, 0 = not given
    int swsType = 2;                // -sws 0..10
    std::vector<VideoFilterStep> videoFilters;
    std::optional<Ratio> outputFps; // -ofps
    bool keepSourceTiming = false;  // -ofps 1000: the source's frames and times
    std::optional<double> endPosition;  // -endpos in seconds

    // The FFmpeg scaler name of swsType (bicubic for 2).
    std::string scalerName() const;
    // Checks a convert run's options for completeness and sense; throws
    // OptionError.
    void validateForConvert() const;
};

class OptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace lumoenc
