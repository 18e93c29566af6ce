// The Output Settings dialog from its template on the headless display,
// driven the user's way: lists chosen with the mouse and keys, the slider
// moved by keys, Ok and Cancel clicked.
#include "common/ResourceIds.h"
#include "engine/ConversionSettings.h"
#include "engine/OutputFormat.h"
#include "framework/DialogTable.h"
#include "platform/controls/Controls.h"
#include "platform/display/Headless.h"
#include "platform/user/User.h"
#include "res/templates/DialogTemplates.h"
#include "tests/engine/SettingsPrinter.h"
#include "tests/gdi/Snapshot.h"
#include "ui/settings/SettingsDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using lumo::display::Headless;

namespace {

using Items = std::vector<std::string>;

// Expected quality items for AVI and the formats sharing its quality field, in list order; a
// quality setting stores the index into such a list, so aviQuality 6 selects item 7.Better.
const Items AviQualities = {
    "1.Lowest (video bitrate: 384kbps; audio bitrate: 64kbps)", "2.Lower  (video bitrate: 512kbps; audio bitrate: 80kbps)",
    "3.Low    (video bitrate: 640kbps; audio bitrate: 96kbps)", "4.Normal (video bitrate: 768kbps; audio bitrate: 96kbps)",
    "5.Medium (video bitrate:1000kbps; audio bitrate:128kbps)", "6.Good   (video bitrate:1200kbps; audio bitrate:128kbps)",
    "7.Better (video bitrate:1500kbps; audio bitrate:160kbps)", "8.High   (video bitrate:2000kbps; audio bitrate:192kbps)",
    "9.Best   (video bitrate:2500kbps; audio bitrate:224kbps)"};
const Items Mpeg1Qualities = {
    "1.Low    (video bitrate: 512kbps; audio bitrate: 96kbps)", "2.Normal (video bitrate: 640kbps; audio bitrate:128kbps)",
    "3.Medium (video bitrate: 800kbps; audio bitrate:128kbps)", "4.Good   (video bitrate:1000kbps; audio bitrate:192kbps)",
    "5.Best   (video bitrate:1152kbps; audio bitrate:192kbps)"};
const Items Mpeg2Qualities = {
    "1.Lower  (video bitrate: 800kbps; audio bitrate: 96kbps)", "2.Low    (video bitrate:1200kbps; audio bitrate:112kbps)",
    "3.Normal (video bitrate:1600kbps; audio bitrate:128kbps)", "4.Medium (video bitrate:2000kbps; audio bitrate:160kbps)",
    "5.Good   (video bitrate:3000kbps; audio bitrate:224kbps)", "6.Best   (video bitrate:5000kbps; audio bitrate:224kbps)"};
const Items SvcdQualities = {
    "1.Low    (video bitrate: 800kbps; audio bitrate:128kbps)", "2.Normal (video bitrate:1200kbps; audio bitrate:192kbps)",
    "3.Medium (video bitrate:1600kbps; audio bitrate:224kbps)", "4.Good   (video bitrate:2000kbps; audio bitrate:224kbps)",
    "5.Best   (video bitrate:2500kbps; audio bitrate:224kbps)"};
const Items DvdQualities = {
    "1.Lower  (video bitrate: 800kbps; audio bitrate:112kbps)", "2.Low    (video bitrate:1200kbps; audio bitrate:112kbps)",
    "3.Normal (video bitrate:1600kbps; audio bitrate:128kbps)", "4.Medium (video bitrate:2000kbps; audio bitrate:160kbps)",
    "5.Good   (video bitrate:3000kbps; audio bitrate:224kbps)", "6.Best   (video bitrate:5000kbps; audio bitrate:224kbps)"};
const Items WmvQualities = {
    "1.Lowest (video bitrate: 192kbps; audio bitrate: 64kbps)", "2.Lower  (video bitrate: 256kbps; audio bitrate: 64kbps)",
    "3.Low    (video bitrate: 384kbps; audio bitrate: 80kbps)", "4.Normal (video bitrate: 640kbps; audio bitrate: 96kbps)",
    "5.Medium (video bitrate: 768kbps; audio bitrate:128kbps)", "6.Good   (video bitrate:1000kbps; audio bitrate:128kbps)",
    "7.Better (video bitrate:1250kbps; audio bitrate:160kbps)", "8.High   (video bitrate:1500kbps; audio bitrate:192kbps)",
    "9.Best   (video bitrate:2000kbps; audio bitrate:224kbps)"};

// Sizes for the free-form formats; index 13 is 480 x 272.
const Items AllSizes = {"Original",  "80 x 60",   "96 x 72",   "128 x 96",  "160 x 120", "176 x 120", "176 x 144",
                        "192 x 144", "240 x 180", "320 x 200", "320 x 240", "352 x 240", "352 x 288", "480 x 272",
                        "480 x 480", "480 x 576", "624 x 352", "640 x 480", "720 x 480", "720 x 576"};
// The MPEG table lacks 480 x 272 and 624 x 352, so the same index names another size than in
// AllSizes: 13 here is 480 x 480.
const Items MpegSizes = {"Original",  "80 x 60",   "96 x 72",   "128 x 96",  "160 x 120", "176 x 120",
                         "176 x 144", "192 x 144", "240 x 180", "320 x 200", "320 x 240", "352 x 240",
                         "352 x 288", "480 x 480", "480 x 576", "640 x 480", "720 x 480", "720 x 576"};
// Frame rates for the free-form formats; index 1 is 14.985 fps.
const Items AviRates = {"Original", "14.985 fps", "20.0 fps", "23.976 fps", "24.0 fps", "25.0 fps", "29.97 fps", "30.0 fps"};
// Today's formats.
const Items H264Qualities = {
    "1.Lowest (constant quality: CRF 30; audio bitrate: 96kbps)",
    "2.Low    (constant quality: CRF 27; audio bitrate:128kbps)",
    "3.Normal (constant quality: CRF 24; audio bitrate:128kbps)",
    "4.Good   (constant quality: CRF 22; audio bitrate:160kbps)",
    "5.High   (constant quality: CRF 20; audio bitrate:192kbps)",
    "6.Best   (constant quality: CRF 18; audio bitrate:256kbps)",
};
const Items H265Qualities = {
    "1.Lowest (constant quality: CRF 32; audio bitrate: 96kbps)",
    "2.Low    (constant quality: CRF 29; audio bitrate:128kbps)",
    "3.Normal (constant quality: CRF 26; audio bitrate:128kbps)",
    "4.Good   (constant quality: CRF 24; audio bitrate:160kbps)",
    "5.High   (constant quality: CRF 22; audio bitrate:192kbps)",
    "6.Best   (constant quality: CRF 20; audio bitrate:256kbps)",
};
const Items Vp9Qualities = {
    "1.Lowest (constant quality: CRF 42; audio bitrate: 64kbps)",
    "2.Low    (constant quality: CRF 38; audio bitrate: 96kbps)",
    "3.Normal (constant quality: CRF 35; audio bitrate: 96kbps)",
    "4.Good   (constant quality: CRF 32; audio bitrate:128kbps)",
    "5.High   (constant quality: CRF 28; audio bitrate:160kbps)",
    "6.Best   (constant quality: CRF 24; audio bitrate:192kbps)",
};
const Items Av1Qualities = {
    "1.Lowest (constant quality: CRF 45; audio bitrate: 64kbps)",
    "2.Low    (constant quality: CRF 41; audio bitrate: 96kbps)",
    "3.Normal (constant quality: CRF 38; audio bitrate: 96kbps)",
    "4.Good   (constant quality: CRF 35; audio bitrate:128kbps)",
    "5.High   (constant quality: CRF 30; audio bitrate:160kbps)",
    "6.Best   (constant quality: CRF 26; audio bitrate:192kbps)",
};
// Sizes for the H.264, H.265, VP9 and AV1 formats; index 4 is 1280 x 720.
const Items HdSizes = {"Original",   "426 x 240",   "640 x 360",   "854 x 480",
                       "1280 x 720", "1920 x 1080", "2560 x 1440", "3840 x 2160"};
// Frame rates for the same formats; index 7 is 59.94 fps.
const Items HdRates = {"Original", "23.976 fps", "24.0 fps",  "25.0 fps", "29.97 fps",
                       "30.0 fps", "50.0 fps",   "59.94 fps", "60.0 fps"};
const Items MpegRates = {"Original", "23.976 fps", "24.0 fps", "25.0 fps", "29.97 fps", "30.0 fps"};
// Aspects for the MPEG formats; the disc formats get only the two TV aspects below.
const Items MpegAspects = {"1:1    (PC VAG)", "4:3    (Standard TV)", "16:9   (Wide screen TV)", "2.21:1 (CinemaScope movie)"};
const Items DiscAspects = {"4:3    (Standard TV)", "16:9   (Wide screen TV)"};
const Items Mp3Ac3 = {"MP3", "AC3"};
const Items Wma = {"WMAv1", "WMAv2"};
// What a list holds when the chosen format offers no choice for it; such lists are also disabled.
const Items NoChoice = {"None"};

using namespace ids::settings;


// One combo box as the test sees it: its items, the selected index, CB_ERR when none, and whether
// it is enabled, compared whole so a failure shows all three.
struct ListState {
    Items items;
    int selection;
    bool enabled;
    bool operator==(const ListState&) const = default;
};

// Prints a ListState so a failed comparison shows both sides.
std::ostream& operator<<(std::ostream& out, const ListState& s)
{
    out << "{";
    for (const auto& item : s.items)
        out << '"' << item << "\" ";
    return out << "selection " << s.selection << (s.enabled ? ", enabled}" : ", disabled}");
}

// A script run inside the dialog's own modal loop, once it is up. Nested
// pumping skips the loop's dialog-manager keys, so a script that closes
// with a key only queues it and leaves it to the loop.
struct ModalScript {
    // The dialog whose modal loop runs the steps; it may be the fixture's own or one made in the
    // test.
    SettingsDialog* dialog;
    std::function<void()> steps;
    // Timer that ends a stuck dialog; zero until the steps have run.
    UINT_PTR safety = 0;
};
// The one script running, reached by the timer callbacks, which get no user data; runModal sets it
// before DoModal and clears it after.
ModalScript*& runningScript()
{
    static ModalScript* script = nullptr;
    return script;
}

// Ends a dialog that the script failed to close, so a broken test fails
// instead of waiting forever.
void CALLBACK endStuckDialog(HWND, UINT, UINT_PTR timer, DWORD)
{
    // Killed first so it fires once. The dialog is ended with -2 only while it still exists and
    // its loop still runs, so a dialog the steps closed is left alone and DoModal returns -2 only
    // for a stuck one.
    KillTimer(nullptr, timer);
    ModalScript* script = runningScript();
    if (script && script->dialog->m_hWnd && script->dialog->ContinueModal())
        script->dialog->EndDialog(-2);
}

void CALLBACK runScript(HWND, UINT, UINT_PTR timer, DWORD)
{
    ModalScript* script = runningScript();
    // The modal loop shows the dialog only once its queue is empty.
    if (!script || !script->dialog->m_hWnd || !IsWindowVisible(script->dialog->m_hWnd))
        return;
    // The start timer is killed only once the dialog is up, and pending messages are handled
    // before the steps run.
    KillTimer(nullptr, timer);
    Headless::runUntilIdle();
    script->steps();
    // The safety timer starts only after the steps, giving the loop 5 seconds to handle any
    // closing key the steps queued.
    script->safety = SetTimer(nullptr, 0, 5000, &endStuckDialog);
}

class SettingsDialogTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Static, so the headless display is opened once per process, however many times the suite
        // is set up.
        static const bool opened = Headless::open();
        ASSERT_TRUE(opened);
        InitCommonControls();
        // Maps the dialog's template id to the template built in code, so Create and DoModal find
        // it.
        static const DialogResource dialogs[] = {{SettingsDialog::Template, &lumo::res::outputSettingsTemplate()}};
        AfxSetResourceDialogs(dialogs);
    }

    void SetUp() override
    {
        // The pointer goes to the same spot before each test, so no test starts from the pointer
        // state another left.
        Headless::mouseMove(1000, 700);
        Headless::runUntilIdle();
    }

    void TearDown() override
    {
        // Only a dialog opened by show() is still open here; a modal one has ended before runModal
        // returned.
        if (dialog.m_hWnd)
            dialog.DestroyWindow();
        Headless::runUntilIdle();
    }

    // Shown without a modal loop, for looking at the lists.
    void show()
    {
        ASSERT_TRUE(dialog.Create(SettingsDialog::Template));
        dialog.ShowWindow(SW_SHOW);
        Headless::runUntilIdle();
    }

    INT_PTR runModal(std::function<void()> steps) { return runModal(dialog, std::move(steps)); }
    INT_PTR runModal(SettingsDialog& modal, std::function<void()> steps)
    {
        // script lives on this frame, which outlasts DoModal, so the timer callbacks can use it
        // through runningScript until it is cleared below.
        ModalScript script {&modal, std::move(steps)};
        runningScript() = &script;
        // While the modal dialog runs, the helpers look at it instead of the fixture's dialog;
        // reset after it ends.
        shown_ = &modal;
        // DoModal returns only when the dialog closes, so the steps start from a 10 ms timer that
        // fires inside its loop.
        const UINT_PTR start = SetTimer(nullptr, 0, 10, &runScript);
        const INT_PTR result = modal.DoModal();
        // Both timers are killed, so neither fires into a later test.
        KillTimer(nullptr, start);
        KillTimer(nullptr, script.safety);
        runningScript() = nullptr;
        shown_ = &dialog;
        return result;
    }

    // Looks in whichever dialog the helpers currently point at.
    HWND control(int id) const { return GetDlgItem(shown_->m_hWnd, id); }

    static void press(UINT key, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            // Each key is handled fully before the next, so every press is one step the list or
            // slider sees.
            Headless::pressKey(key);
            Headless::runUntilIdle();
        }
    }

    void clickOn(int id)
    {
        RECT r {};
        // The control's window rectangle is in screen coordinates, as the headless click expects,
        // and the click goes to its centre.
        GetWindowRect(control(id), &r);
        // Far enough from the last click that no two make a double click.
        Headless::advanceTime(1000);
        Headless::click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        Headless::runUntilIdle();
    }

    // Clicks Ok expecting a message box; answers it with Enter and gives
    // back its text ("" when none came).
    std::string okAnsweringBox()
    {
        // Static because the timer callback is a lambda without captures, which can reach only
        // statics.
        static std::string said;
        static HWND owner = nullptr;
        said.clear();
        owner = shown_->m_hWnd;
        // Every 10 ms while Ok's handler runs: once a window other than the dialog is active, the
        // text of its child that contains MB is kept and Enter answers the box. Once said is
        // filled, later ticks return at once and press nothing more.
        const UINT_PTR watch = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) {
            HWND box = GetActiveWindow();
            if (!box || box == owner || !said.empty())
                return;
            for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                char text[160] = {};
                GetWindowTextA(child, text, sizeof text);
                if (std::string(text).find("MB") != std::string::npos)
                    said = text;
            }
            Headless::pressKey(VK_RETURN);
        });
        clickOn(IDOK);
        KillTimer(nullptr, watch);
        return said;
    }

    // Opens the list with the mouse, walks to the item with the keys and
    // takes it with Enter: one selection change, as a user makes it.
    void choose(int id, int index)
    {
        clickOn(id);
        // The click must open the drop-down, or the keys below would go to another control.
        ASSERT_TRUE(SendMessageA(control(id), CB_GETDROPPEDSTATE, 0, 0)) << "list " << id << " did not open";
        // Home then index Down presses reach the item from the top whatever was selected before;
        // index 3 is Home and three Downs.
        press(VK_HOME);
        press(VK_DOWN, index);
        press(VK_RETURN);
        // Enter closes the list with the walked item taken, which must be index.
        ASSERT_EQ(SendMessageA(control(id), CB_GETCURSEL, 0, 0), index) << "list " << id;
    }

    ListState list(int id) const
    {
        HWND combo = control(id);
        // CB_GETCURSEL gives CB_ERR when nothing is selected, which a test checks for an
        // out-of-range setting.
        ListState state {{}, static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0)), IsWindowEnabled(combo) != FALSE};
        const int count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[256] = {};
            // Every item in the tables above is shorter than the 256-byte buffer.
            SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            state.items.push_back(text);
        }
        return state;
    }

    std::string textOf(int id) const
    {
        char text[256] = {};
        GetWindowTextA(control(id), text, sizeof text);
        return text;
    }

    int selection(int id) const { return static_cast<int>(SendMessageA(control(id), CB_GETCURSEL, 0, 0)); }

    // The slider takes the keys once it has the focus.
    void moveSlider(UINT start, UINT step, int steps)
    {
        // Focus is set directly; Home or End puts the thumb at an end, and each step key moves it
        // one position.
        SetFocus(control(VolumeSlider));
        press(start);
        press(step, steps);
    }

    // The dialog keeps working on this object and writes it on Ok; declared before the dialog, so
    // it exists when the dialog is made.
    ConversionSettings settings;
    SettingsDialog dialog {settings};

