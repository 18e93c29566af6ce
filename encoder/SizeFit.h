// A convert run with a size limit (-fitopts): the video bitrate is planned
// from the length, the audio bitrate and the container's overhead; codecs
// that can analyse first encode in two passes; the result is measured and,
// when over the limit or well under it, encoded again at a corrected
// bitrate, the best output that fits waiting aside meanwhile. An output
// over the limit never takes the output's name.
#pragma once

#include <cstdint>
#include <string>

#include "encoder/EncoderOptions.h"
#include "encoder/Reporter.h"
#include "encoder/Transcoder.h"

namespace lumoenc {

struct SizePlan {
    double seconds = 0;               // the length of the output
    std::int64_t audioBytes = 0;      // expected, at the audio bitrate
    std::int64_t overheadBytes = 0;   // the container's share, estimated
    std::int64_t videoBitrate = 0;    // bits per second
    std::int64_t lowestBitrate = 0;   // the lowest sensible video bitrate
};

class SizeFit {
public:
    SizeFit(const EncoderOptions& options, Reporter& reporter);

    // Throws EncoderError, before anything is encoded when the target
    // cannot be met.
    Transcoder::Outcome run();

    // Whether the video encoder takes a first pass's analysis.
    static bool twoPass(const std::string& encoder);

    // The plan for an output of `seconds` at a picture of width x height
    // and `rate` frames a second, aiming at `share` of the limit. Throws
    // EncoderError when even the lowest sensible bitrate does not fit.
    static SizePlan plan(const EncoderOptions& options, double seconds, int width, int height, double rate,
                         double share);

private:
    const EncoderOptions& options_;
    Reporter& reporter_;
};

}  // namespace lumoenc
