// The windows the batch driver works with: the main dialog (its Output
// folder edit, its list rows, its window) and the progress window. The main
// dialog implements it once the windows exist; tests record the calls.
#pragma once

#include <cstddef>

#include "engine/ProgressView.h"
#include "platform/base/Types.h"

class BatchView : public ProgressView {
public:
    // The Output folder edit (control 1018), cut to size - 1 characters.
    virtual void readOutputFolder(char* buffer, std::size_t size) = 0;
    // The file-path column of list row row, cut to size - 1 characters.
    virtual void readRowPath(int row, char* buffer, std::size_t size) = 0;
    // The main dialog's window, which takes the encoder's reports.
    virtual HWND reportWindow() = 0;
    virtual void enableMainWindow(bool enable) = 0;
    // The progress bar's range (message 1025, lParam low word low, high word
    // high).
    virtual void setBarRange(int low, int high) = 0;
    virtual void showProgressWindow(bool show) = 0;
};
