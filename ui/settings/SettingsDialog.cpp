/*
 * Edits the conversion settings through a working copy, copy_, that OnInitDialog takes. Each
 * *Content function maps the current output format to a ListContent: the texts a list shows, the
 * copy's field that holds its index (or null), and whether the user may change it. fill puts a
 * content into its combo box and selects the stored index. remember writes a selection back only
 * into an enabled list's field. OnOK checks the fit size and then commits the whole copy to
 * settings_ at once, which is the only place settings_ changes.
 */
#include "ui/settings/SettingsDialog.h"

#include "engine/ModernFormats.h"
#include "engine/OutputFormat.h"
#include "framework/AfxMessageBox.h"
#include "ui/settings/AspectLabels.h"

#include <iterator>
#include <map>
#include <vector>

namespace {

using namespace ids::settings;


// The list texts are part of the data format: a choice is stored as the
// index of its item, so neither order nor spelling may change.
constexpr const char* AviQualities[] = {
    "1.Lowest (video bitrate: 384kbps; audio bitrate: 64kbps)",
    "2.Lower  (video bitrate: 512kbps; audio bitrate: 80kbps)",
    "3.Low    (video bitrate: 640kbps; audio bitrate: 96kbps)",
    "4.Normal (video bitrate: 768kbps; audio bitrate: 96kbps)",
    "5.Medium (video bitrate:1000kbps; audio bitrate:128kbps)",
    "6.Good   (video bitrate:1200kbps; audio bitrate:128kbps)",
    "7.Better (video bitrate:1500kbps; audio bitrate:160kbps)",
    "8.High   (video bitrate:2000kbps; audio bitrate:192kbps)",
    "9.Best   (video bitrate:2500kbps; audio bitrate:224kbps)",
};
// Shared by MPEG-1 and VCD, which both store their choice in mpeg1Quality.
constexpr const char* Mpeg1Qualities[] = {
    "1.Low    (video bitrate: 512kbps; audio bitrate: 96kbps)",
    "2.Normal (video bitrate: 640kbps; audio bitrate:128kbps)",
    "3.Medium (video bitrate: 800kbps; audio bitrate:128kbps)",
    "4.Good   (video bitrate:1000kbps; audio bitrate:192kbps)",
    "5.Best   (video bitrate:1152kbps; audio bitrate:192kbps)",
};
// MPEG-2 alone; SVCD and DVD have their own tables below.
constexpr const char* Mpeg2Qualities[] = {
    "1.Lower  (video bitrate: 800kbps; audio bitrate: 96kbps)",
    "2.Low    (video bitrate:1200kbps; audio bitrate:112kbps)",
    "3.Normal (video bitrate:1600kbps; audio bitrate:128kbps)",
    "4.Medium (video bitrate:2000kbps; audio bitrate:160kbps)",
    "5.Good   (video bitrate:3000kbps; audio bitrate:224kbps)",
    "6.Best   (video bitrate:5000kbps; audio bitrate:224kbps)",
};
constexpr const char* SvcdQualities[] = {
    "1.Low    (video bitrate: 800kbps; audio bitrate:128kbps)",
    "2.Normal (video bitrate:1200kbps; audio bitrate:192kbps)",
    "3.Medium (video bitrate:1600kbps; audio bitrate:224kbps)",
    "4.Good   (video bitrate:2000kbps; audio bitrate:224kbps)",
    "5.Best   (video bitrate:2500kbps; audio bitrate:224kbps)",
};
// DVD differs from MPEG-2 only in the first level's audio bitrate.
constexpr const char* DvdQualities[] = {
    "1.Lower  (video bitrate: 800kbps; audio bitrate:112kbps)",
    "2.Low    (video bitrate:1200kbps; audio bitrate:112kbps)",
    "3.Normal (video bitrate:1600kbps; audio bitrate:128kbps)",
    "4.Medium (video bitrate:2000kbps; audio bitrate:160kbps)",
    "5.Good   (video bitrate:3000kbps; audio bitrate:224kbps)",
    "6.Best   (video bitrate:5000kbps; audio bitrate:224kbps)",
};
// WMV and ASF share this table and also the one field, wmvQuality, so a choice made under one
// shows under the other.
constexpr const char* WmvQualities[] = {
    "1.Lowest (video bitrate: 192kbps; audio bitrate: 64kbps)",
    "2.Lower  (video bitrate: 256kbps; audio bitrate: 64kbps)",
    "3.Low    (video bitrate: 384kbps; audio bitrate: 80kbps)",
    "4.Normal (video bitrate: 640kbps; audio bitrate: 96kbps)",
    "5.Medium (video bitrate: 768kbps; audio bitrate:128kbps)",
    "6.Good   (video bitrate:1000kbps; audio bitrate:128kbps)",
    "7.Better (video bitrate:1250kbps; audio bitrate:160kbps)",
    "8.High   (video bitrate:1500kbps; audio bitrate:192kbps)",
    "9.Best   (video bitrate:2000kbps; audio bitrate:224kbps)",
};

// A one-item list is shown disabled with no field behind it. Only the ASF list and the list for
// formats the switch does not name offer a real choice.
constexpr const char* AviVideoCodecs[] = {"Divx", "Xvid"};
constexpr const char* Mpeg1VideoCodecs[] = {"MPEG1"};
constexpr const char* Mpeg2VideoCodecs[] = {"MPEG2"};
constexpr const char* DivxVideoCodecs[] = {"Divx"};
constexpr const char* XvidVideoCodecs[] = {"Xvid"};
constexpr const char* WmvVideoCodecs[] = {"WMV8"};
constexpr const char* AsfVideoCodecs[] = {"msmpeg4", "msmpeg4v2", "WMV8"};

// One table serves DivX, Xvid and the default case, but each of these keeps its own field.
constexpr const char* AviAudioCodecs[] = {"MP3", "AC3"};
constexpr const char* MpegAudioCodecs[] = {"MP2"};
constexpr const char* DvdAudioCodecs[] = {"AC3", "MP2"};
constexpr const char* WindowsMediaAudioCodecs[] = {"WMAv1", "WMAv2"};

// Today's formats each have one fixed codec, so these lists are only shown.
constexpr const char* H264VideoCodecs[] = {"H.264"};
constexpr const char* H265VideoCodecs[] = {"H.265"};
constexpr const char* Vp9VideoCodecs[] = {"VP9"};
constexpr const char* Av1VideoCodecs[] = {"AV1"};
constexpr const char* AacAudioCodecs[] = {"AAC"};
constexpr const char* OpusAudioCodecs[] = {"Opus"};

// The texts of one of today's lists, gathered once per list and kept for
// the life of the program, as the tables they come from.
template <typename Item>
std::span<const char* const> textsOf(std::span<const Item> items)
{
    // The map is keyed by the table's address, and std::map keeps its elements in place on insert.
    // The vector returned for a table therefore stays valid after other tables are added, and the
    // span into it stays good for later calls.
    static std::map<const Item*, std::vector<const char*>> lists;
    std::vector<const char*>& texts = lists[items.data()];
    if (texts.empty())
        for (const Item& item : items)
            texts.push_back(item.text);
    return texts;
}

// Index 0 is NTSC and 1 is PAL. The disc lists below are in the same order, so tvMode also picks
// their item. For example, tvMode 1 on DVD shows "720 x 576" and "25.0 fps".
constexpr const char* TvModes[] = {"NTSC", "PAL"};
// Shown disabled where a format offers no such choice.
constexpr const char* NoChoice[] = {"None"};

// Indexes of the resolution tables of the geometry code; the MPEG group's
// table lacks 480 x 272 and 624 x 352.
constexpr const char* AnyResolutions[] = {
    "Original",  "80 x 60",   "96 x 72",   "128 x 96",  "160 x 120", "176 x 120", "176 x 144",
    "192 x 144", "240 x 180", "320 x 200", "320 x 240", "352 x 240", "352 x 288", "480 x 272",
    "480 x 480", "480 x 576", "624 x 352", "640 x 480", "720 x 480", "720 x 576",
};
// After index 12 the indexes differ from AnyResolutions: "480 x 480" is 13 here and 14 there. That
// is why MPEG keeps mpegResolution apart from aviResolution.
constexpr const char* MpegResolutions[] = {
    "Original",  "80 x 60",   "96 x 72",   "128 x 96",  "160 x 120", "176 x 120", "176 x 144",
    "192 x 144", "240 x 180", "320 x 200", "320 x 240", "352 x 240", "352 x 288", "480 x 480",
    "480 x 576", "640 x 480", "720 x 480", "720 x 576",
};
constexpr const char* VcdResolutions[] = {"352 x 240", "352 x 288"};
constexpr const char* SvcdResolutions[] = {"480 x 480", "480 x 576"};
constexpr const char* DvdResolutions[] = {"720 x 480", "720 x 576"};

constexpr const char* AviFrameRates[] = {"Original", "14.985 fps", "20.0 fps", "23.976 fps",
                                         "24.0 fps", "25.0 fps",   "29.97 fps", "30.0 fps"};
constexpr const char* MpegFrameRates[] = {"Original", "23.976 fps", "24.0 fps", "25.0 fps", "29.97 fps", "30.0 fps"};
constexpr const char* VcdFrameRates[] = {"23.976 fps", "25.0 fps"};
constexpr const char* SvcdDvdFrameRates[] = {"29.97 fps", "25.0 fps"};
// WMV and ASF take the frame rate on their own; the list is disabled.
constexpr const char* AutoFrameRate[] = {"Auto"};



// The sizes of the pick list, in its order.
constexpr int FitSizes[] = {8, 10, 25, 50, 100, 700, 4300};

// A whole number of MB from 1 to the largest, else 0.
int parseMegabytes(const char* text)
{
    // An empty text, any non-digit (a sign or a space included) or "0" gives 0, which callers take
    // as no size. Leading zeros are allowed: "007" gives 7.
    long long value = 0;
    if (!*text)
        return 0;
    for (; *text; ++text) {
        if (*text < '0' || *text > '9')
            return 0;
        value = value * 10 + (*text - '0');
        // Checked after each digit, so value never passes FitSizeLargestMb and cannot overflow.
        // For "700" value goes 7, 70, 700.
        if (value > FitSizeLargestMb)
            return 0;
    }
    return static_cast<int>(value);
}

} // namespace

