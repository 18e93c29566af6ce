// What the encoder's reports and the batch driver share while files are
// probed and converted. Owned by the main dialog beside its FileTable.
#pragma once

#include <cstdint>

#include "platform/base/Types.h"

struct ProgressState {
    // Seconds of all listed files; the Add and Remove commands keep it.
    double listDuration = 0;
    // Seconds of the files of this batch whose run has ended.
    double doneDuration = 0;
    DWORD batchStartTick = 0;
    // Set by the progress window's Cancel; withdrawn by the answer No.
    bool cancelRequested = false;
    // Set when a probe reports a fact that makes the file unusable.
    bool probeFailed = false;
    // Not reset between files or batches: a position equal to the last one
    // shown needs no redraw.
    double lastPosition = 999;
    std::int32_t messageCount = 0;
    // The file being converted.
    std::int32_t currentIndex = 0;
    // The furthest position the current conversion run reported; below 0
    // before its first report. Tells an output that ended early.
    double runPosition = -1;
};
