/*
 * Shows a batch's progress in a modeless window. The engine sets the status line and the bar
 * through the three setters. The Cancel button, Esc and the close box all lead to requestCancel,
 * which only marks the shared ProgressState. The setters need the window that createModeless
 * makes, whose controls DoDataExchange binds.
 */
#include "ui/main/ProgressDialog.h"

#include "engine/ProgressState.h"
#include "platform/controls/Controls.h"

ProgressDialog::ProgressDialog(ProgressState& progress)
    : CDialog(Template)
    , progress_(progress)
{
}

ProgressDialog::~ProgressDialog()
{
    // The window may already be gone or never made; only a live one is destroyed here.
    if (GetSafeHwnd())
        DestroyWindow();
}

const MessageMap* ProgressDialog::messageMap()
{
    static constexpr MessageMapEntry entries[] = {
        On::Command<&ProgressDialog::requestCancel>(CancelId),
    };
    static constexpr MessageMap map {&CDialog::messageMap, entries};
    return &map;
}

BOOL ProgressDialog::createModeless(CWnd* parent)
{
    m_pParentWnd = parent;
    return Create(Template, parent);
}

void ProgressDialog::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, ProgressBarId, progressBar);
    DDX_Control(dx, StatusTextId, statusText);
}

void ProgressDialog::requestCancel()
{
    // The text shows at once, but the batch stops only when the engine next reads cancelRequested.
    setStatusText(CancelText);
    progress_.cancelRequested = true;
}

void ProgressDialog::OnOK()
{
}

void ProgressDialog::OnCancel()
{
    requestCancel();
}

void ProgressDialog::setStatusText(const char* text)
{
    statusText.SetWindowText(text);
}

void ProgressDialog::setBarRange(int low, int high)
{
    // PBM_SETRANGE packs both ends into the 16-bit halves of the lParam, so each must lie from 0
    // to 65535.
    progressBar.SendMessage(PBM_SETRANGE, 0, MAKELPARAM(low, high));
}

void ProgressDialog::setBarPosition(int position)
{
    progressBar.SendMessage(PBM_SETPOS, static_cast<WPARAM>(position), 0);
}