SettingsDialog::SettingsDialog(ConversionSettings& settings, CWnd* parent)
    : CDialog(Template, parent)
    , settings_(settings)
{
}

SettingsDialog::~SettingsDialog() = default;

const MessageMap* SettingsDialog::messageMap()
{
    static constexpr MessageMapEntry entries[] = {
        On::Control<&SettingsDialog::onFormatChanged>(CBN_SELCHANGE, FormatList),
        On::Control<&SettingsDialog::onQualityChanged>(CBN_SELCHANGE, QualityList),
        On::Control<&SettingsDialog::onVideoCodecChanged>(CBN_SELCHANGE, VideoCodecList),
        On::Control<&SettingsDialog::onAudioCodecChanged>(CBN_SELCHANGE, AudioCodecList),
        On::Control<&SettingsDialog::onTvModeChanged>(CBN_SELCHANGE, TvModeList),
        On::Control<&SettingsDialog::onResolutionChanged>(CBN_SELCHANGE, ResolutionList),
        On::Control<&SettingsDialog::onFrameRateChanged>(CBN_SELCHANGE, FrameRateList),
        On::Control<&SettingsDialog::onAspectChanged>(CBN_SELCHANGE, AspectList),
        On::Control<&SettingsDialog::onFitSizeClicked>(BN_CLICKED, FitSizeCheck),
        On::Control<&SettingsDialog::onFitSizePicked>(CBN_SELCHANGE, FitSizeList),
        On::HScroll<&SettingsDialog::onVolumeScroll>(),
    };
    static constexpr MessageMap map {&CDialog::messageMap, entries};
    return &map;
}

