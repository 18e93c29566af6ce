// A convert run: input -> video and audio pipelines -> output, reporting
// the position to the window, stopping when the window's reply asks for it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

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
    // An output at or below this size is dropped and the one already in
    // place stays (a second try meant to use more of the limit); 0: none.
    std::int64_t sizeFloor = 0;
    // Where a finished output waits instead of taking its name; empty: in
    // place at once.
    std::string holdAs;
};

class Transcoder {
public:
    enum class Outcome { Completed, Stopped, OverSize, NotLarger };

    Transcoder(const EncoderOptions& options, Reporter& reporter, TranscodePass pass = TranscodePass());

    // Throws EncoderError on failure; the unfinished output is removed.
    // OverSize: the finished output was larger than the limit and was
    // removed, never renamed into place. NotLarger: it did not pass the
    // size floor and was removed.
    Outcome run();

    // The size of the last finished output in bytes (of an analysis too,
    // before it is removed).
    std::int64_t measuredSize() const { return measured_; }
    // Bytes of the pictures' packets and of everything else (sound,
    // container) in the last output; of an analysis, the sound alone.
    std::int64_t videoBytes() const { return videoBytes_; }
    std::int64_t otherBytes() const { return otherBytes_; }
    // The pictures' mean quantiser, where the encoder reports it.
    std::optional<double> videoQuantiser() const { return videoQuantiser_; }

private:
    bool report(double position);

    const EncoderOptions& options_;
    Reporter& reporter_;
    TranscodePass pass_;
    std::int64_t measured_ = 0;
    std::int64_t videoBytes_ = 0;
    std::int64_t otherBytes_ = 0;
    std::optional<double> videoQuantiser_;
};

}  // namespace lumoenc
