// The one modeless progress window of a batch: status line, bar, Cancel.
// Cancel only asks; the encoder's next report brings the question and the
// batch ends after the run.
#pragma once

#include "common/ResourceIds.h"
#include "framework/CDialog.h"
#include "framework/CProgressCtrl.h"
#include "framework/CStatic.h"

struct ProgressState;

class ProgressDialog : public CDialog {
public:
    static constexpr UINT Template = ids::ProgressWindowTemplate;
    static constexpr int StatusTextId = ids::progress::StatusText;
    static constexpr int ProgressBarId = ids::progress::ProgressBar;
    static constexpr int CancelId = ids::progress::Cancel;
    static constexpr const char* CancelText = "Cancel processing...";

    // progress is the batch's state, whose cancelRequested Cancel sets.
    explicit ProgressDialog(ProgressState& progress);
    ~ProgressDialog() override;

    static const MessageMap* messageMap();
    const MessageMap* GetMessageMap() const override { return messageMap(); }

    // Creates the window, hidden, with the main dialog as its parent.
    BOOL createModeless(CWnd* parent);
    void requestCancel();

    void setStatusText(const char* text);
    void setBarRange(int low, int high);
    void setBarPosition(int position);

    CProgressCtrl progressBar;
    CStatic statusText;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    // Enter keeps the window; Esc and the close box ask to cancel.
    void OnOK() override;
    void OnCancel() override;

private:
    ProgressState& progress_;
};
