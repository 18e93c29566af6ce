// The progress window: one status line, the bar and Cancel. Created hidden;
// the batch shows it.
#include "res/templates/DialogTemplates.h"

#include "common/ResourceIds.h"

#include "platform/controls/Controls.h"
#include "platform/dialogs/Dialogs.h"

namespace lumo::res {

namespace {

// Lays out a status text 19 high, the bar below it, an etched line and Cancel at the right.
DialogTemplate makeProgressWindow()
{
    DialogTemplate t;
    // Without WS_VISIBLE the window stays hidden after creation until something shows it.
    t.style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.title = "Lumo Video Converter";
    t.fontName = "MS Sans Serif";
    t.pointSize = 8;
    t.cx = 302;
    t.cy = 79;
    // The status text starts as the literal word Static.
    t.controls = {
        dialogItem(WC_STATICA, "Static", ids::progress::StatusText, 5, 7, 292, 19, SS_LEFT | SS_CENTERIMAGE | WS_GROUP),
        dialogItem(PROGRESS_CLASSA, "", ids::progress::ProgressBar, 12, 32, 279, 12, WS_BORDER),
        dialogItem(WC_STATICA, "", -1, 7, 54, 291, 1, SS_ETCHEDHORZ),
        dialogItem(WC_BUTTONA, "Cancel", ids::progress::Cancel, 216, 60, 55, 15, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

} // namespace

const DialogTemplate& progressWindowTemplate()
{
    // Built once, on the first call, and kept for the program's life.
    static const DialogTemplate progressWindow = makeProgressWindow();
    return progressWindow;
}

} // namespace lumo::res
