// The windows that the encoder's progress reports reach: the main window's
// message boxes and the progress window's text and bar. The main dialog
// implements it once the windows exist; tests record the calls.
#pragma once

#include "platform/base/Types.h"

class ProgressView {
public:
    // Message box types and answers, with the platform's values.
    static constexpr UINT OkBox = 0;
    static constexpr UINT WarningBox = 48;
    static constexpr UINT InformationBox = 64;
    // Yes and No buttons with the question icon.
    static constexpr UINT QuestionBox = 36;
    static constexpr int AnswerOk = 1;
    static constexpr int AnswerYes = 6;
    static constexpr int AnswerNo = 7;

    virtual ~ProgressView() = default;

    // A modal message box captioned with the application's name; returns the
    // answer.
    virtual int showMessage(const char* text, UINT type) = 0;
    // The progress window's status text (control 1032).
    virtual void setStatusText(const char* text) = 0;
    // The progress bar's position (control 1033, message 1026 with wParam
    // position).
    virtual void setBarPosition(int position) = 0;
};
