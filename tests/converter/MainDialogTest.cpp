// The main window in the headless display, driven like a person would:
// files added through the open dialog by keyboard and probed by the real
// lumoenc, conversions checked with ffprobe, a cancelled batch, a file that
// cannot be probed, the combos' refresh rules and the settings kept at exit.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/ConversionSettings.h"
#include "engine/OutputFormat.h"
#include "framework/CWinApp.h"
#include "platform/display/Headless.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/Profile.h"
#include "platform/controls/Controls.h"
#include "platform/user/User.h"
#include "platform/dialogs/Dialogs.h"
#include "res/ConverterResources.h"
#include "tests/converter/ConverterTestSupport.h"
#include "tests/converter/RecordingNotifications.h"
#include "tests/encoder/EncoderTestSupport.h"
#include "ui/main/MainDialog.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace fs = std::filesystem;
using converter_test::ScriptedUser;
using lumo::display::Headless;

namespace {

// The framework names message boxes after the application object.
CWinApp testApp;

// Three short clips made once for every test.
struct Clips {
    // Only paths here; SetUpTestSuite writes the files, and the name with a space and the mixed
    // extensions feed the output-name checks.
    lumotest::TempDir folder;
    std::string first = folder.file("first clip.mp4");
    std::string second = folder.file("second.avi");
    std::string third = folder.file("third.mp4");
    std::string broken = folder.file("broken.avi");
    // Stays false if any clip failed, with why holding the reason, so every test fails at SetUp
    // with that message.
    bool made = false;
    std::string why;
};

// Shared by all tests of the suite: created in SetUpTestSuite, deleted in TearDownTestSuite.
Clips* clips = nullptr;

class MainDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(Headless::open());
        lumo::RegisterConverterResources();
        clips = new Clips;
        // The && chain stops at the first failure, keeping its reason in why; lengths of 3, 4 and
        // 2 seconds give the 9 second list total checked later.
        clips->made = lumotest::makeClip(clips->first, 3, 160, 120, 25, &clips->why) &&
                      lumotest::makeClip(clips->second, 4, 176, 144, 25, &clips->why) &&
                      lumotest::makeClip(clips->third, 2, 160, 120, 30, &clips->why);
        // Written outside the chain so it exists even if a clip failed; its content is plain text,
        // so probing it fails.
        lumotest::writeFile(clips->broken, "RIFF this is no video at all");
    }
    static void TearDownTestSuite()
    {
        delete clips;
        clips = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(clips->made) << clips->why;
        savedDirectory = fs::current_path();
        programPath = programFolder.file("lumo-converter");
        arguments[0] = programPath.data();
        // The application profile (the window's place) stays in the test's folder.
        setenv("XDG_CONFIG_HOME", programFolder.file("config").c_str(), 1);
        ASSERT_TRUE(AfxWinInit(1, arguments));
        // The converter looks in this folder for lumoenc and option.ini, which the link below and
        // writeOptions put there.
        setenv("LUMO_PROGRAM_DIR", programFolder.file("").c_str(), 1);
        // A link to the built encoder, so a test can remove it without touching the build.
        fs::create_symlink(LUMOENC_PATH, programFolder.file("lumoenc"));
        // This folder is not created here; a test relies on it staying absent when no batch runs.
        outputs = programFolder.file("converted/");
        // Each test starts from this option file; tests that need more settings rewrite it whole
        // and so repeat this line.
        writeOptions("Temporary folder=" + outputs + "\n");
    }

    void TearDown() override
    {
        // The scripted steps look at this test's locals and its window.
        user.onTick = nullptr;
        // The window is destroyed and the queue drained before the next test, so no message for it
        // reaches a later one.
        dialog.reset();
        Headless::runUntilIdle();
        // Restored because one test changes the working directory to resolve relative names.
        fs::current_path(savedDirectory);
        unsetenv("XDG_CONFIG_HOME");
    }

    void writeOptions(const std::string& lines)
    {
        // The temporary stream is flushed and closed at the end of the statement, before open()
        // reads the file.
        std::ofstream(programFolder.file("option.ini")) << "[Destinate]\n" << lines;
    }

    // The main window, modeless, as its modal run would show it.
    void open()
    {
        // Create rather than DoModal, so the test keeps control between steps while the scripted
        // user still answers the modal windows commands open.
        dialog = std::make_unique<MainDialog>();
        ASSERT_TRUE(dialog->Create(MainDialog::Template));
        Headless::runUntilIdle();
    }

    void command(int id)
    {
        // SendMessage returns only after the handler ends, including any nested modal loop the
        // scripted user answered; runUntilIdle then drains what was posted.
        dialog->SendMessage(WM_COMMAND, static_cast<WPARAM>(id), 0);
        Headless::runUntilIdle();
    }

    // The Add button with the names typed into the open dialog.
    void add(const std::string& typed)
    {
        // tick never clears it, so every later open dialog gets the same text until it is set
        // again.
        user.openDialogInput = typed;
        command(1002);
    }

    HWND list() const { return GetDlgItem(*dialog, 1006); }
    // Column 0 holds the slot number, 1 the path, 2 the duration, as the tests read them.
    std::string cell(int row, int column) const
    {
        char text[1024] = {};
        LVITEMA item {};
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(list(), LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        return text;
    }
    int rows() const { return static_cast<int>(SendMessageA(list(), LVM_GETITEMCOUNT, 0, 0)); }
    // Searching from -1 finds the first selected row; the result is -1 when none is selected.
    int selected() const { return static_cast<int>(SendMessageA(list(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)); }
    // Row -1 applies the state to every item, so select(-1, false) clears the whole selection.
    void select(int row, bool on)
    {
        LVITEMA item {};
        item.state = on ? LVIS_SELECTED : 0;
        item.stateMask = LVIS_SELECTED;
        SendMessageA(list(), LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    }

    void chooseFormat(int format)
    {
        // Setting the selection by message sends no notification, so CBN_SELCHANGE is sent by hand
        // as the dialog would receive it from the combo.
        SendDlgItemMessageA(*dialog, 1066, CB_SETCURSEL, static_cast<WPARAM>(format), 0);
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(1066, CBN_SELCHANGE),
                            reinterpret_cast<LPARAM>(GetDlgItem(*dialog, 1066)));
    }

    // Each path is put in double quotes, with single spaces between; {a, b} gives "a" "b".
    static std::string quoted(std::initializer_list<std::string> paths)
    {
        std::string text;
        for (const std::string& path : paths)
            text += (text.empty() ? "\"" : " \"") + path + "\"";
        return text;
    }

    fs::path savedDirectory;
    lumotest::TempDir programFolder;
    std::string programPath;
    char* arguments[2] = {nullptr, nullptr};
    std::string outputs;
    // Declared before dialog, so dialog is destroyed first while the user's timer can still answer
    // anything its destruction shows.
    ScriptedUser user;
    std::unique_ptr<MainDialog> dialog;
};

TEST_F(MainDialogTest, AddedFilesShowTheirDurationsAndConvertToTwoChosenFormats)
{
    open();
    add(quoted({clips->first, clips->second, clips->third}));
    ASSERT_EQ(rows(), 3);
    const struct {
        std::string path;
        const char* duration;
    } expected[] = {{clips->first, "00:00:03"}, {clips->second, "00:00:04"}, {clips->third, "00:00:02"}};
    for (int row = 0; row < 3; ++row) {
        // The slot column is ten spaces then the one-based number, as row 98 later reads "
        // 99".
        EXPECT_EQ(cell(row, 0), "          " + std::to_string(row + 1));
        EXPECT_EQ(cell(row, 1), expected[row].path);
        EXPECT_EQ(cell(row, 2), expected[row].duration);
    }
    // 3 + 4 + 2 seconds from the three clips.
    EXPECT_DOUBLE_EQ(dialog->progress().listDuration, 9);
    EXPECT_TRUE(user.boxes.empty());

    chooseFormat(Wmv);
    // Cleared so that only the batch's report box is counted.
    user.boxes.clear();
    command(1000);
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_STREQ(user.boxes[0].caption.c_str(), AfxGetAppName());
    // rfind at position 0 is a starts-with test, because the total time that follows varies.
    EXPECT_EQ(user.boxes[0].text.rfind("Mission accomplished! Total Time:", 0), 0u) << user.boxes[0].text;
    for (const char* name : {"first clip.wmv", "second.wmv", "third.wmv"}) {
        const lumotest::ProbeInfo info = lumotest::probe(outputs + name);
        ASSERT_TRUE(info.ok) << name;
        EXPECT_EQ(info.count("video"), 1) << name;
        EXPECT_EQ(info.stream("video")["codec_name"], "wmv2") << name;
    }
    // After the batch, the main window is enabled again and the progress window hidden.
    EXPECT_TRUE(IsWindowEnabled(*dialog));
    EXPECT_FALSE(IsWindowVisible(*MainDialog::progressWindow()));

    // The same list again as PAL DVD: the disc format fixes picture size,
    // frame rate and codecs whatever the sources were.
    chooseFormat(Dvd);
    // The DVD format enables the TV-mode combo; it is checked before it is used.
    ASSERT_TRUE(IsWindowEnabled(GetDlgItem(*dialog, 1067)));
    SendDlgItemMessageA(*dialog, 1067, CB_SETCURSEL, Pal, 0);
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(1067, CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(GetDlgItem(*dialog, 1067)));
    user.boxes.clear();
    command(1000);
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_EQ(user.boxes[0].text.rfind("Mission accomplished! Total Time:", 0), 0u) << user.boxes[0].text;
    const struct {
        const char* name;
        double seconds;
    } discs[] = {{"first clip.vob", 3}, {"second.vob", 4}, {"third.vob", 2}};
    for (const auto& disc : discs) {
        const lumotest::ProbeInfo info = lumotest::probe(outputs + disc.name);
        ASSERT_TRUE(info.ok) << disc.name;
        auto video = info.stream("video");
        auto audio = info.stream("audio");
        EXPECT_EQ(video["codec_name"], "mpeg2video") << disc.name;
        EXPECT_EQ(lumotest::number(video, "width"), 720) << disc.name;
        EXPECT_EQ(lumotest::number(video, "height"), 576) << disc.name;
        // rateOf turns the probed fraction into frames per second; sources at 25 and 30 all come
        // out at 25.
        EXPECT_NEAR(lumotest::rateOf(video["r_frame_rate"]), 25, 0.01) << disc.name;
        EXPECT_EQ(audio["codec_name"], "ac3") << disc.name;
        EXPECT_NEAR(lumotest::number(info.format, "duration"), disc.seconds, 0.5) << disc.name;
    }
    // The first pass's outputs are still there beside the second's.
    EXPECT_TRUE(fs::exists(outputs + "second.wmv"));
}

// A portrait phone clip (stored sideways with a rotation) to MP4 H.264 at
// 640 x 360: upright, pillarboxed, with the listed length.
TEST_F(MainDialogTest, APhoneClipConvertsToMp4UprightAndPillarboxed)
{
    const std::string phone = clips->folder.file("phone.mp4");
    // The stream copy keeps third's 160 x 120 frames and only adds a rotation tag, so the picture
    // is stored sideways and shown 120 x 160.
    const lumotest::RunResult made = lumotest::run({"ffmpeg", "-v", "error", "-nostdin", "-y", "-i", clips->third,
                                                    "-c", "copy", "-metadata:s:v", "rotate=90", phone});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    // The option file is rewritten with the HD resolution setting this test's 640 x 360 output
    // expects.
    writeOptions("Temporary folder=" + outputs + "\nHD resolution=2\n");
    open();
    add(quoted({phone}));
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(cell(0, 2), "00:00:02");
    chooseFormat(Mp4H264);
    user.boxes.clear();
    command(1000);
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_EQ(user.boxes[0].text.rfind("Mission accomplished! Total Time:", 0), 0u) << user.boxes[0].text;
    const lumotest::ProbeInfo info = lumotest::probe(outputs + "phone.mp4");
    ASSERT_TRUE(info.ok);
    auto video = info.stream("video");
    EXPECT_EQ(video["codec_name"], "h264");
    EXPECT_EQ(video["profile"], "High");
    EXPECT_EQ(lumotest::number(video, "width"), 640);
    EXPECT_EQ(lumotest::number(video, "height"), 360);
    // The output keeps the source's 30 frames per second.
    EXPECT_NEAR(lumotest::rateOf(video["r_frame_rate"]), 30, 0.01);
    EXPECT_EQ(info.stream("audio")["codec_name"], "aac");
    EXPECT_NEAR(lumotest::number(info.format, "duration"), 2, 0.2);
    // Pillarboxed: the upright picture is 270 wide (185 to 455), so these
    // strips are black; the sideways one (480 wide) would cover them.
    const auto averageLuma = [&](int x) {
        // Crops a 40 pixel wide, full-height strip at x, turns it gray and writes one raw frame,
        // so each output byte is one luma sample.
        const lumotest::RunResult strip =
            lumotest::run({"ffmpeg", "-v", "error", "-nostdin", "-i", outputs + "phone.mp4", "-vf",
                           "crop=40:360:" + std::to_string(x) + ":0,format=gray", "-frames:v", "1", "-f", "rawvideo",
                           "-"});
        double sum = 0;
        for (unsigned char c : strip.out)
            sum += c;
        // An empty read gives -1, which passes the two dark checks but fails the bright one, so a
        // failed ffmpeg run still shows.
        return strip.out.empty() ? -1.0 : sum / strip.out.size();
    };
    // Upright 120 x 160 scaled to height 360 is 270 wide, centred at 185 to 455. The strips at 100
    // to 140 and 500 to 540 fall outside it, while 300 to 340 falls inside. Sideways, 480 wide
    // from 80 to 560, would cover all three.
    EXPECT_LT(averageLuma(100), 20);
    EXPECT_LT(averageLuma(500), 20);
    EXPECT_GT(averageLuma(300), 40);
}

TEST_F(MainDialogTest, CancelDuringTheSecondFileKeepsTheFirstAndStartsNoThird)
{
    open();
    add(quoted({clips->first, clips->second, clips->third}));
    ASSERT_EQ(rows(), 3);
    chooseFormat(Avi);

    bool pressed = false;
    user.onTick = [&] {
        ProgressDialog* progress = MainDialog::progressWindow();
        // Clicks once, while the second file (index 1) runs and the progress window shows; onTick
        // only runs when no handled dialog is active.
        if (!pressed && dialog->progress().currentIndex == 1 && IsWindowVisible(*progress)) {
            pressed = true;
            // The Cancel button by mouse, as the only live window.
            RECT button {};
            GetWindowRect(GetDlgItem(*progress, ProgressDialog::CancelId), &button);
            // A real click at the button's centre in screen coordinates, sent through the headless
            // display's input.
            Headless::click((button.left + button.right) / 2, (button.top + button.bottom) / 2);
        }
    };
    user.boxes.clear();
    command(1000);
    ASSERT_TRUE(pressed);
    EXPECT_TRUE(lumotest::probe(outputs + "first clip.avi").ok);
    // The second file's output is not left behind, and the third is never started.
    EXPECT_FALSE(fs::exists(outputs + "second.avi"));
    EXPECT_FALSE(fs::exists(outputs + "third.avi"));
    // Any box shown must be the stop question, which the scripted user answers with
    // questionAnswer.
    for (const auto& box : user.boxes)
        EXPECT_EQ(box.text, "Do you really want to stop?");
    // The progress window keeps the cancel text after the batch stops.
    EXPECT_EQ(converter_test::staticTexts(*MainDialog::progressWindow()), "Cancel processing...");
    EXPECT_TRUE(IsWindowEnabled(*dialog));
}

TEST_F(MainDialogTest, AFileTheEncoderCannotReadIsNamedAfterTheOthersAreListed)
{
    open();
    add(quoted({clips->broken, clips->third}));
    // The broken file was typed first, yet only third is listed; its failure box is the single box
    // counted.
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(cell(0, 1), clips->third);
    ASSERT_EQ(user.boxes.size(), 1u);
    // The encoder's reason follows the fixed text.
    EXPECT_EQ(user.boxes[0].text, "Load file " + clips->broken +
                                      " failed.\ncannot open the file: Invalid data found when processing input");
    EXPECT_EQ(dialog->files().count, 1);
    // The count and the total follow the one listed row: third's 2 seconds.
    EXPECT_DOUBLE_EQ(dialog->progress().listDuration, 2);
}

TEST_F(MainDialogTest, DroppedFilesTakeAddsPathAndFoldersOrRemoteItemsAreRefusedByName)
{
    open();
    RECT r {};
    GetWindowRect(*dialog, &r);
    // The centre of the main window, used as the drop point over the list.
    const POINT onList {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    // Only spaces are percent-escaped; "first clip.mp4" becomes first%20clip.mp4 and other
    // characters pass unchanged.
    auto uri = [](const std::string& path) {
        std::string out = "file://";
        for (char c : path)
            out += c == ' ' ? std::string("%20") : std::string(1, c);
        return out;
    };
    const std::string folder = clips->folder.path();
    // A file manager's list: CRLF lines, a comment, an escaped blank.
    ASSERT_TRUE(Headless::dropUris(onList, "# dragged\r\n" + uri(clips->first) + "\r\n" + uri(folder) + "\r\n" +
                                               "https://example.org/clip.mp4\r\n" + uri(clips->broken) + "\r\n"));
    Headless::runUntilIdle();
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(cell(0, 1), clips->first);
    // Only first's 3 seconds; the refused items add nothing.
    EXPECT_DOUBLE_EQ(dialog->progress().listDuration, 3);
    std::vector<std::string> shown;
    for (const auto& box : user.boxes)
        shown.push_back(box.text.substr(0, box.text.find('\n'))); // the encoder's reason may follow
    // The refusals come in drop order, each naming its path.
    EXPECT_EQ(shown, (std::vector<std::string> {folder + " is a folder. Drop the video files themselves.",
                                                "https://example.org/clip.mp4 is not a file on this computer and "
                                                "cannot be added.",
                                                "Load file " + clips->broken + " failed."}));

    // A disabled main window (a batch or a modal dialog holds it) takes no drop.
    dialog->EnableWindow(FALSE);
    // dropUris returns false when the target window refuses the drop.
    EXPECT_FALSE(Headless::dropUris(onList, uri(clips->third) + "\r\n"));
    Headless::runUntilIdle();
    EXPECT_EQ(rows(), 1);
    dialog->EnableWindow(TRUE);
}

TEST_F(MainDialogTest, TheWindowOpensWhereItWasLeftWhileThatPlaceIsOnAMonitor)
{
    auto position = [this] {
        RECT r {};
        GetWindowRect(*dialog, &r);
        return POINT {r.left, r.top};
    };
    // The first run opens centred on the screen of 1024 x 768.
    Headless::mouseMove(500, 400);
    open();
    RECT r {};
    GetWindowRect(*dialog, &r);
    // The centre of 1024 x 768 is 512, 384; one pixel of slack allows for odd window sizes.
    EXPECT_NEAR((r.left + r.right) / 2, 512, 1);
    EXPECT_NEAR((r.top + r.bottom) / 2, 384, 1);
    SetWindowPos(*dialog, nullptr, 123, 77, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Destroying the window stores its place in the profile under XDG_CONFIG_HOME, which the next
    // open reads.
    dialog.reset();

    open();
    EXPECT_EQ(position().x, 123);
    EXPECT_EQ(position().y, 77);
    // Left where no monitor shows it now: centred again.
    SetWindowPos(*dialog, nullptr, 3000, 2000, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dialog.reset();
    open();
    GetWindowRect(*dialog, &r);
    EXPECT_NEAR((r.left + r.right) / 2, 512, 1);
    dialog.reset();
}

TEST_F(MainDialogTest, ABatchEndingWhileTheUserIsElsewhereIsAnnouncedByTheDesktop)
{
    // A notification service on a private session bus; an empty address means no bus could be
    // started.
    converter_test::RecordingNotifications service;
    ASSERT_FALSE(service.address().empty()) << "no session bus could be started";
    // The old address is copied before setenv, because the pointer getenv returns may not survive
    // the change.
    const char* savedBus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string saved = savedBus ? savedBus : "";
    setenv("DBUS_SESSION_BUS_ADDRESS", service.address().c_str(), 1);
    open();
    // The broken file's load box appears before boxes is cleared, so each batch below counts only
    // its report box.
    add(quoted({clips->third, clips->broken}));
    add(quoted({clips->first}));
    ASSERT_EQ(rows(), 2);
    user.boxes.clear();
    // Read before the batches, so each later check compares by difference.
    const int urgent = Headless::driver().urgencyRequests();

    // The user is in front: the report box is all.
    command(1000);
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_TRUE(service.notices().empty());
    EXPECT_EQ(Headless::driver().urgencyRequests(), urgent);

    // The user went to another program while the batch ran.
    user.boxes.clear();
    // Clearing the active window on every tick keeps the main window inactive while the batch
    // runs.
    user.onTick = [] { SetActiveWindow(nullptr); };
    command(1000);
    user.onTick = nullptr;
    ASSERT_EQ(user.boxes.size(), 1u);
    const auto notices = service.notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].application, "Lumo Video Converter");
    EXPECT_EQ(notices[0].summary, "Conversion finished");
    // 0 failed, because the broken file never entered the list.
    EXPECT_EQ(notices[0].body, "2 files converted, 0 failed.");
    // The main window asked for attention; the user's coming back (here
    // to the report box's end) ended it.
    EXPECT_EQ(Headless::driver().urgencyRequests(), urgent + 1);
    EXPECT_FALSE(Headless::driver().isUrgent(*dialog));

    // With no notification service nothing is shown and nothing goes wrong.
    service.withdraw();
    user.boxes.clear();
    user.onTick = [] { SetActiveWindow(nullptr); };
    command(1000);
    user.onTick = nullptr;
    EXPECT_EQ(user.boxes.size(), 1u);
    EXPECT_EQ(service.notices().size(), 1u);
    EXPECT_EQ(Headless::driver().urgencyRequests(), urgent + 2);
    // Restores the caller's bus address, or removes it if there was none.
    if (savedBus)
        setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
    else
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

TEST_F(MainDialogTest, AMissingEncoderIsReportedAndAddsNothing)
{
    // Removes only the link; the built encoder stays in place.
    fs::remove(programFolder.file("lumoenc"));
    open();
    add(quoted({clips->third}));
    EXPECT_EQ(rows(), 0);
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_NE(user.boxes[0].text.find("Cannot start the encoder"), std::string::npos) << user.boxes[0].text;
}

TEST_F(MainDialogTest, RemoveAndMoveKeepRowsSlotsAndDurationInStep)
{
    open();
    add(quoted({clips->first, clips->second, clips->third}));
    ASSERT_EQ(rows(), 3);
    // Row 2 is third (30 fps); moving it up swaps it with second (176 wide), both in the list and
    // in files()' per-row values.
    select(2, true);
    command(1027); // up: third before second
    EXPECT_EQ(cell(1, 1), clips->third);
    // Slot numbers follow the row position, not the file.
    EXPECT_EQ(cell(1, 0), "          2");
    EXPECT_EQ(cell(2, 1), clips->second);
    EXPECT_NEAR(dialog->files().frameRates[1], 30, 0.01);
    EXPECT_EQ(dialog->files().widths[2], 176);

    command(ids::command::RemoveFile); // remove the moved row through the menu's command
    ASSERT_EQ(rows(), 2);
    EXPECT_EQ(cell(1, 1), clips->second);
    EXPECT_EQ(cell(1, 0), "          2");
    // The selection moves to the row now at index 1 (second); with third gone, the total is 3 + 4
    // = 7.
    EXPECT_EQ(selected(), 1);
    EXPECT_DOUBLE_EQ(dialog->progress().listDuration, 7);
    EXPECT_EQ(dialog->files().widths[1], 176);

    // No selection: moving warns, removing does nothing.
    select(-1, false);
    command(1028);
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_EQ(user.boxes[0].caption, "Warning");
    EXPECT_EQ(user.boxes[0].text, "No item was selected!");
    command(1026);
    EXPECT_EQ(rows(), 2);
}

TEST_F(MainDialogTest, TheListsContextMenuRemovesTheRowClickedOn)
{
    open();
    add(quoted({clips->first, clips->third}));
    ASSERT_EQ(rows(), 2);
    // The clicked row is selected before the right-click, which the menu's remove acts on.
    select(1, true);
    bool menuSeen = false;
    user.onTick = [&] {
        if (!menuSeen && converter_test::visiblePopupMenu()) {
            menuSeen = true;
            // The second entry: "Remove video file from list".
            Headless::pressKey(VK_DOWN);
            Headless::pressKey(VK_DOWN);
            Headless::pressKey(VK_RETURN);
        }
    };
    RECT row {};
    // For LVM_GETITEMRECT, left carries the rectangle kind on input and is overwritten with the
    // rectangle.
    row.left = LVIR_BOUNDS;
    SendMessageA(list(), LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
    POINT at {(row.left + row.right) / 2, (row.top + row.bottom) / 2};
    // The item rectangle is in the list's client coordinates, while click takes screen
    // coordinates.
    ClientToScreen(list(), &at);
    Headless::click(at.x, at.y, Headless::Button::Right);
    Headless::runUntilIdle();
    EXPECT_TRUE(menuSeen);
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(cell(0, 1), clips->first);
}

TEST_F(MainDialogTest, WhileAProbeRunsTheListAndTheBatchAreLeftAlone)
{
    open();
    add(quoted({clips->first}));
    ASSERT_EQ(rows(), 1);
    select(0, true);
    int triedWhileProbing = 0;
    // On the first tick while probing, this sends all five commands at once; none may change the
    // list, start a batch or open another dialog.
    user.onTick = [&] {
        if (dialog->probing() && triedWhileProbing == 0) {
            ++triedWhileProbing;
            for (int id : {1026, 1027, 1028, 1000, 1002})
                dialog->SendMessage(WM_COMMAND, static_cast<WPARAM>(id), 0);
        }
    };
    add(quoted({clips->third}));
    EXPECT_EQ(triedWhileProbing, 1);
    ASSERT_EQ(rows(), 2);
    EXPECT_EQ(cell(0, 1), clips->first);
    EXPECT_EQ(cell(1, 1), clips->third);
    // One open dialog for each of the two adds, and none for the add sent while probing.
    EXPECT_EQ(user.openDialogsSeen, 2);
    EXPECT_TRUE(user.boxes.empty());
    // No batch ran, so the output folder was never created.
    EXPECT_FALSE(fs::exists(outputs));
}

TEST_F(MainDialogTest, TheListRefusesFilesBeyondTheNinetyNinth)
{
    open();
    // Relative names typed in the open dialog resolve against the working directory; TearDown
    // restores it.
    fs::current_path(clips->folder.path());
    std::string typed;
    // 101 copies of the same name: 99 fit, and the rest are refused with a single box.
    for (int i = 0; i < 101; ++i)
        typed += "\"third.mp4\" ";
    add(typed);
    EXPECT_EQ(rows(), 99);
    EXPECT_EQ(dialog->files().count, 99);
    EXPECT_EQ(cell(98, 0), "          99");
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_EQ(user.boxes[0].text, MainDialog::ListFullText);

    user.boxes.clear();
    // A full list refuses even one more file.
    add(quoted({clips->first}));
    EXPECT_EQ(rows(), 99);
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_EQ(user.boxes[0].text, MainDialog::ListFullText);
}

TEST_F(MainDialogTest, TheFormatDecidesWhatTheTvModeAndAspectCombosOffer)
{
    // The aspect is stored as 3 for MPEG and 0 for disc formats, so the selected index shows which
    // setting the combo reflects.
    writeOptions("Temporary folder=" + outputs + "\nMPEG aspect ratio=3\nDVD aspect ratio=0\n");
    open();
    HWND tv = GetDlgItem(*dialog, 1067);
    HWND aspect = GetDlgItem(*dialog, 1069);
    const struct {
        int format;
        bool tvEnabled;
        bool aspectEnabled;
        int aspectItems;
    } cases[] = {
        {Mpeg2, false, true, 4}, {Dvd, true, true, 2}, {Avi, false, false, 2},
        {Mpeg1, false, true, 4}, {Vcd, true, true, 2}, {Wmv, false, false, 2},
        {Mp4H264, false, false, 2}, {Dvd, true, true, 2}, {MkvAv1, false, false, 2},
    };
    for (const auto& c : cases) {
        chooseFormat(c.format);
        EXPECT_EQ(dialog->settings().outputFormat, c.format);
        EXPECT_EQ(IsWindowEnabled(tv) != FALSE, c.tvEnabled) << c.format;
        EXPECT_EQ(IsWindowEnabled(aspect) != FALSE, c.aspectEnabled) << c.format;
        EXPECT_EQ(SendMessageA(aspect, CB_GETCOUNT, 0, 0), c.aspectItems) << c.format;
        const int shown = c.aspectItems == 4 ? dialog->settings().mpegAspect : dialog->settings().dvdAspect;
        EXPECT_EQ(SendMessageA(aspect, CB_GETCURSEL, 0, 0), shown) << c.format;
    }

    // An aspect chosen under a disc format is the disc aspect, never MPEG's.
    chooseFormat(Vcd);
    const int mpegAspect = dialog->settings().mpegAspect;
    EXPECT_EQ(mpegAspect, 3);
    SendMessageA(aspect, CB_SETCURSEL, 1, 0);
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(1069, CBN_SELCHANGE), reinterpret_cast<LPARAM>(aspect));
    // Under a disc format the combo writes dvdAspect, leaving mpegAspect at 3.
    EXPECT_EQ(dialog->settings().dvdAspect, 1);
    EXPECT_EQ(dialog->settings().mpegAspect, 3);

    SendMessageA(tv, CB_SETCURSEL, 1, 0);
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(1067, CBN_SELCHANGE), reinterpret_cast<LPARAM>(tv));
    // Index 1 of the TV-mode combo is stored as Pal.
    EXPECT_EQ(dialog->settings().tvMode, Pal);
}

TEST_F(MainDialogTest, TheChosenFolderGetsItsFinalSlashAndIsSavedAtExit)
{
    open();
    const std::string chosen = clips->folder.path();
    user.folderBrowserInput = chosen;
    command(1019);
    EXPECT_EQ(user.folderBrowserTitle, "Select a temporary folder");
    // The chosen path had no final slash; both the edit field and outputFolder get one.
    EXPECT_EQ(converter_test::windowText(GetDlgItem(*dialog, 1018)), chosen + "/");
    EXPECT_EQ(std::string(dialog->outputFolder()), chosen + "/");
    // Destroying the window writes the folder to option.ini, which is read back directly below.
    dialog.reset();
    char saved[256] = {};
    GetPrivateProfileStringA("Destinate", "Temporary folder", "", saved, sizeof saved,
                             programFolder.file("option.ini").c_str());
    EXPECT_EQ(std::string(saved), chosen + "/");
}

TEST_F(MainDialogTest, TheProgressWindowOnlyAsksToCancel)
{
    open();
    ProgressDialog* progress = MainDialog::progressWindow();
    ASSERT_NE(progress, nullptr);
    EXPECT_FALSE(IsWindowVisible(*progress));
    progress->ShowWindow(SW_SHOW);
    progress->setStatusText("Total time:00:00:10;Elapsed time:00:00:05;Finished 50.0%");

    // Enter keeps the window and its text.
    progress->SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(converter_test::staticTexts(*progress), "Total time:00:00:10;Elapsed time:00:00:05;Finished 50.0%");
    EXPECT_FALSE(dialog->progress().cancelRequested);

    // Esc, the close box and the button all ask, and asking twice is asking once.
    for (WPARAM id : {WPARAM(IDCANCEL), WPARAM(ProgressDialog::CancelId), WPARAM(ProgressDialog::CancelId)}) {
        progress->SendMessage(WM_COMMAND, id, 0);
        EXPECT_TRUE(dialog->progress().cancelRequested);
        EXPECT_TRUE(IsWindowVisible(*progress));
        EXPECT_EQ(converter_test::staticTexts(*progress), ProgressDialog::CancelText);
    }
    // WM_CLOSE does not hide the window either.
    progress->SendMessage(WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindowVisible(*progress));
}

TEST_F(MainDialogTest, EscEndsTheModalRunAndTheSettingsAreSaved)
{
    // Made but not created: DoModal creates and runs it, and onTick acts only once it is visible.
    dialog = std::make_unique<MainDialog>();
    bool chosen = false;
    user.onTick = [&] {
        HWND window = dialog->GetSafeHwnd();
        if (!window || !IsWindowVisible(window))
            return;
        if (!chosen) {
            chosen = true;
            chooseFormat(Dvd);
            // Focus is put on the list, so Esc is pressed from a child control.
            SetFocus(GetDlgItem(window, 1006));
            Headless::pressKey(VK_ESCAPE);
        }
    };
    EXPECT_EQ(dialog->DoModal(), IDCANCEL);
    EXPECT_TRUE(chosen);
    dialog.reset();
    char value[64] = {};
    GetPrivateProfileStringA("Destinate", "Output format", "", value, sizeof value,
                             programFolder.file("option.ini").c_str());
    // The value written for Dvd, saved when the modal run ended with Esc.
    EXPECT_STREQ(value, "7");
}

// The About command finds the box's template in the program's own table.
TEST_F(MainDialogTest, TheAboutCommandShowsTheAboutBoxFromTheProgramsTemplates)
{
    open();
    command(ids::command::About);
    // The about box is caught as a message box, with an OK button and none of the converter's
    // controls, so it is closed and its static texts recorded.
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_EQ(user.boxes[0].caption, "About Lumo Video Converter");
    EXPECT_NE(user.boxes[0].text.find("prosecuted."), std::string::npos) << user.boxes[0].text;
}

} // namespace
