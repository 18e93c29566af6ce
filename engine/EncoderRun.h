// Starting lumoenc and waiting for it while the thread's windows keep working.
#pragma once

#include <string>

#include "engine/EncoderCommandBuilder.h"
#include "platform/base/Types.h"

class ConversionSettings;
class OutputGeometry;

// Builds the argument string for the job from the settings as they are now,
// starts lumoenc from the program folder hidden and waits until it has
// ended, dispatching one window message after each millisecond of waiting;
// the encoder's reports reach the window while it waits. 0 when the encoder
// ran to its end, -1 when it could not be started or waited for. A run that
// ended still may have failed: exitCode, when given, receives the encoder's
// exit status (0 means it did its job) and reason, when given, why it failed
// (empty when it did not). What a failed run left beside the output is
// removed.
int runEncoder(const ConversionSettings& settings, const OutputGeometry& geometry,
               double sourceFrameRate, const EncoderJob& job, HWND window,
               DWORD* exitCode = nullptr, std::string* reason = nullptr);

// How an encoder run ended.
struct EncoderExit {
    DWORD status = 0;
    DWORD processId = 0;
    // The end of what it wrote to its standard error.
    std::string errorOutput;
};

// The start and the wait alone, with a ready argument string.
int startEncoderAndWait(const std::string& parameters, EncoderExit& exit);
int startEncoderAndWait(const std::string& parameters, DWORD* exitCode = nullptr);