private:
    // The dialog the helpers look at.
    SettingsDialog* shown_ = &dialog;
};

// Every field different from its neighbours, so a list that shows another
// format's field shows the wrong item.
ConversionSettings distinctSettings()
{
    ConversionSettings s;
    s.aviQuality = 6;
    s.mpeg1Quality = 1;
    s.mpeg2Quality = 2;
    s.svcdQuality = 3;
    s.dvdQuality = 0;
    s.wmvQuality = 7;
    s.aviVideoCodec = 1;
    s.asfVideoCodec = 0;
    s.aviAudioCodec = 1;
    s.divxAudioCodec = 0;
    s.xvidAudioCodec = 1;
    s.dvdAudioCodec = 1;
    s.wmvAudioCodec = 0;
    s.asfAudioCodec = 1;
    // Pal selects index 1 of the disc formats' TV list.
    s.tvMode = Pal;
    // 13 in both tables, which name different sizes: 480 x 272 for AVI and 480 x 480 for MPEG.
    s.aviResolution = 13;
    s.mpegResolution = 13;
    s.aviFrameRate = 1;
    s.mpegFrameRate = 4;
    s.mpegAspect = 3;
    s.dvdAspect = 0;
    // 27 is 7 above the slider's middle, shown as +7db.
    s.volume = 27;
    s.letterbox = 0;
    s.mp4H264Quality = 5;
    s.mp4H265Quality = 0;
    s.webmQuality = 1;
    s.av1Quality = 2;
    s.hdResolution = 4;
    s.hdFrameRate = 7;
    return s;
}

} // namespace

