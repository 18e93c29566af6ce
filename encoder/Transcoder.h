// A convert run: input -> video and audio pipelines -> output, reporting
// the position to the window, stopping when the window's reply asks for it.
#pragma once

#include "encoder/EncoderOptions.h"
#include "encoder/Reporter.h"

namespace lumoenc {

class Transcoder {
public:
    enum class Outcome { Completed, Stopped };

    Transcoder(const EncoderOptions& options, Reporter& reporter);

    // Throws EncoderError on failure; the unfinished output is removed.
    Outcome run();

private:
    const EncoderOptions& options_;
    Reporter& reporter_;
};

}  // namespace lumoenc