void SettingsDialog::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, FormatList, format_);
    DDX_Control(dx, QualityList, quality_);
    DDX_Control(dx, VideoCodecList, videoCodec_);
    DDX_Control(dx, AudioCodecList, audioCodec_);
    DDX_Control(dx, ResolutionList, resolution_);
    DDX_Control(dx, FrameRateList, frameRate_);
    DDX_Control(dx, LetterboxCheck, letterbox_);
    DDX_Control(dx, VolumeSlider, volume_);
    DDX_Control(dx, VolumeText, volumeText_);
    DDX_Control(dx, TvModeList, tvMode_);
    DDX_Control(dx, AspectList, aspect_);
    DDX_Control(dx, FitSizeCheck, fitSize_);
    DDX_Control(dx, FitSizeEdit, fitSizeText_);
    DDX_Control(dx, FitSizeList, fitSizeList_);
}

BOOL SettingsDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Taken before anything reads copy_. All edits land here until OnOK.
    copy_ = settings_;
    format_.SetCurSel(copy_.outputFormat);
    letterbox_.SetCheck(copy_.letterbox ? BST_CHECKED : BST_UNCHECKED);
    fitSize_.SetCheck(copy_.fitToSize ? BST_CHECKED : BST_UNCHECKED);
    CString size;
    size.Format("%d", copy_.fitSizeMb);
    fitSizeText_.SetWindowText(size);
    // Seven characters at most; parseMegabytes still checks the upper bound.
    fitSizeText_.LimitText(7);
    // No pick is shown at first, so the text box holds the size; picking later overwrites the
    // text.
    fitSizeList_.SetCurSel(-1);
    // Needs copy_.outputFormat, which is set above.
    fillFormatLists();
    // The slider position is the stored volume; showVolume shows it in dB relative to
    // VolumeZeroDecibels.
    volume_.SetRange(0, VolumeHighest);
    volume_.SetPos(copy_.volume);
    showVolume();
    return TRUE;
}