TEST_F(SettingsDialogTest, EachFormatShowsItsListsWithItsOwnChoices)
{
    // Assigned before show, so the lists open on these values.
    settings = distinctSettings();
    show();
    struct Case {
        OutputFormat format;
        ListState quality, video, audio, tv, resolution, frameRate, aspect;
    };
    // Formats without a TV standard or an aspect show a lone disabled None.
    const ListState noTv {NoChoice, 0, false};
    const ListState noAspect {NoChoice, 0, false};
    // WMV and ASF show a disabled Auto as their frame rate.
    const ListState autoRate {{"Auto"}, 0, false};
    // Each row gives one format's expected seven lists; selections follow distinctSettings, so
    // DivX shows audio 0 from divxAudioCodec while Xvid shows 1 from xvidAudioCodec, and the disc
    // formats show PAL sizes and rates because tvMode is Pal.
    const Case cases[] = {
        {Avi, {AviQualities, 6, true}, {{"Divx", "Xvid"}, 1, true}, {Mp3Ac3, 1, true}, noTv, {AllSizes, 13, true},
         {AviRates, 1, true}, noAspect},
        {Mpeg1, {Mpeg1Qualities, 1, true}, {{"MPEG1"}, 0, false}, {{"MP2"}, 0, false}, noTv, {MpegSizes, 13, true},
         {MpegRates, 4, true}, {MpegAspects, 3, true}},
        {Mpeg2, {Mpeg2Qualities, 2, true}, {{"MPEG2"}, 0, false}, {{"MP2"}, 0, false}, noTv, {MpegSizes, 13, true},
         {MpegRates, 4, true}, {MpegAspects, 3, true}},
        {DivX, {AviQualities, 6, true}, {{"Divx"}, 0, false}, {Mp3Ac3, 0, true}, noTv, {AllSizes, 13, true},
         {AviRates, 1, true}, noAspect},
        {Xvid, {AviQualities, 6, true}, {{"Xvid"}, 0, false}, {Mp3Ac3, 1, true}, noTv, {AllSizes, 13, true},
         {AviRates, 1, true}, noAspect},
        {Vcd, {Mpeg1Qualities, 1, true}, {{"MPEG1"}, 0, false}, {{"MP2"}, 0, false}, {{"NTSC", "PAL"}, 1, true},
         {{"352 x 240", "352 x 288"}, 1, false}, {{"23.976 fps", "25.0 fps"}, 1, false}, {DiscAspects, 0, true}},
        {Svcd, {SvcdQualities, 3, true}, {{"MPEG2"}, 0, false}, {{"MP2"}, 0, false}, {{"NTSC", "PAL"}, 1, true},
         {{"480 x 480", "480 x 576"}, 1, false}, {{"29.97 fps", "25.0 fps"}, 1, false}, {DiscAspects, 0, true}},
        {Dvd, {DvdQualities, 0, true}, {{"MPEG2"}, 0, false}, {{"AC3", "MP2"}, 1, true}, {{"NTSC", "PAL"}, 1, true},
         {{"720 x 480", "720 x 576"}, 1, false}, {{"29.97 fps", "25.0 fps"}, 1, false}, {DiscAspects, 0, true}},
        {Wmv, {WmvQualities, 7, true}, {{"WMV8"}, 0, false}, {Wma, 0, true}, noTv, {AllSizes, 13, true}, autoRate,
         noAspect},
        {Asf, {WmvQualities, 7, true}, {{"msmpeg4", "msmpeg4v2", "WMV8"}, 0, true}, {Wma, 1, true}, noTv,
         {AllSizes, 13, true}, autoRate, noAspect},
        {Mp4H264, {H264Qualities, 5, true}, {{"H.264"}, 0, false}, {{"AAC"}, 0, false}, noTv, {HdSizes, 4, true},
         {HdRates, 7, true}, noAspect},
        {Mp4H265, {H265Qualities, 0, true}, {{"H.265"}, 0, false}, {{"AAC"}, 0, false}, noTv, {HdSizes, 4, true},
         {HdRates, 7, true}, noAspect},
        {WebmVp9, {Vp9Qualities, 1, true}, {{"VP9"}, 0, false}, {{"Opus"}, 0, false}, noTv, {HdSizes, 4, true},
         {HdRates, 7, true}, noAspect},
        {MkvAv1, {Av1Qualities, 2, true}, {{"AV1"}, 0, false}, {{"Opus"}, 0, false}, noTv, {HdSizes, 4, true},
         {HdRates, 7, true}, noAspect},
    };
    // Visit the formats out of order, so each list is refilled from another
    // format's contents.
    for (int order : {9, 12, 1, 7, 10, 0, 5, 13, 2, 8, 3, 11, 6, 4}) {
        const Case& c = cases[order];
        // A format's enum value is also its index in the format list.
        choose(FormatList, c.format);
        // Names the format in any failure message, as the list spells it.
        SCOPED_TRACE(list(FormatList).items[c.format]);
        EXPECT_EQ(list(QualityList), c.quality);
        EXPECT_EQ(list(VideoCodecList), c.video);
        EXPECT_EQ(list(AudioCodecList), c.audio);
        EXPECT_EQ(list(TvModeList), c.tv);
        EXPECT_EQ(list(ResolutionList), c.resolution);
        EXPECT_EQ(list(FrameRateList), c.frameRate);
        EXPECT_EQ(list(AspectList), c.aspect);
    }
}

