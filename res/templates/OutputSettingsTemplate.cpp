// The Output Settings dialog. Every list but the format list is filled by
// the dialog itself, because its items depend on the chosen format.
#include "res/templates/DialogTemplates.h"

#include "common/ResourceIds.h"

#include "platform/controls/Controls.h"
#include "platform/user/User.h"
#include "platform/dialogs/Dialogs.h"

namespace lumo::res {

namespace {

// A left-aligned label with IDC_STATIC, as no code looks it up.
DialogControl label(const char* text, short x, short y, short cx, short cy)
{
    return dialogItem(WC_STATICA, text, IDC_STATIC, x, y, cx, cy, SS_LEFT);
}

// A drop-down list whose items default to none, so lists filled at run time start empty.
DialogControl list(int id, short x, short y, short cx, short cy, std::vector<std::string> items = {})
{
    return dialogItem(WC_COMBOBOXA, "", id, x, y, cx, cy, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, std::move(items));
}

// Two columns: labels at x 12 and 149, lists at 65 and 198. Rows are 18 apart (8, 26, 44, 62, 80),
// and each label sits 2 below its list so the text lines up. Template order is creation and tab
// order, so the TV mode and aspect controls, listed last, are reached after Cancel even though
// they sit above the volume row.
DialogTemplate make()
{
    DialogTemplate t;
    t.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.title = "Output Settings";
    t.fontName = "Arial";
    t.pointSize = 9;
    // Cancel ends at x 220 + 35 = 255 and y 135 + 12 = 147, inside 279 by 151. The etched line at
    // y 129 separates Ok and Cancel from the settings.
    t.cx = 279;
    t.cy = 151;
    t.controls = {
        label("Output format", 12, 10, 43, 8),
        list(ids::settings::FormatList, 65, 8, 198, 97,
             {"AVI Format (*.avi)", "MPEG1 Format (*.mpg)", "MPEG2 Format (*.mpg)", "DivX Format (*.avi)",
              "Xvid Format (*.avi)", "VCD compatible MPEG1 Format (*.mpg)", "SVCD compatible MPEG2 Format (*.mpg)",
              "DVD compatible MPEG2 Format (*.vob)", "WMV Format (*.wmv)", "ASF Format (*.ASF)",
              "MP4 H.264 Format (*.mp4)", "MP4 H.265 Format (*.mp4)", "WebM VP9 Format (*.webm)",
              "MKV AV1 Format (*.mkv)"}),
        label("Output quality", 12, 28, 43, 8),
        // The AVI levels, replaced as soon as the dialog fills the list for the
        // chosen format.
        list(ids::settings::QualityList, 65, 26, 198, 80,
             {"1.Lowest (video bitrate: 384kbps; audio bitrate: 64kbps)",
              "2.Lower  (video bitrate: 512kbps; audio bitrate: 80kbps)",
              "3.Low    (video bitrate: 640kbps; audio bitrate: 96kbps)",
              "4.Normal (video bitrate: 768kbps; audio bitrate: 96kbps)",
              "5.Medium (video bitrate:1000kbps; audio bitrate:128kbps)",
              "6.Good   (video bitrate:1200kbps; audio bitrate:128kbps)",
              "7.Better (video bitrate:1500kbps; audio bitrate:160kbps)",
              "8.High   (video bitrate:2000kbps; audio bitrate:192kbps)",
              "9.Best   (video bitrate:2500kbps; audio bitrate:224kbps)"}),
        label("Video codec", 12, 46, 39, 8),
        list(ids::settings::VideoCodecList, 65, 44, 65, 41),
        label("Audio codec", 149, 46, 39, 8),
        list(ids::settings::AudioCodecList, 198, 44, 65, 41),
        label("Resolution", 12, 64, 35, 8),
        list(ids::settings::ResolutionList, 65, 62, 65, 209),
        label("Frame rate", 149, 64, 35, 8),
        list(ids::settings::FrameRateList, 198, 62, 65, 99),
        dialogItem(WC_BUTTONA, "Add letter box to keep aspect ratio", ids::settings::LetterboxCheck, 64, 113, 121, 10, BS_AUTOCHECKBOX | WS_TABSTOP),
        label("Volume", 12, 101, 25, 8),
        dialogItem(TRACKBAR_CLASSA, "", ids::settings::VolumeSlider, 62, 101, 70, 9, TBS_HORZ | TBS_BOTH | TBS_NOTICKS | WS_TABSTOP),
        dialogItem(WC_STATICA, "+0db", ids::settings::VolumeText, 149, 100, 38, 8, SS_LEFT),
        dialogItem(WC_STATICA, "", IDC_STATIC, 7, 129, 263, 1, SS_ETCHEDHORZ),
        dialogItem(WC_BUTTONA, "Ok", IDOK, 173, 135, 35, 12, BS_PUSHBUTTON | WS_TABSTOP),
        dialogItem(WC_BUTTONA, "Cancel", IDCANCEL, 220, 135, 35, 12, BS_PUSHBUTTON | WS_TABSTOP),
        label("TV mode", 12, 82, 29, 8),
        list(ids::settings::TvModeList, 65, 80, 65, 30),
        label("Aspect ratio", 149, 82, 38, 8),
        list(ids::settings::AspectList, 198, 80, 65, 79),
    };
    return t;
}

} // namespace

const DialogTemplate& outputSettingsTemplate()
{
    // Built once, on the first call, so every opening of the dialog shares one template.
    static const DialogTemplate settings = make();
    return settings;
}

} // namespace lumo::res