void SettingsDialog::OnOK()
{
    copy_.letterbox = letterbox_.GetCheck() == BST_CHECKED ? 1 : 0;
    // Read once at the end, as typing passes through other numbers. While
    // the size is in use, text that is no size is said and the dialog stays;
    // otherwise it keeps the last size that was one.
    CString size;
    fitSizeText_.GetWindowText(size);
    // Zero means the text is no valid size.
    const int mb = parseMegabytes(size);
    if (mb) {
        copy_.fitSizeMb = mb;
    } else if (copy_.fitToSize && fitsToSize(copy_.outputFormat)) {
        CString text;
        text.Format("Please enter a size in MB, a whole number from 1 to %d.", FitSizeLargestMb);
        AfxMessageBox(text, MB_ICONEXCLAMATION | MB_OK);
        fitSizeText_.SetFocus();
        fitSizeText_.SetSel(0, -1);
        return;
    }
    // Commits every field of the copy at once, the list choices made earlier included.
    settings_ = copy_;
    CDialog::OnOK();
}

// Every format has an enabled quality list. MPEG-1/VCD and WMV/ASF share fields, and today's
// formats get their texts through textsOf.
SettingsDialog::ListContent SettingsDialog::qualityContent()
{
    switch (copy_.outputFormat) {
    case Mpeg1:
    case Vcd: return {Mpeg1Qualities, &copy_.mpeg1Quality, true};
    case Mpeg2: return {Mpeg2Qualities, &copy_.mpeg2Quality, true};
    case Svcd: return {SvcdQualities, &copy_.svcdQuality, true};
    case Dvd: return {DvdQualities, &copy_.dvdQuality, true};
    case Wmv:
    case Asf: return {WmvQualities, &copy_.wmvQuality, true};
    case Mp4H264: return {textsOf(modernQualities(Mp4H264)), &copy_.mp4H264Quality, true};
    case Mp4H265: return {textsOf(modernQualities(Mp4H265)), &copy_.mp4H265Quality, true};
    case WebmVp9: return {textsOf(modernQualities(WebmVp9)), &copy_.webmQuality, true};
    case MkvAv1: return {textsOf(modernQualities(MkvAv1)), &copy_.av1Quality, true};
    default: return {AviQualities, &copy_.aviQuality, true};
    }
}