TEST_F(SettingsDialogTest, DefaultsAsShownAndSnapshot)
{
    show();
    EXPECT_EQ(textOf(FormatList), "AVI Format (*.avi)");
    // The list holds 14 formats, from AVI first to MKV AV1 last.
    EXPECT_EQ(list(FormatList).items.size(), 14u);
    EXPECT_EQ(list(FormatList).items[9], "ASF Format (*.ASF)");
    EXPECT_EQ(list(FormatList).items[10], "MP4 H.264 Format (*.mp4)");
    EXPECT_EQ(list(FormatList).items.back(), "MKV AV1 Format (*.mkv)");
    EXPECT_EQ(textOf(QualityList), "5.Medium (video bitrate:1000kbps; audio bitrate:128kbps)");
    // The whole list must be the AVI quality list, not only the selected item.
    EXPECT_EQ(list(QualityList).items, AviQualities) << "the template's placeholders are gone";
    EXPECT_EQ(textOf(VideoCodecList), "Divx");
    EXPECT_EQ(textOf(AudioCodecList), "MP3");
    EXPECT_EQ(textOf(TvModeList), "None");
    EXPECT_EQ(textOf(ResolutionList), "Original");
    EXPECT_EQ(textOf(FrameRateList), "Original");
    EXPECT_EQ(textOf(AspectList), "None");
    // The slider runs from 0 to 40 with the default 20 in the middle, shown as +0db.
    EXPECT_EQ(SendMessageA(control(VolumeSlider), TBM_GETPOS, 0, 0), 20);
    EXPECT_EQ(SendMessageA(control(VolumeSlider), TBM_GETRANGEMIN, 0, 0), 0);
    EXPECT_EQ(SendMessageA(control(VolumeSlider), TBM_GETRANGEMAX, 0, 0), 40);
    EXPECT_EQ(textOf(VolumeText), "+0db");
    EXPECT_EQ(SendMessageA(control(LetterboxCheck), BM_GETCHECK, 0, 0), BST_CHECKED);
    char title[64] = {};
    GetWindowTextA(dialog.m_hWnd, title, sizeof title);
    EXPECT_STREQ(title, "Output Settings");

    // Compares the rendered dialog with a stored golden image.
    const auto result = lumo::gdi::test::compareWithGolden("settings-defaults", Headless::window(dialog.m_hWnd));
    EXPECT_TRUE(result.ok) << result.message;
}

