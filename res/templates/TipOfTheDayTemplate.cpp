// Tip of the Day: the dialog paints the white panel and the tip itself over
// the picture frame and into the hidden text's rectangle.
#include "res/templates/DialogTemplates.h"

#include "common/ResourceIds.h"

#include "platform/controls/Controls.h"
#include "platform/dialogs/Dialogs.h"

namespace lumo::res {

namespace {

DialogTemplate makeTipOfTheDay()
{
    DialogTemplate t;
    t.style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.title = "Tip of the Day";
    t.fontName = "Arial";
    t.pointSize = 9;
    t.cx = 231;
    t.cy = 143;
    t.controls = {
        dialogChild("Static", "", IDC_STATIC, 12, 11, 207, 25, SS_BLACKFRAME),
        dialogChild("Static", "Some String", ids::tip::TipText, 22, 57, 189, 52, SS_LEFT),
        dialogChild("Button", "&Show Tips on StartUp", ids::tip::StartupBox, 13, 121, 85, 10,
                WS_VISIBLE | BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP),
        dialogChild("Button", "&Next Tip", ids::tip::NextTip, 109, 118, 50, 14, WS_VISIBLE | BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP),
        dialogChild("Button", "&Close", IDOK, 168, 118, 50, 14, WS_VISIBLE | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP),
        dialogChild("Static", "", ids::tip::Panel, 20, 17, 190, 111, WS_VISIBLE | SS_BITMAP),
    };
    return t;
}

} // namespace

const DialogTemplate& tipOfTheDayTemplate()
{
    static const DialogTemplate tip = makeTipOfTheDay();
    return tip;
}

} // namespace lumo::res
