#include "ui/dialogs/TipDialog.h"

#include "engine/ProgramDirectory.h"

#include "framework/AfxMessageBox.h"
#include "framework/CPaintDC.h"
#include "framework/CWinApp.h"
#include "platform/kernel/Kernel.h"

namespace {

constexpr const char* Section = "Tip";
constexpr UINT MissingFileText = 102;
constexpr UINT ReadTroubleText = 103;
constexpr UINT HeadingText = 104;
constexpr UINT PictureBitmap = 138;
// The bottom of the picture frame that the panel leaves to the buttons.
constexpr int PanelCut = 50;
constexpr UINT TipFormat = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_EDITCONTROL;

// Beside the program, as every file of the program is found.
std::string tipsBesideProgram()
{
    return programDirectory() + "tips.txt";
}

CString loaded(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

} // namespace

TipDialog::TipDialog(CWnd* parent)
    : TipDialog(tipsBesideProgram(), parent)
{
}

TipDialog::TipDialog(const std::string& tipsPath, CWnd* parent)
    : CDialog(Template, parent)
{
    CWinApp* app = AfxGetApp();
    showAtStartup = app && app->GetProfileInt(Section, "StartUp", 0) == 0;
    if (app)
        tipsFile = std::make_unique<TipSource>(*app, tipsPath, &TipDialog::showReadTrouble);
    if (!tipsFile || !tipsFile->isOpen()) {
        // Nothing of the profile is written for a file that is not there.
        tipsFile.reset();
        tipText = loaded(MissingFileText);
        return;
    }
    // A failed move leaves the panel empty; Next Tip reads on from wherever
    // the file stands.
    if (tipsFile->isPositioned())
        ReadNextTip();
}

TipDialog::~TipDialog() = default;

const MessageMap* TipDialog::messageMap()
{
    static constexpr MessageMapEntry entries[] = {
        On::Command<&TipDialog::onNextTip>(NextTipId),
        On::Paint<&TipDialog::onPaint>(),
        On::CtlColor<&TipDialog::onCtlColor>(),
    };
    static constexpr MessageMap map {&CDialog::messageMap, entries};
    return &map;
}

void TipDialog::showReadTrouble()
{
    AfxMessageBox(ReadTroubleText, MB_OK);
}

void TipDialog::ReadNextTip()
{
    if (tipsFile->readNextTip(tipText))
        return;
    // The whole file was read without finding a line to show.
    tipless = true;
    tipText = loaded(ReadTroubleText);
}

void TipDialog::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Check(dx, StartupBoxId, showAtStartup);
    DDX_Text(dx, TipTextId, tipText);
}

BOOL TipDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!tipsFile || tipless)
        if (CWnd* next = GetDlgItem(NextTipId))
            next->EnableWindow(FALSE);
    return TRUE;
}

void TipDialog::OnOK()
{
    CDialog::OnOK();
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt(Section, "StartUp", showAtStartup ? 0 : 1);
}

void TipDialog::onNextTip()
{
    if (!tipsFile)
        return;
    ReadNextTip();
    if (tipless)
        if (CWnd* next = GetDlgItem(NextTipId))
            next->EnableWindow(FALSE);
    Invalidate(TRUE);
}

HBRUSH TipDialog::onCtlColor(CDC* dc, CWnd* window, UINT ctlType)
{
    // The picture frame holds no image; left to itself it would fill its
    // rectangle and hide the panel painted beneath it.
    if (window && window->GetDlgCtrlID() == PanelId)
        return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    return OnCtlColor(dc, window, ctlType);
}

void TipDialog::onPaint()
{
    CPaintDC dc(this);

    CRect panel;
    if (CWnd* frame = GetDlgItem(PanelId))
        frame->GetWindowRect(&panel);
    panel.bottom -= PanelCut;
    ScreenToClient(&panel);
    dc.FillRect(&panel, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    dc.SetBkMode(TRANSPARENT);

    CBitmap picture;
    BITMAP size {};
    if (picture.LoadBitmap(PictureBitmap) && picture.GetBitmap(&size)) {
        CDC memory;
        memory.CreateCompatibleDC(&dc);
        CBitmap* replaced = memory.SelectObject(&picture);
        dc.BitBlt(panel.left, panel.top, size.bmWidth, size.bmHeight, &memory, 0, 0, SRCCOPY);
        memory.SelectObject(replaced);
    }

    CString heading = loaded(HeadingText);
    CRect headingRect(panel.left + size.bmWidth, panel.top, panel.right, panel.top + size.bmHeight);
    dc.DrawText(heading, &headingRect, DT_SINGLELINE | DT_VCENTER);

    CRect tipRect;
    if (CWnd* text = GetDlgItem(TipTextId))
        text->GetWindowRect(&tipRect);
    ScreenToClient(&tipRect);
    dc.DrawText(tipText, &tipRect, TipFormat);
}