// The box applies where the video bitrate is free; the size field and its
// list only while the box is checked.
TEST_F(SettingsDialogTest, FitToSizeIsEnabledByFormatAndBox)
{
    const INT_PTR result = runModal([&] {
        const auto enabled = [&](int id) { return IsWindowEnabled(control(id)) != FALSE; };
        // Default size 25 MB; field and list stay disabled until the box is checked.
        EXPECT_EQ(textOf(FitSizeEdit), "25");
        EXPECT_FALSE(enabled(FitSizeEdit)) << "the box starts unchecked";
        EXPECT_FALSE(enabled(FitSizeList));
        // Checked once; after that each format alone decides whether the three controls are
        // enabled.
        clickOn(FitSizeCheck);
        for (int format = 0; format <= LastOutputFormat; ++format) {
            SCOPED_TRACE(format);
            choose(FormatList, format);
            // The disc formats turn off the box and both size controls even while it is checked.
            const bool applies = !isDiscGroup(format);
            EXPECT_EQ(enabled(FitSizeCheck), applies);
            EXPECT_EQ(enabled(FitSizeEdit), applies);
            EXPECT_EQ(enabled(FitSizeList), applies);
        }
        choose(FormatList, WebmVp9);
        // Item 1 of the size list puts 10 into the field.
        choose(FitSizeList, 1);
        EXPECT_EQ(textOf(FitSizeEdit), "10") << "a pick from the list fills the field";
        // Text that is no size, while the size is in use, is said and the
        // dialog stays with the text selected for typing over.
        SetFocus(control(FitSizeEdit));
        // End and two Backspaces clear the two digits of 10, and x leaves text that is no whole
        // number.
        press(VK_END);
        press(VK_BACK, 2);
        Headless::typeText("x");
        Headless::runUntilIdle();
        const std::string said = okAnsweringBox();
        EXPECT_EQ(said, "Please enter a size in MB, a whole number from 1 to 1000000.");
        ASSERT_TRUE(IsWindowVisible(GetParent(control(IDOK)))) << "the dialog stays open";
        // The focus is back in the field with the text selected, so typing 12 replaces x.
        EXPECT_EQ(GetFocus(), control(FitSizeEdit));
        Headless::typeText("12");
        Headless::runUntilIdle();
        EXPECT_EQ(textOf(FitSizeEdit), "12");
        clickOn(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(settings.fitToSize, 1);
    EXPECT_EQ(settings.fitSizeMb, 12);

    // A new dialog starts from what Ok committed: box checked, 12 MB, WebmVp9.
    SettingsDialog again(settings);
    const INT_PTR typed = runModal(again, [&] {
        SetFocus(control(FitSizeEdit));
        press(VK_END);
        press(VK_BACK, 2);
        Headless::typeText("40");
        Headless::runUntilIdle();
        // Unchecking disables the field; checking again keeps the typed 40 instead of resetting
        // it.
        clickOn(FitSizeCheck);
        EXPECT_FALSE(IsWindowEnabled(control(FitSizeEdit)));
        clickOn(FitSizeCheck);
        clickOn(IDOK);
    });
    EXPECT_EQ(typed, IDOK);
    EXPECT_EQ(settings.fitToSize, 1);
    EXPECT_EQ(settings.fitSizeMb, 40);
    EXPECT_EQ(settings.outputFormat, WebmVp9);

    // Unused, a size that is no size is no reason to stop: the last one stays.
    SettingsDialog unused(settings);
    const INT_PTR unchecked = runModal(unused, [&] {
        clickOn(FitSizeCheck);
        // Set without keys, since the field is disabled while the box is unchecked.
        SetWindowTextA(control(FitSizeEdit), "x");
        clickOn(IDOK);
    });
    EXPECT_EQ(unchecked, IDOK);
    EXPECT_EQ(settings.fitToSize, 0);
    // fitSizeMb keeps 40, and Ok went through with no message box.
    EXPECT_EQ(settings.fitSizeMb, 40);
}

TEST_F(SettingsDialogTest, CodecChoicesAreKeptPerFormatAndCommittedTogether)
{
    const INT_PTR result = runModal([&] {
        choose(FormatList, DivX);
        choose(AudioCodecList, 1); // AC3
        choose(FormatList, Xvid);
        EXPECT_EQ(textOf(AudioCodecList), "MP3") << "Xvid keeps its own audio choice";
        choose(FormatList, DivX);
        EXPECT_EQ(textOf(AudioCodecList), "AC3");
        choose(FormatList, Avi);
        EXPECT_EQ(textOf(AudioCodecList), "MP3");
        // With the AVI format chosen, item 1 of the video list goes into aviVideoCodec.
        choose(VideoCodecList, 1); // Xvid for the AVI format

        choose(FormatList, Wmv);
        choose(AudioCodecList, 0); // WMAv1
        choose(FormatList, Asf);
        EXPECT_EQ(textOf(AudioCodecList), "WMAv2") << "ASF's audio is its own";
        choose(VideoCodecList, 1); // msmpeg4v2
        choose(FormatList, Dvd);
        choose(AudioCodecList, 1); // MP2
        EXPECT_EQ(settings.divxAudioCodec, 0) << "nothing reaches the settings before Ok";
        clickOn(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // A default ConversionSettings with only the chosen fields changed; every other field must
    // still hold its default.
    ConversionSettings expected;
    expected.outputFormat = Dvd;
    expected.divxAudioCodec = 1;
    expected.aviVideoCodec = 1;
    expected.wmvAudioCodec = 0;
    expected.asfVideoCodec = 1;
    expected.dvdAudioCodec = 1;
    EXPECT_EQ(settings, expected);
}

// Every setting of the stored description is one the user can change here;
// a setting added without a way to change it fails.
TEST_F(SettingsDialogTest, EverySettingCanBeChangedByTheUser)
{
    struct Change {
        const char* member;
        OutputFormat format; // chosen first, so the list belongs to it
        int control;
        int value;
    };
    // One row per setting, each naming its field, the format to choose first, the control and a
    // value unlike the default; outputFormat is changed by choosing Svcd itself.
    const Change changes[] = {
        {"letterbox", Avi, LetterboxCheck, 0},      {"tvMode", Dvd, TvModeList, Pal},
        {"mpegAspect", Mpeg1, AspectList, 0},     {"dvdAspect", Dvd, AspectList, 0},
        {"aviQuality", Avi, QualityList, 0},      {"mpeg1Quality", Mpeg1, QualityList, 0},
        {"mpeg2Quality", Mpeg2, QualityList, 0},  {"svcdQuality", Svcd, QualityList, 0},
        {"dvdQuality", Dvd, QualityList, 0},      {"wmvQuality", Wmv, QualityList, 0},
        {"aviVideoCodec", Avi, VideoCodecList, 1},     {"asfVideoCodec", Asf, VideoCodecList, 0},
        {"aviAudioCodec", Avi, AudioCodecList, 1},     {"divxAudioCodec", DivX, AudioCodecList, 1},
        {"xvidAudioCodec", Xvid, AudioCodecList, 1},   {"dvdAudioCodec", Dvd, AudioCodecList, 1},
        {"wmvAudioCodec", Wmv, AudioCodecList, 0},     {"asfAudioCodec", Asf, AudioCodecList, 0},
        {"aviResolution", Avi, ResolutionList, 5}, {"mpegResolution", Mpeg2, ResolutionList, 5},
        {"aviFrameRate", Avi, FrameRateList, 3},  {"mpegFrameRate", Mpeg1, FrameRateList, 3},
        {"mp4H264Quality", Mp4H264, QualityList, 0}, {"mp4H265Quality", Mp4H265, QualityList, 5},
        {"webmQuality", WebmVp9, QualityList, 0}, {"av1Quality", MkvAv1, QualityList, 5},
        {"hdResolution", Mp4H265, ResolutionList, 5}, {"hdFrameRate", MkvAv1, FrameRateList, 2},
        {"volume", Avi, VolumeSlider, 3},         {"fitToSize", Mp4H264, FitSizeCheck, 1},
        {"fitSizeMb", Mp4H264, FitSizeList, 700}, {"outputFormat", Svcd, FormatList, Svcd},
    };
    ConversionSettings expected;
    // Walks the settings' own field list and builds expected through its member pointers; a field
    // without a row stops the test.
    for (const SettingField& setting : SettingFields) {
        const auto change = std::find_if(std::begin(changes), std::end(changes),
                                         [&](const Change& c) { return std::string(c.member) == setting.member; });
        ASSERT_NE(change, std::end(changes)) << "no way to change " << setting.member << " in the dialog";
        // A change to the default value would pass even if the dialog did nothing.
        ASSERT_NE(change->value, setting.defaultValue) << setting.member;
        expected.*setting.field = change->value;
    }
    // Every field has a row, so equal counts leave no row for a field the list lacks.
    ASSERT_EQ(std::size(changes), std::size(SettingFields));

    const INT_PTR result = runModal([&] {
        for (const Change& c : changes) {
            // Choosing the row's format first makes the control belong to it; for the outputFormat
            // row nothing else follows.
            choose(FormatList, c.format);
            if (c.control == LetterboxCheck || c.control == FitSizeCheck)
                clickOn(c.control);
            else if (c.control == FitSizeList)
                choose(FitSizeList, 5); // "700 MB"
            else if (c.control == VolumeSlider)
                moveSlider(VK_HOME, VK_RIGHT, c.value);
            else if (c.control != FormatList)
                choose(c.control, c.value);
        }
        clickOn(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(settings, expected);
}

TEST_F(SettingsDialogTest, FormatsOfOneFamilyShareTheirQuality)
{
    show();
    struct Case {
        OutputFormat first;
        int level;
        OutputFormat second;
        const char* shown;
    };
    // Pairs that share one quality field: MPEG1 and VCD, WMV and ASF, DivX and AVI; a level chosen
    // in the first shows in the second.
    const Case cases[] = {
        {Mpeg1, 0, Vcd, "1.Low    (video bitrate: 512kbps; audio bitrate: 96kbps)"},
        {Vcd, 4, Mpeg1, "5.Best   (video bitrate:1152kbps; audio bitrate:192kbps)"},
        {Wmv, 8, Asf, "9.Best   (video bitrate:2000kbps; audio bitrate:224kbps)"},
        {Asf, 1, Wmv, "2.Lower  (video bitrate: 256kbps; audio bitrate: 64kbps)"},
        {DivX, 0, Avi, "1.Lowest (video bitrate: 384kbps; audio bitrate: 64kbps)"},
    };
    for (const auto& c : cases) {
        choose(FormatList, c.first);
        choose(QualityList, c.level);
        choose(FormatList, c.second);
        EXPECT_EQ(textOf(QualityList), c.shown) << c.first << " then " << c.second;
    }
    // The other families kept theirs.
    const struct {
        // MPEG2, SVCD and DVD show their default levels, untouched by the loop above.
        OutputFormat format;
        const char* shown;
    } untouched[] = {
        {Mpeg2, "4.Medium (video bitrate:2000kbps; audio bitrate:160kbps)"},
        {Svcd, "5.Best   (video bitrate:2500kbps; audio bitrate:224kbps)"},
        {Dvd, "6.Best   (video bitrate:5000kbps; audio bitrate:224kbps)"},
    };
    for (const auto& u : untouched) {
        choose(FormatList, u.format);
        EXPECT_EQ(textOf(QualityList), u.shown);
    }
}

TEST_F(SettingsDialogTest, TvModeRefillsSizeAndFrameRateOfTheDiscFormats)
{
    show();
    const struct {
        OutputFormat format;
        const char* ntscSize;
        const char* ntscRate;
        const char* palSize;
        const char* palRate;
    } cases[] = {
        {Vcd, "352 x 240", "23.976 fps", "352 x 288", "25.0 fps"},
        {Svcd, "480 x 480", "29.97 fps", "480 x 576", "25.0 fps"},
        {Dvd, "720 x 480", "29.97 fps", "720 x 576", "25.0 fps"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ntscSize);
        choose(FormatList, c.format);
        // The disc formats start on NTSC, the default TV mode.
        EXPECT_EQ(textOf(TvModeList), "NTSC");
        EXPECT_EQ(textOf(ResolutionList), c.ntscSize);
        EXPECT_EQ(textOf(FrameRateList), c.ntscRate);
        choose(TvModeList, Pal);
        EXPECT_EQ(textOf(ResolutionList), c.palSize);
        EXPECT_EQ(textOf(FrameRateList), c.palRate);
        // Size and rate follow the TV standard and cannot be chosen by hand.
        EXPECT_FALSE(IsWindowEnabled(control(ResolutionList)));
        EXPECT_FALSE(IsWindowEnabled(control(FrameRateList)));
        choose(TvModeList, Ntsc);
        EXPECT_EQ(textOf(ResolutionList), c.ntscSize);
        EXPECT_EQ(textOf(FrameRateList), c.ntscRate);
    }
    // One standard for all disc formats.
    choose(TvModeList, Pal);
    // PAL chosen while on DVD carries over to VCD, one tvMode field for all three disc formats.
    choose(FormatList, Vcd);
    EXPECT_EQ(textOf(TvModeList), "PAL");
    EXPECT_EQ(textOf(ResolutionList), "352 x 288");
    // The free-form formats keep their own size and rate.
    choose(FormatList, Avi);
    // The free-form formats keep their own stored size and rate, still Original.
    EXPECT_EQ(textOf(ResolutionList), "Original");
    EXPECT_EQ(textOf(FrameRateList), "Original");
}

TEST_F(SettingsDialogTest, FreeFormListsWriteTheirFormatFamilysFields)
{
    const INT_PTR result = runModal([&] {
        choose(FormatList, Mpeg2);
        choose(ResolutionList, 13); // 480 x 480 in the MPEG table
        choose(FrameRateList, 2);
        // The aspect list writes mpegAspect for an MPEG format and dvdAspect for SVCD.
        choose(AspectList, 0);
        choose(FormatList, Svcd);
        choose(AspectList, 0);
        // Xvid shares the AVI fields, so its size and rate land in aviResolution and aviFrameRate.
        choose(FormatList, Xvid);
        choose(ResolutionList, 16); // 624 x 352
        choose(FrameRateList, 7);
        clickOn(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    ConversionSettings expected;
    expected.outputFormat = Xvid;
    expected.mpegResolution = 13;
    expected.mpegFrameRate = 2;
    expected.mpegAspect = 0;
    expected.dvdAspect = 0;
    expected.aviResolution = 16;
    expected.aviFrameRate = 7;
    EXPECT_EQ(settings, expected);
}

TEST_F(SettingsDialogTest, SliderShowsTheGainInDecibels)
{
    const INT_PTR result = runModal([&] {
        const struct {
            UINT start;
            UINT step;
            int steps;
            int position;
            const char* shown;
        } cases[] = {
            {VK_HOME, VK_RIGHT, 0, 0, "-20db"},  {VK_HOME, VK_RIGHT, 7, 7, "-13db"},
            {VK_HOME, VK_RIGHT, 20, 20, "+0db"}, {VK_END, VK_LEFT, 7, 33, "+13db"},
            {VK_END, VK_LEFT, 0, 40, "+20db"},   {VK_HOME, VK_RIGHT, 19, 19, "-1db"},
        };
        // Position p shows p - 20 db: 7 shows -13db and 33 shows +13db, reached from End with
        // seven Left presses.
        for (const auto& c : cases) {
            moveSlider(c.start, c.step, c.steps);
            EXPECT_EQ(SendMessageA(control(VolumeSlider), TBM_GETPOS, 0, 0), c.position);
            EXPECT_EQ(textOf(VolumeText), c.shown) << c.position;
        }
        // Dragged with the mouse, the read-out follows the thumb while it moves.
        HWND slider = control(VolumeSlider);
        RECT thumb {}, channel {};
        // The thumb's centre and the channel's left end are read in client coordinates and turned
        // into screen points for the headless mouse.
        SendMessageA(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
        SendMessageA(slider, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
        POINT grip {(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
        ClientToScreen(slider, &grip);
        POINT start {channel.left, 0};
        ClientToScreen(slider, &start);
        Headless::advanceTime(1000);
        Headless::mouseMove(grip.x, grip.y);
        Headless::mouseDown();
        // 20 pixels past the left end of the channel, so the position clamps to 0.
        Headless::mouseMove(start.x - 20, grip.y);
        Headless::runUntilIdle();
        EXPECT_EQ(textOf(VolumeText), "-20db") << "while the button is still down";
        Headless::mouseUp();
        Headless::runUntilIdle();
        EXPECT_EQ(SendMessageA(slider, TBM_GETPOS, 0, 0), 0);

        // Ends at 33, which Ok stores as the volume.
        moveSlider(VK_END, VK_LEFT, 7);
        clickOn(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(settings.volume, 33);
}

TEST_F(SettingsDialogTest, LetterboxIsReadOnlyOnOk)
{
    const INT_PTR result = runModal([&] {
        clickOn(LetterboxCheck);
        // The box changes at once, but the setting keeps 1 until Ok reads the box.
        EXPECT_EQ(SendMessageA(control(LetterboxCheck), BM_GETCHECK, 0, 0), BST_UNCHECKED);
        EXPECT_EQ(settings.letterbox, 1);
        clickOn(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(settings.letterbox, 0);
}

TEST_F(SettingsDialogTest, CancelAfterChangesLeavesEverySettingAsItWas)
{
    const struct {
        const char* how;
        // Ends the dialog from inside the steps; Esc is only queued there and handled by the loop
        // after the steps return.
        std::function<void()> close;
    } ways[] = {
        {"Cancel button", [this] { clickOn(IDCANCEL); }},
        {"Esc", [] { Headless::pressKey(VK_ESCAPE); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        // Each way starts from the same distinct values with a new dialog, so the first round
        // cannot affect the second.
        settings = distinctSettings();
        const ConversionSettings before = settings;
        SettingsDialog modal(settings);
        const INT_PTR result = runModal(modal, [&] {
            choose(FormatList, Dvd);
            choose(QualityList, 3);
            choose(AudioCodecList, 0);
            choose(TvModeList, Ntsc);
            choose(AspectList, 1);
            choose(FormatList, Asf);
            choose(VideoCodecList, 2);
            moveSlider(VK_HOME, VK_RIGHT, 3);
            clickOn(LetterboxCheck);
            way.close();
        });
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(settings, before);
    }
}

TEST_F(SettingsDialogTest, OkWithoutChangesCommitsTheSameValues)
{
    settings = distinctSettings();
    settings.outputFormat = Avi;
    settings.aviFrameRate = 9; // from a hand-edited file: beyond the list
    const ConversionSettings before = settings;
    const INT_PTR result = runModal([&] {
        EXPECT_EQ(selection(FrameRateList), CB_ERR) << "no item for an index beyond the list";
        // volume 27 is 7 above the middle.
        EXPECT_EQ(textOf(VolumeText), "+7db");
        clickOn(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // Ok writes back the out-of-range 9 unchanged rather than replacing it.
    EXPECT_EQ(settings, before);
}

TEST_F(SettingsDialogTest, ListsThatOnlyShowAChoiceStoreNothing)
{
    // A disabled list cannot be changed by the user; a selection change sent
    // to it by message must not land in the field of another format family.
    settings = distinctSettings();
    // 1, so a stray write of index 0 into dvdAspect shows in the comparison.
    settings.dvdAspect = 1;
    const struct {
        OutputFormat format;
        int list;
        int index;
    } cases[] = {
        {Dvd, ResolutionList, 0},  // would write aviResolution
        {Vcd, FrameRateList, 0},   // would write aviFrameRate
        {Wmv, FrameRateList, 0},   // "Auto"
        {Avi, AspectList, 0},      // "None", would write dvdAspect
        {Asf, TvModeList, 0},      // "None"
        {Mpeg1, VideoCodecList, 0},     // nothing to remember
    };
    ConversionSettings expected = settings;
    const INT_PTR result = runModal([&] {
        for (const auto& c : cases) {
            choose(FormatList, c.format);
            EXPECT_FALSE(IsWindowEnabled(control(c.list))) << c.list;
            // Gets past the disabled state by setting the selection and sending the change notice
            // a user's pick would cause.
            SendMessageA(control(c.list), CB_SETCURSEL, c.index, 0);
            SendMessageA(GetParent(control(c.list)), WM_COMMAND, MAKEWPARAM(c.list, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(control(c.list)));
        }
        clickOn(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // Only the format the loop ended on differs from the start.
    expected.outputFormat = Mpeg1;
    EXPECT_EQ(settings, expected);
}
