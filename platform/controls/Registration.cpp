/*
 * Registers the built-in control classes once per process, pairing each class name with its
 * control's window procedure, cursor and class style, and lets other code ask whether a window
 * procedure belongs to one of them. InitCommonControls and InitCommonControlsEx both lead to the
 * same one-time registration.
 */
#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ComboList.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Header.h"
#include "platform/controls/ListView.h"
#include "platform/controls/ProgressBar.h"
#include "platform/controls/Static.h"
#include "platform/controls/Tooltip.h"
#include "platform/controls/Trackbar.h"

#include <mutex>

namespace lumo {

namespace {

using namespace controls;

struct ClassEntry {
    const char* name;
    WNDPROC procedure;
    LPCSTR cursor;
    UINT style;
};

// The drop-down list and the tooltip are popups that come and go over
// other windows, so they keep what lies beneath.
const ClassEntry classes[] = {
    {WC_STATICA, controlProcedure<Static>, IDC_ARROW, 0},
    {WC_BUTTONA, controlProcedure<Button>, IDC_ARROW, CS_DBLCLKS},
    {WC_EDITA, controlProcedure<Edit>, IDC_IBEAM, CS_DBLCLKS},
    {WC_COMBOBOXA, controlProcedure<ComboBox>, IDC_ARROW, CS_DBLCLKS},
    {LUMO_COMBOLISTA, controlProcedure<ComboList>, IDC_ARROW, CS_SAVEBITS},
    {WC_HEADERA, controlProcedure<Header>, IDC_ARROW, 0},
    {WC_LISTVIEWA, controlProcedure<ListView>, IDC_ARROW, CS_DBLCLKS},
    {PROGRESS_CLASSA, controlProcedure<ProgressBar>, IDC_ARROW, 0},
    {TRACKBAR_CLASSA, controlProcedure<Trackbar>, IDC_ARROW, 0},
    {TOOLTIPS_CLASSA, controlProcedure<Tooltip>, IDC_ARROW, CS_SAVEBITS},
};

} // namespace

// A linear search over the class table.
bool controls::isControlProcedure(WNDPROC procedure)
{
    for (const auto& entry : classes)
        if (entry.procedure == procedure)
            return true;
    return false;
}

bool RegisterStandardControls()
{
    static std::once_flag once;
    static bool registered = false;
    // call_once makes concurrent first callers register once; every later call returns the outcome
    // of that first run.
    std::call_once(once, [] {
        registered = true;
        for (const auto& entry : classes)
            registered = registerControlClass(entry.name, entry.procedure, entry.cursor, entry.style) != 0 && registered;
    });
    return registered;
}

} // namespace lumo

void InitCommonControls()
{
    lumo::RegisterStandardControls();
}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init)
{
    // Only dwSize is checked; whatever dwICC asks for, every class in the table is registered.
    if (!init || init->dwSize != sizeof(INITCOMMONCONTROLSEX))
        return FALSE;
    return lumo::RegisterStandardControls() ? TRUE : FALSE;
}