// Only ASF and the default case store a video codec; the other formats show a fixed one.
SettingsDialog::ListContent SettingsDialog::videoCodecContent()
{
    switch (copy_.outputFormat) {
    case Mpeg1:
    case Vcd: return {Mpeg1VideoCodecs, nullptr, false};
    case Mpeg2:
    case Svcd:
    case Dvd: return {Mpeg2VideoCodecs, nullptr, false};
    case DivX: return {DivxVideoCodecs, nullptr, false};
    case Xvid: return {XvidVideoCodecs, nullptr, false};
    case Wmv: return {WmvVideoCodecs, nullptr, false};
    case Asf: return {AsfVideoCodecs, &copy_.asfVideoCodec, true};
    case Mp4H264: return {H264VideoCodecs, nullptr, false};
    case Mp4H265: return {H265VideoCodecs, nullptr, false};
    case WebmVp9: return {Vp9VideoCodecs, nullptr, false};
    case MkvAv1: return {Av1VideoCodecs, nullptr, false};
    default: return {AviVideoCodecs, &copy_.aviVideoCodec, true};
    }
}

SettingsDialog::ListContent SettingsDialog::audioCodecContent()
{
    switch (copy_.outputFormat) {
    case Mpeg1:
    case Mpeg2:
    case Vcd:
    case Svcd: return {MpegAudioCodecs, nullptr, false};
    case DivX: return {AviAudioCodecs, &copy_.divxAudioCodec, true};
    case Xvid: return {AviAudioCodecs, &copy_.xvidAudioCodec, true};
    case Dvd: return {DvdAudioCodecs, &copy_.dvdAudioCodec, true};
    case Wmv: return {WindowsMediaAudioCodecs, &copy_.wmvAudioCodec, true};
    case Asf: return {WindowsMediaAudioCodecs, &copy_.asfAudioCodec, true};
    case Mp4H264:
    case Mp4H265: return {AacAudioCodecs, nullptr, false};
    case WebmVp9:
    case MkvAv1: return {OpusAudioCodecs, nullptr, false};
    default: return {AviAudioCodecs, &copy_.aviAudioCodec, true};
    }
}

// Only disc formats let the user pick the TV standard.
SettingsDialog::ListContent SettingsDialog::tvModeContent()
{
    if (isDiscGroup(copy_.outputFormat))
        return {TvModes, &copy_.tvMode, true};
    return {NoChoice, nullptr, false};
}

// The disc cases point at tvMode but are disabled. fill therefore selects by TV standard, while
// remember never writes a resolution index into tvMode.
SettingsDialog::ListContent SettingsDialog::resolutionContent()
{
    // The disc formats' size follows the TV standard, so the list only shows it.
    switch (copy_.outputFormat) {
    case Vcd: return {VcdResolutions, &copy_.tvMode, false};
    case Svcd: return {SvcdResolutions, &copy_.tvMode, false};
    case Dvd: return {DvdResolutions, &copy_.tvMode, false};
    case Mpeg1:
    case Mpeg2: return {MpegResolutions, &copy_.mpegResolution, true};
    case Mp4H264:
    case Mp4H265:
    case WebmVp9:
    case MkvAv1: return {textsOf(modernSizes()), &copy_.hdResolution, true};
    default: return {AnyResolutions, &copy_.aviResolution, true};
    }
}

SettingsDialog::ListContent SettingsDialog::frameRateContent()
{
    switch (copy_.outputFormat) {
    case Vcd: return {VcdFrameRates, &copy_.tvMode, false};
    case Svcd:
    case Dvd: return {SvcdDvdFrameRates, &copy_.tvMode, false};
    case Mpeg1:
    case Mpeg2: return {MpegFrameRates, &copy_.mpegFrameRate, true};
    case Wmv:
    case Asf: return {AutoFrameRate, nullptr, false};
    case Mp4H264:
    case Mp4H265:
    case WebmVp9:
    case MkvAv1: return {textsOf(modernFrameRates()), &copy_.hdFrameRate, true};
    default: return {AviFrameRates, &copy_.aviFrameRate, true};
    }
}

// The MPEG group is tested first, so a format in both groups would get the MPEG list and
// mpegAspect.
SettingsDialog::ListContent SettingsDialog::aspectContent()
{
    if (isMpegGroup(copy_.outputFormat))
        return {MpegAspects, &copy_.mpegAspect, true};
    if (isDiscGroup(copy_.outputFormat))
        return {DiscAspects, &copy_.dvdAspect, true};
    return {NoChoice, nullptr, false};
}

