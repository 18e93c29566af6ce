// What the converter does with the reports lumoenc sends to its window:
// media facts of a probe go to the pending slot of the file table, positions
// of a conversion become the progress text and bar, and a confirmed cancel
// request becomes the reply that stops the encoder.
#pragma once

#include <cstdint>

#include "platform/base/Types.h"

class FileTable;
class ProgressView;
struct ProgressState;

class EncoderMessageHandler {
public:
    EncoderMessageHandler(FileTable& files, ProgressState& progress, ProgressView& view);

    // The main dialog's handler of EncoderMessage; the result is the reply to
    // the encoder: 1 asks it to stop, 0 lets it go on.
    LRESULT onEncoderMessage(WPARAM wParam, LPARAM lParam);

    static constexpr const char* StopQuestion = "Do you really want to stop?";

private:
    LRESULT storeMediaFact(WPARAM kind, std::int32_t value);
    LRESULT progressStep(double position);
    void showProgress(double permille);

    FileTable& files_;
    ProgressState& progress_;
    ProgressView& view_;
};
