#include "engine/EncoderMessageHandler.h"

#include <cstdint>
#include <cstdio>
#include <limits>

#include "engine/ClockText.h"
#include "common/EncoderProtocol.h"
#include "engine/FileTable.h"
#include "engine/MessagePump.h"
#include "engine/ProgressState.h"
#include "engine/ProgressView.h"
#include "platform/kernel/Kernel.h"

EncoderMessageHandler::EncoderMessageHandler(FileTable& files, ProgressState& progress,
                                             ProgressView& view)
    : files_(files), progress_(progress), view_(view)
{
}

LRESULT EncoderMessageHandler::onEncoderMessage(WPARAM wParam, LPARAM lParam)
{
    // The value travels as a signed 32-bit number whatever the width of
    // lParam.
    const auto value = static_cast<std::int32_t>(lParam);
    switch (wParam) {
    case MediaDuration:
    case MediaWidth:
    case MediaHeight:
    case MediaFrameRate:
        return storeMediaFact(wParam, value);
    case Progress:
        return progressStep(value);
    default:
        return 0;
    }
}

LRESULT EncoderMessageHandler::storeMediaFact(WPARAM kind, std::int32_t value)
{
    // A negative frame rate is taken as the largest one rather than as a
    // failed probe.
    if (kind == MediaFrameRate && value < 0)
        value = std::numeric_limits<std::int32_t>::max();
    if (value <= 0) {
        progress_.probeFailed = true;
        return 0;
    }
    const int slot = files_.pendingSlot();
    if (slot < 0)
        return 0;
    switch (kind) {
    case MediaDuration:
        files_.durations[slot] = value;
        break;
    case MediaWidth:
        files_.widths[slot] = value;
        break;
    case MediaHeight:
        files_.heights[slot] = value;
        break;
    default:
        files_.frameRates[slot] = value * 0.0000001;
        break;
    }
    return 0;
}

LRESULT EncoderMessageHandler::progressStep(double position)
{
    if (position > progress_.runPosition)
        progress_.runPosition = position;
    // A steady stream of reports must not starve the other windows.
    if (++progress_.messageCount == 100) {
        pumpOneMessage();
        progress_.messageCount = 0;
    }
    if (progress_.cancelRequested) {
        if (view_.showMessage(StopQuestion, ProgressView::QuestionBox) == ProgressView::AnswerYes)
            return 1;
        progress_.cancelRequested = false;
    }
    pumpOneMessage();

    if (position == progress_.lastPosition)
        return 0;
    progress_.lastPosition = position;

    const double permille = (position + progress_.doneDuration) * 1000 / progress_.listDuration;
    // Beyond what the listed durations account for there is nothing sound to
    // show; the negated test also drops a position below 0 and the NaN of an
    // empty list duration.
    if (!(permille >= 0 && permille <= 1000))
        return 0;
    showProgress(permille);
    pumpOneMessage();
    return 0;
}

void EncoderMessageHandler::showProgress(double permille)
{
    const DWORD elapsed = GetTickCount() - progress_.batchStartTick;
    double totalMs;
    if (permille != 0)
        totalMs = static_cast<double>(std::int64_t{elapsed} * 1000) / permille;
    else
        totalMs = static_cast<double>(static_cast<std::int64_t>(progress_.listDuration)) * 1000;
    // A tiny share done early on gives an estimate beyond any clock text.
    const double totalSeconds = totalMs / 1000;
    const int shownTotal = totalSeconds >= std::numeric_limits<std::int32_t>::max()
                               ? std::numeric_limits<std::int32_t>::max()
                               : static_cast<int>(static_cast<std::int64_t>(totalMs) / 1000);

    const int n = static_cast<int>(permille);
    char text[160];
    int used = std::snprintf(text, sizeof text, "Total time:%s;", formatClock(shownTotal));
    used += std::snprintf(text + used, sizeof text - used, "Elapsed time:%s;",
                          formatClock(static_cast<int>(elapsed / 1000)));
    std::snprintf(text + used, sizeof text - used, "Finished %d.%01d%%", n / 10, n % 10);
    view_.setStatusText(text);
    view_.setBarPosition(n);
}
