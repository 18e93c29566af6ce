#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ComboList.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Header.h"
#include "platform/controls/ListView.h"
#include "platform/controls/ProgressBar.h"
#include "platform/controls/Tooltip.h"
#include "platform/controls/Trackbar.h"
#include "platform/controls/Static.h"

#include <mutex>

namespace lumo {

bool RegisterStandardControls()
{
    static std::once_flag once;
    static bool registered = false;
    std::call_once(once, [] {
        using namespace controls;
        registered = registerControlClass(WC_STATICA, controlProcedure<Static>, IDC_ARROW)
                     && registerControlClass(WC_BUTTONA, controlProcedure<Button>, IDC_ARROW, CS_DBLCLKS)
                     && registerControlClass(WC_EDITA, controlProcedure<Edit>, IDC_IBEAM, CS_DBLCLKS)
                     && registerControlClass(WC_COMBOBOXA, controlProcedure<ComboBox>, IDC_ARROW, CS_DBLCLKS)
                     && registerControlClass(LUMO_COMBOLISTA, controlProcedure<ComboList>, IDC_ARROW, CS_SAVEBITS)
                     && registerControlClass(WC_HEADERA, controlProcedure<Header>, IDC_ARROW)
                     && registerControlClass(WC_LISTVIEWA, controlProcedure<ListView>, IDC_ARROW, CS_DBLCLKS)
                     && registerControlClass(PROGRESS_CLASSA, controlProcedure<ProgressBar>, IDC_ARROW)
                     && registerControlClass(TRACKBAR_CLASSA, controlProcedure<Trackbar>, IDC_ARROW)
                     && registerControlClass(TOOLTIPS_CLASSA, controlProcedure<Tooltip>, IDC_ARROW, CS_SAVEBITS);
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
    if (!init || init->dwSize != sizeof(INITCOMMONCONTROLSEX))
        return FALSE;
    return lumo::RegisterStandardControls() ? TRUE : FALSE;
}
