// Why an encoder run failed, in one line a person can read.
#pragma once

#include <string>

#include "platform/base/Types.h"

class EncoderFailure {
public:
    // The reason for an exit status other than 0: lumoenc's own last
    // "lumoenc: " line of its standard error (errorOutput), or for a run
    // ended by a signal the signal, since whatever it wrote before is not
    // why it ended. The input path, which the encoder names, is left out.
    static std::string reason(DWORD exitCode, const std::string& errorOutput, const std::string& inputPath);
};