void SettingsDialog::fill(CComboBox& combo, const ListContent& content)
{
    // Rebuilt from scratch each time, so no item from the previous format stays.
    combo.ResetContent();
    for (const char* item : content.items)
        combo.AddString(item);
    // A stored index outside the list leaves the list without a selection.
    combo.SetCurSel(content.field ? *content.field : 0);
    // With a null field, item 0 is selected and the list is disabled; for one-item lists that item
    // is the fixed value.
    combo.EnableWindow(content.enabled);
}

void SettingsDialog::remember(const CComboBox& combo, const ListContent& content)
{
    // A disabled list only shows what another choice implies; a selection
    // change sent to it must not land in a field it does not own.
    if (content.field && content.enabled)
        *content.field = combo.GetCurSel();
}

void SettingsDialog::fillFormatLists()
{
    // Each list is rebuilt from copy_. Values are kept per field, so leaving a format and coming
    // back restores its earlier choices.
    fill(quality_, qualityContent());
    fill(videoCodec_, videoCodecContent());
    fill(audioCodec_, audioCodecContent());
    fill(tvMode_, tvModeContent());
    fill(resolution_, resolutionContent());
    fill(frameRate_, frameRateContent());
    fill(aspect_, aspectContent());
    enableFitSize();
}

void SettingsDialog::enableFitSize()
{
    // The check box follows the format. The edit box and pick list also need the box to be ticked.
    const bool applies = fitsToSize(copy_.outputFormat);
    fitSize_.EnableWindow(applies);
    fitSizeText_.EnableWindow(applies && copy_.fitToSize);
    fitSizeList_.EnableWindow(applies && copy_.fitToSize);
}

void SettingsDialog::showVolume()
{
    CString text;
    // Exactly VolumeZeroDecibels shows "+0db"; three positions above it show "+3db" and two below
    // show "-2db".
    if (copy_.volume >= VolumeZeroDecibels)
        text.Format("+%ddb", copy_.volume - VolumeZeroDecibels);
    else
        text.Format("-%ddb", VolumeZeroDecibels - copy_.volume);
    volumeText_.SetWindowText(text);
}

void SettingsDialog::onFormatChanged()
{
    // The format decides every other list's content and field, so all of them are refilled.
    copy_.outputFormat = format_.GetCurSel();
    fillFormatLists();
}

void SettingsDialog::onQualityChanged()
{
    remember(quality_, qualityContent());
}

void SettingsDialog::onVideoCodecChanged()
{
    remember(videoCodec_, videoCodecContent());
}

void SettingsDialog::onAudioCodecChanged()
{
    remember(audioCodec_, audioCodecContent());
}

void SettingsDialog::onTvModeChanged()
{
    remember(tvMode_, tvModeContent());
    // Disc formats show the resolution and frame rate that the TV standard selects, so both follow
    // a change here.
    fill(resolution_, resolutionContent());
    fill(frameRate_, frameRateContent());
}

void SettingsDialog::onResolutionChanged()
{
    remember(resolution_, resolutionContent());
}

void SettingsDialog::onFrameRateChanged()
{
    remember(frameRate_, frameRateContent());
}

void SettingsDialog::onAspectChanged()
{
    remember(aspect_, aspectContent());
}

void SettingsDialog::onFitSizeClicked()
{
    // The edit box and list are enabled or disabled to match at once.
    copy_.fitToSize = fitSize_.GetCheck() == BST_CHECKED ? 1 : 0;
    enableFitSize();
}

void SettingsDialog::onFitSizePicked()
{
    // -1 when nothing is picked; anything outside FitSizes is ignored.
    const int picked = fitSizeList_.GetCurSel();
    if (picked < 0 || picked >= static_cast<int>(std::size(FitSizes)))
        return;
    CString text;
    text.Format("%d", FitSizes[picked]);
    // The text is set as well as the field, because OnOK parses the text again and would otherwise
    // keep whatever was typed.
    fitSizeText_.SetWindowText(text);
    copy_.fitSizeMb = FitSizes[picked];
}

void SettingsDialog::onVolumeScroll(UINT, UINT, CWnd* control)
{
    // WM_HSCROLL can come from any horizontal scroll control, so only the volume slider's handle
    // is acted on.
    if (control && control->m_hWnd == volume_.m_hWnd) {
        copy_.volume = volume_.GetPos();
        showVolume();
    }
    // The scroll message then gets its default handling in every case.
    Default();
}
