// A probe run: reports the input's length, picture size and frame rate to the
// window, writes nothing. What cannot be found is reported as 0, so the
// converter marks the probe as failed.
#pragma once

#include "encoder/EncoderOptions.h"
#include "encoder/Reporter.h"

namespace lumoenc {

class Prober {
public:
    Prober(const EncoderOptions& options, Reporter& reporter);

    // Throws EncoderError (after reporting zeros) when the input is unusable.
    void run();

private:
    const EncoderOptions& options_;
    Reporter& reporter_;
};

}  // namespace lumoenc
