// What the dialog manager keeps per dialog window: its procedure, font and
// base units, the default push-button identifier, the control that had the
// focus, and how a modal run ended. Also the default dialog procedure's
// handlers and the making of a dialog from its template.
#pragma once

#include "platform/dialogs/Dialogs.h"

namespace lumo {

class Dialog {
public:
    // The record behind a dialog window, or null for any other window.
    static Dialog* of(HWND window);
    static bool registerClass();

    static HWND create(HINSTANCE instance, const DialogTemplate& dialogTemplate, HWND owner, DLGPROC procedure,
                       LPARAM initParam);
    static INT_PTR runModal(HWND dialog, HWND owner);

    static LRESULT defaultProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND handle() const { return handle_; }
    SIZE baseUnits() const { return baseUnits_; }
    bool ended() const { return ended_; }
    INT_PTR result() const { return result_; }
    void end(INT_PTR result);

    // The value Enter sends, and whether one was set.
    bool hasDefaultId() const { return hasDefaultId_; }
    WPARAM defaultId() const { return defaultId_; }
    // The control a default identifier names, when it names one.
    HWND controlFor(WPARAM id) const;
    // A push button that keyboard navigation moved the focus to stands in
    // for the default until the focus leaves it.
    HWND focusDefault() const { return focusDefault_; }
    void navigatedTo(HWND control);

    // Measures a font the way dialog units are measured.
    static SIZE measureBaseUnits(HFONT font);

private:
    static constexpr std::uint32_t Magic = 0x444c4731; // 'DLG1'
    static constexpr int RecordIndex = 24;

    explicit Dialog(HWND window) : handle_(window) {}
    LRESULT callProcedure(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT dispatchDefault(UINT message, WPARAM wParam, LPARAM lParam);

    LRESULT onEraseBackground(HDC dc);
    LRESULT onCtlColor(UINT message, HDC dc);
    LRESULT onGetDefId();
    LRESULT onSetDefId(WPARAM id);
    LRESULT onNextDlgCtl(WPARAM wParam, LPARAM lParam);
    LRESULT onClose();
    LRESULT onActivate(WPARAM state, LPARAM lParam);
    LRESULT onSetFocus(WPARAM wParam, LPARAM lParam);
    LRESULT onGetFont() const;
    LRESULT onSysCommand(WPARAM command, LPARAM lParam);
    LRESULT onNcDestroy(WPARAM wParam, LPARAM lParam);

    bool createControls(const DialogTemplate& dialogTemplate, HINSTANCE instance);
    void setDefaultLook(HWND control, bool isDefault);
    void showDefault(HWND control);
    void saveFocus();
    void restoreFocus();

    std::uint32_t magic_ = Magic;
    HWND handle_;
    DLGPROC procedure_ = nullptr;
    HFONT font_ = nullptr;
    bool ownsFont_ = false;
    SIZE baseUnits_ {4, 8};
    bool hasDefaultId_ = false;
    WPARAM defaultId_ = 0;
    HWND focusDefault_ = nullptr;
    HWND savedFocus_ = nullptr;
    bool ended_ = false;
    INT_PTR result_ = 0;
    HWND disabledOwner_ = nullptr;
};

// Which kind of control answers a WM_GETDLGCODE, for the navigation.
UINT dialogCodeOf(HWND control, const MSG* msg = nullptr);
bool isPushButton(HWND control);
// Puts a control after its siblings, so that creation order is tab order.
void placeLast(HWND control);

} // namespace lumo
