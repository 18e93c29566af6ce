// The main window: tool buttons, the file list with its side buttons, the
// output folder, and the format, TV mode and aspect choices.
#include "res/templates/DialogTemplates.h"

#include "common/ResourceIds.h"

#include "platform/controls/Controls.h"
#include "platform/dialogs/Dialogs.h"

namespace lumo::res {

namespace {

// Builds the main window's template; the controls are listed in creation and tab order.
DialogTemplate makeMainWindow()
{
    // Owner-drawn buttons: the system draws neither face nor caption of the tool buttons or the
    // four small side buttons; their owner paints them.
    constexpr DWORD tool = BS_OWNERDRAW | WS_TABSTOP;
    // Drop-down lists accept only a pick from their items, never typed text, and scroll when the
    // items overflow the dropped height.
    constexpr DWORD choice = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    DialogTemplate t;
    // DS_SETFONT makes the font fields below apply, WS_VISIBLE shows the window as soon as it is
    // made, and WS_MINIMIZEBOX gives it a minimise button.
    t.style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    // WS_EX_APPWINDOW gives the popup a taskbar button.
    t.exStyle = WS_EX_APPWINDOW;
    t.title = "Lumo Video Converter";
    t.fontName = "MS Sans Serif";
    t.pointSize = 8;
    // Everything fits inside: the side buttons end at x 405 + 18 = 423 of 429, and the bottom row
    // ends at y 267 + 13 = 280 of 285.
    t.cx = 429;
    t.cy = 285;
    // Tool buttons step 63 across (15, 78, 141, 217), with an etched line at 204 between Settings,
    // which ends at 192, and Help. The side buttons sit right of the list, which ends at 399, and
    // step 27 down. Id -1 marks statics nothing refers to. The format list holds the same fourteen
    // entries, in the same order, as the Output Settings format list. The aspect list starts with
    // no items.
    t.controls = {
        dialogItem(WC_BUTTONA, "Add", ids::main::Add, 15, 3, 51, 44, tool),
        dialogItem(WC_BUTTONA, "Convert", ids::main::Convert, 78, 3, 51, 44, tool),
        dialogItem(WC_BUTTONA, "Settings", ids::main::Settings, 141, 3, 51, 44, tool),
        dialogItem(WC_STATICA, "", -1, 204, 12, 1, 28, SS_ETCHEDVERT),
        dialogItem(WC_BUTTONA, "Help", ids::main::Help, 217, 3, 51, 44, tool),
        dialogItem(WC_STATICA, "", -1, 15, 50, 384, 1, SS_ETCHEDHORZ),
        dialogItem(WC_LISTVIEWA, "", ids::main::FileList, 15, 55, 384, 163, LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP),
        dialogItem(WC_BUTTONA, "", ids::main::AddSmall, 405, 68, 18, 17, tool),
        dialogItem(WC_BUTTONA, "", ids::main::RemoveSmall, 405, 95, 18, 17, tool),
        dialogItem(WC_BUTTONA, "", ids::main::MoveUpSmall, 405, 122, 18, 17, tool),
        dialogItem(WC_BUTTONA, "", ids::main::MoveDownSmall, 405, 149, 18, 17, tool),
        dialogItem(WC_STATICA, "Output folder", -1, 15, 230, 57, 8, SS_LEFT),
        dialogItem(WC_EDITA, "", ids::main::FolderEdit, 78, 228, 263, 12, WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP),
        dialogItem(WC_BUTTONA, "Change", ids::main::ChangeFolder, 347, 227, 52, 13, BS_PUSHBUTTON | WS_TABSTOP),
        dialogItem(WC_STATICA, "Output format", -1, 15, 251, 53, 8, SS_LEFT),
        dialogItem(WC_COMBOBOXA, "", ids::main::FormatList, 78, 247, 263, 222, choice,
             {"AVI Format (*.avi)", "MPEG1 Format (*.mpg)", "MPEG2 Format (*.mpg)", "DivX Format (*.avi)",
              "Xvid Format (*.avi)", "VCD compatible MPEG1 Format (*.mpg)", "SVCD compatible MPEG2 Format (*.mpg)",
              "DVD compatible MPEG2 Format (*.vob)", "WMV Format (*.wmv)", "ASF Format (*.ASF)",
              "MP4 H.264 Format (*.mp4)", "MP4 H.265 Format (*.mp4)", "WebM VP9 Format (*.webm)",
              "MKV AV1 Format (*.mkv)"}),
        dialogItem(WC_BUTTONA, "Settings", ids::main::SettingsSmall, 347, 247, 52, 13, BS_PUSHBUTTON | WS_TABSTOP),
        dialogItem(WC_STATICA, "TV mode", -1, 15, 270, 29, 8, SS_LEFT),
        dialogItem(WC_COMBOBOXA, "", ids::main::TvModeList, 78, 267, 92, 55, choice, {"NTSC", "PAL"}),
        dialogItem(WC_STATICA, "Aspect ratio", -1, 186, 270, 49, 8, SS_LEFT),
        dialogItem(WC_COMBOBOXA, "", ids::main::AspectList, 249, 267, 92, 60, choice),
        dialogItem(WC_BUTTONA, "Convert", ids::main::ConvertSmall, 347, 267, 52, 13, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

} // namespace

const DialogTemplate& mainWindowTemplate()
{
    // Made on the first call only, with initialisation the language makes thread-safe; the
    // reference stays valid until the program ends.
    static const DialogTemplate mainWindow = makeMainWindow();
    return mainWindow;
}

} // namespace lumo::res
