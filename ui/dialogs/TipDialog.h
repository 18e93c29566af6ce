// Tip of the Day: one line of tips.txt at a time in a white panel, with the
// reader's place and the start-up choice kept in the application profile.
// Making the object already reads a tip; destroying it saves the place.
#pragma once

#include "common/ResourceIds.h"
#include "framework/CDialog.h"
#include "framework/CString.h"
#include "ui/dialogs/TipSource.h"

#include <memory>
#include <string>

class TipDialog : public CDialog {
public:
    static constexpr UINT Template = ids::TipOfTheDayTemplate;
    static constexpr int TipTextId = ids::tip::TipText;
    static constexpr int StartupBoxId = ids::tip::StartupBox;
    static constexpr int NextTipId = ids::tip::NextTip;
    static constexpr int PanelId = ids::tip::Panel;

    // Reads tips.txt beside the program.
    explicit TipDialog(CWnd* parent = nullptr);
    // Reads the given tips file instead.
    TipDialog(const std::string& tipsPath, CWnd* parent);
    ~TipDialog() override;

    static const MessageMap* messageMap();
    const MessageMap* GetMessageMap() const override { return messageMap(); }

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The box's state: tips show at start-up. The profile keeps its inverse.
    int showAtStartup = TRUE;
    CString tipText;

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    void onNextTip();
    void onPaint();
    HBRUSH onCtlColor(CDC* dc, CWnd* window, UINT ctlType);

    void ReadNextTip();
    static void showReadTrouble();

    std::unique_ptr<TipSource> tipsFile;
    // The file is open but holds no tip line at all.
    bool tipless = false;
};
