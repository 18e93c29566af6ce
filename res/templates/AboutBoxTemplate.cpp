// The About box: the program's icon and name line, the two links and the
// copyright notice.
#include "res/templates/DialogTemplates.h"

#include "common/ResourceIds.h"

#include "platform/dialogs/Dialogs.h"

namespace lumo::res {

namespace {

// Builds the template by value, and aboutBoxTemplate runs it only once. The dialog is 230 by 146
// units, with the OK button at the top right beside the name line.
DialogTemplate makeAboutBox()
{
    DialogTemplate t;
    t.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.title = "About Lumo Video Converter";
    t.fontName = "Arial";
    t.pointSize = 9;
    t.x = 0;
    t.y = 0;
    t.cx = 230;
    t.cy = 146;
    // The "#128" text of the SS_ICON static names integer resource 128, the program icon
    // registered in several sizes in the resource table. Controls that code must find carry ids
    // from ids::about, while the rest share IDC_STATIC. The one-unit-high SS_BLACKRECT statics
    // draw the two divider lines.
    t.controls = {
        dialogItem("Static", "#128", IDC_STATIC, 4, 7, 20, 20, SS_ICON),
        dialogItem("Static", "Lumo Video Converter 1.0", ids::about::ProductLine, 30, 12, 145, 8, SS_LEFT | SS_NOPREFIX | WS_GROUP),
        dialogItem("Button", "OK", IDOK, 184, 9, 33, 12, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP),
        dialogItem("Static", "", IDC_STATIC, 9, 28, 207, 1, SS_BLACKRECT | SS_SUNKEN),
        dialogItem("Static", "Home page", ids::about::HomePage, 85, 34, 38, 8, SS_SIMPLE | WS_GROUP),
        dialogItem("Static", "Technical support", ids::about::TechnicalSupport, 85, 55, 57, 8, SS_SIMPLE | WS_GROUP),
        dialogItem("Static", "", IDC_STATIC, 9, 98, 207, 1, SS_BLACKRECT | SS_SUNKEN),
        dialogItem("Static", "This program is protected by copyright law and", IDC_STATIC, 9, 103, 203, 8,
             SS_LEFT | WS_GROUP),
        dialogItem("Static", "international treaties. Copying or passing on", IDC_STATIC, 9, 111, 202, 8,
             SS_LEFT | WS_GROUP),
        dialogItem("Static", "this program, or any part of it, without the", IDC_STATIC, 9, 119, 191, 8,
             SS_LEFT | WS_GROUP),
        dialogItem("Static", "authors' permission is not allowed and may be", IDC_STATIC, 9, 127, 203, 8,
             SS_LEFT | WS_GROUP),
        dialogItem("Static", "prosecuted.", IDC_STATIC, 9, 134, 74, 8, SS_LEFT | WS_GROUP),
    };
    return t;
}

} // namespace

const DialogTemplate& aboutBoxTemplate()
{
    // A function-local static is initialised once, on the first call and safely across threads,
    // and lives until program exit, so callers may store the returned reference's address, as the
    // dialog table does.
    static const DialogTemplate aboutBox = makeAboutBox();
    return aboutBox;
}

} // namespace lumo::res
