// A convert run: input -> video and audio pipelines -> output, reporting
// the position to the window, stopping when the window's reply asks for it.
#pragma once

#include <cstdint>

#include "encoder/EncoderOptions.h"
#include "encoder/Reporter.h"

namespace lumoenc {

// One encode of several: where its positions lie on the one forward
// scale the window sees (reported = offset + position x scale), whether
// it only analyses (nothing written) and the size the output may have.
struct TranscodePass {
    double offset = 0;
    double scale = 1;
    bool analysis = false;
    std::int64_t sizeLimit = 0;  // 0: no limit
};

class Transcoder {
public:
    enum class Outcome { Completed, Stopped, OverSize };

    Transcoder(const EncoderOptions& options, Reporter& reporter, TranscodePass pass = TranscodePass());

    // Throws EncoderError on failure; the unfinished output is removed.
    // OverSize: the finished output was larger than the limit and was
    // removed, never renamed into place.
    Outcome run();

    // The size of the last finished output in bytes.
    std::int64_t measuredSize() const { return measured_; }
    // Bytes of the pictures' packets and of everything else (sound,
    // container) in the last output; an analysis writes only the sound.
    std::int64_t videoBytes() const { return videoBytes_; }
    std::int64_t otherBytes() const { return otherBytes_; }

private:
    bool report(double position);

    const EncoderOptions& options_;
    Reporter& reporter_;
    TranscodePass pass_;
    std::int64_t measured_ = 0;
    std::int64_t videoBytes_ = 0;
    std::int64_t otherBytes_ = 0;
};

}  // namespace lumoenc
