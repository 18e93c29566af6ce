// The dialog procedure of a dialog run for one object: the object arrives
// with WM_INITDIALOG, is kept in the dialog's DWLP_USER, and handles the
// dialog's commands and notifications. Owner derives from OwnedDialog<Owner>,
// befriends it, and has onInitDialog(), onCommand(wParam) and
// onNotify(header).
#pragma once

#include "platform/controls/Controls.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/user/User.h"

namespace lumo {

template <typename Owner>
class OwnedDialog {
protected:
    static INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_INITDIALOG) {
            SetWindowLongPtrA(dialog, DWLP_USER, lParam);
            auto* self = reinterpret_cast<Owner*>(lParam);
            self->dialog_ = dialog;
            return self->onInitDialog();
        }
        auto* self = reinterpret_cast<Owner*>(GetWindowLongPtrA(dialog, DWLP_USER));
        if (!self)
            return FALSE;
        switch (message) {
        case WM_COMMAND: return self->onCommand(wParam);
        case WM_NOTIFY: return self->onNotify(*reinterpret_cast<const NMHDR*>(lParam));
        default: return FALSE;
        }
    }

    HWND dialog_ = nullptr;
};

} // namespace lumo
