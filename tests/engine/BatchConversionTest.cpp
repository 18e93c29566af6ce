#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/BatchConversion.h"
#include "engine/ConversionSettings.h"
#include "engine/EncoderCommandBuilder.h"
#include "engine/EncoderMessageHandler.h"
#include "common/EncoderProtocol.h"
#include "engine/FileTable.h"
#include "engine/OutputFormat.h"
#include "engine/OutputGeometry.h"
#include "engine/ProgressState.h"
#include "platform/kernel/CommandLine.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"
#include "tests/engine/RecordingView.h"
#include "tests/support/TempFolder.h"

using lumo::test::TempFolder;

namespace fs = std::filesystem;

namespace {

// Posted to the main window as the progress window's Cancel button would
// act: it only sets the request.
constexpr UINT PressCancel = WM_USER + 7;

// Globals because the window procedure is a plain function with no object; while they are null,
// messages fall through to DefWindowProcA.
EncoderMessageHandler* handler = nullptr;
ProgressState* sharedProgress = nullptr;

// Stands in for the main dialog's window procedure.
LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == EncoderMessage && handler)
        return handler->onEncoderMessage(wParam, lParam);
    if (message == PressCancel && sharedProgress) {
        sharedProgress->cancelRequested = true;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Each log line is one encoder run, split at the 0x1f unit separator so arguments with spaces,
// such as "second clip.mov", stay whole; a missing log gives no runs.
std::vector<std::vector<std::string>> readRuns(const std::string& log)
{
    std::vector<std::vector<std::string>> runs;
    std::ifstream in(log, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> args;
        std::stringstream fields(line);
        for (std::string arg; std::getline(fields, arg, '\x1f');)
            args.push_back(arg);
        runs.push_back(args);
    }
    return runs;
}

class BatchConversionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedDirectory = fs::current_path();
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = mainWindowProc;
        windowClass.lpszClassName = "LumoBatchTestMain";
        RegisterClassA(&windowClass);
        // HWND_MESSAGE makes a message-only window that receives sent and posted messages without
        // showing anything.
        view.window = CreateWindowExA(0, "LumoBatchTestMain", "", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                      nullptr, nullptr, nullptr);
        ASSERT_NE(view.window, nullptr);
        handler = &messages;
        sharedProgress = &progress;

        program = programFolder.file("lumo-converter");
        // Puts this process's program in programFolder, the folder where
        // MissingEncoderStopsTheBatch shows lumoenc is looked for.
        arguments[0] = program.data();
        SetProcessArguments(1, arguments);
        setenv("LUMO_PROGRAM_DIR", programFolder.file("").c_str(), 1);
        log = programFolder.file("runs");
        setenv("LUMO_BATCH_LOG", log.c_str(), 1);

        settings.outputFormat = Avi;
        settings.aviFrameRate = 0; // the source's own rate
        settings.aviResolution = 17; // 640 x 480
        settings.letterbox = 1;
        // The batch reads this folder from the view, replacing the "stale" text in outputFolder.
        view.outputFolder = clips.file("out/");
    }
    void TearDown() override
    {
        handler = nullptr;
        sharedProgress = nullptr;
        DestroyWindow(view.window);
        fs::current_path(savedDirectory);
    }

    void installEncoder()
    {
        // The encoder is linked only on request, so MissingEncoderStopsTheBatch can run without
        // one.
        fs::create_symlink(LUMO_BATCH_STANDIN_PATH, programFolder.file("lumoenc"));
    }

    // Lists a clip whose content tells the stand-in what to do.
    void addFile(const std::string& name, const std::string& behaviour, int width = 640,
                 int height = 480, double frameRate = 25, double duration = 10)
    {
        // A good run reports the whole length at its end.
        clips.write(name, behaviour == "ok" ? "ok " + std::to_string(static_cast<int>(duration)) : behaviour);
        // A pending slot is filled with the probed facts and then accepted; the test requires
        // acceptPending to return 0.
        const int slot = files.pendingSlot();
        files.durations[slot] = duration;
        files.widths[slot] = width;
        files.heights[slot] = height;
        files.frameRates[slot] = frameRate;
        ASSERT_EQ(files.acceptPending(), 0);
        view.rows.push_back(clips.file(name));
        // The list's total length is the bar's whole, e.g. 10 + 20 = 30 seconds in the first test.
        progress.listDuration += duration;
    }

    std::vector<std::string> expectedArguments(int index, const std::string& output)
    {
        // A fresh OutputGeometry keeps anything the batch's own geometry holds out of the expected
        // line, which uses the file's probed size and frame rate and the window as the report
        // target.
        OutputGeometry fresh;
        const Slack slack = fresh.computeSlack(settings, files.widths[index], files.heights[index]);
        EncoderJob job;
        job.inputPath = view.rows[index].c_str();
        job.outputPath = output.c_str();
        job.horizontalSlack = slack.horizontal;
        job.verticalSlack = slack.vertical;
        job.mode = EncoderRunMode::Convert;
        const std::string line =
            EncoderCommandBuilder(settings, fresh, files.frameRates[index]).build(job, view.window);
        return lumo::CommandLine::split(line);
    }

    std::vector<std::string> messagesShown() const
    {
        std::vector<std::string> texts;
        for (const auto& call : view.named("message"))
            texts.push_back(call.text);
        return texts;
    }

    void run() { batch.runConversion(); }

    fs::path savedDirectory;
    TempFolder programFolder;
    TempFolder clips;
    std::string program;
    char* arguments[2] = {nullptr, nullptr};
    std::string log;

    ConversionSettings settings;
    OutputGeometry geometry;
    FileTable files;
    ProgressState progress;
    // Starts as "stale" so the tests can show the batch replaced it.
    char outputFolder[256] = "stale";
    RecordingView view;
    // Declared after files, progress and view so those members exist when these two bind to them.
    EncoderMessageHandler messages{files, progress, view};
    BatchConversion batch{settings, geometry, files, progress, outputFolder, view};
};

TEST_F(BatchConversionTest, ConvertsEveryFileInOrder)
{
    installEncoder();
    addFile("first.wmv", "ok", 640, 480, 25, 10);
    // A wide picture with its own frame rate: borders above and below.
    addFile("second clip.mov", "ok", 1280, 540, 29.97, 20);
    progress.cancelRequested = true; // left from an earlier batch

    run();

    const std::string out = clips.file("out/");
    // The folder read from the view is copied into outputFolder and also becomes the working
    // directory.
    EXPECT_STREQ(outputFolder, out.c_str());
    EXPECT_EQ(fs::current_path().string() + "/", out);
    EXPECT_EQ(clips.read("out/first.avi"), "converted " + clips.file("first.wmv"));
    EXPECT_EQ(clips.read("out/second clip.avi"), "converted " + clips.file("second clip.mov"));

    const auto runs = readRuns(log);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], expectedArguments(0, out + "first.avi"));
    EXPECT_EQ(runs[1], expectedArguments(1, out + "second clip.avi"));
    EXPECT_NE(runs[0], runs[1]);
    // Both files' full lengths, 10 + 20, are counted as done.
    EXPECT_EQ(progress.doneDuration, 30);
    EXPECT_EQ(progress.currentIndex, 1);
    // The leftover request was cleared when the batch started.
    EXPECT_FALSE(progress.cancelRequested);

    // The progress window opens with its start text and range, follows the
    // reports, and stays up while the closing message is shown.
    const auto& calls = view.calls;
    ASSERT_GE(calls.size(), 7u);
    EXPECT_EQ(calls[0].what, "readFolder");
    EXPECT_EQ(calls[1].what, "enable");
    EXPECT_EQ(calls[1].value, 0);
    EXPECT_EQ(calls[2].text, "Total time:00:00:00,Elapsed time:00:00:00;Finished 0.0%");
    EXPECT_EQ(calls[3].what, "range");
    EXPECT_EQ(calls[3].text, "0");
    // The bar runs from 0 to 1000.
    EXPECT_EQ(calls[3].value, 1000);
    EXPECT_EQ(calls[4].what, "position");
    EXPECT_EQ(calls[4].value, 0);
    EXPECT_EQ(calls[5].what, "show");
    EXPECT_EQ(calls[5].value, 1);
    const auto positions = view.named("position");
    // 1, 2, 3 and the end 10 of 30 seconds, then 11, 12, 13 and 30 after
    // the first file's 10.
    std::vector<long long> bars;
    // Each position is 1000 × seconds done / 30, truncated: 1 s gives 33, 10 s gives 333, 13 s
    // gives 433.
    for (const auto& p : positions)
        bars.push_back(p.value);
    EXPECT_EQ(bars, (std::vector<long long>{0, 33, 66, 100, 333, 366, 400, 433, 1000}));
    const int closing = view.find("message");
    ASSERT_GE(closing, 0);
    EXPECT_TRUE(calls[closing].text.starts_with("Mission accomplished! Total Time:00:00:"))
        << calls[closing].text;
    // 64 is MB_ICONINFORMATION.
    EXPECT_EQ(calls[closing].value, 64);
    // Only enable and hide follow the message, so the progress window was still up while it
    // showed.
    ASSERT_EQ(calls.size(), static_cast<std::size_t>(closing) + 3);
    EXPECT_EQ(calls[closing + 1].what, "enable");
    EXPECT_EQ(calls[closing + 1].value, 1);
    EXPECT_EQ(calls[closing + 2].what, "show");
    EXPECT_EQ(calls[closing + 2].value, 0);
}

TEST_F(BatchConversionTest, CancelDuringTheSecondOfThree)
{
    installEncoder();
    addFile("one.wmv", "ok");
    addFile("two.wmv", "ok");
    addFile("three.wmv", "ok");
    fs::create_directory(clips.file("out"));
    clips.write("out/two.avi", "old output");
    // The user presses Cancel once the second file shows progress, and
    // confirms.
    view.onStatus = [&](const char*) {
        if (progress.currentIndex == 1)
            PostMessageA(view.window, PressCancel, 0, 0);
    };
    // Confirms the stop question and answers OK to anything else.
    view.answer = [](const char*, UINT type) {
        return type == ProgressView::QuestionBox ? ProgressView::AnswerYes : ProgressView::AnswerOk;
    };

    run();

    EXPECT_TRUE(fs::exists(clips.file("out/one.avi")));
    // The old file's name was kept; the run's partial output is gone.
    EXPECT_EQ(clips.read("out/two.avi"), "old output");
    // Because out/two.avi existed, the second run wrote under the name two_wmv.avi, and that
    // partial file is deleted after the stop.
    EXPECT_FALSE(fs::exists(clips.file("out/two_wmv.avi")));
    EXPECT_FALSE(fs::exists(clips.file("out/three.avi")));
    // Only two runs were logged; the third file never started.
    EXPECT_EQ(readRuns(log).size(), 2u);
    EXPECT_EQ(messagesShown(), std::vector<std::string>{"Do you really want to stop?"});
    // The request stays set after a cancelled batch.
    EXPECT_TRUE(progress.cancelRequested);
    ASSERT_GE(view.calls.size(), 2u);
    EXPECT_EQ(view.calls[view.calls.size() - 2].what, "enable");
    EXPECT_EQ(view.calls[view.calls.size() - 2].value, 1);
    EXPECT_EQ(view.calls.back().what, "show");
    EXPECT_EQ(view.calls.back().value, 0);
}

TEST_F(BatchConversionTest, FailedRunsAreNamed)
{
    installEncoder();
    addFile("good.wmv", "ok");
    addFile("broken.wmv", "fail");
    addFile("silent.wmv", "nothing");
    addFile("killed.wmv", "killed");
    addFile("cut.wmv", "ok 4");
    addFile("last.wmv", "ok");

    run();

    EXPECT_EQ(readRuns(log).size(), 6u);
    // Nothing of the killed run stays; the cut one is kept.
    EXPECT_FALSE(fs::exists(clips.file("out/killed.avi")));
    for (const auto& entry : fs::directory_iterator(clips.file("out")))
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
    EXPECT_TRUE(fs::exists(clips.file("out/cut.avi")));
    EXPECT_TRUE(fs::exists(clips.file("out/good.avi")));
    EXPECT_TRUE(fs::exists(clips.file("out/last.avi")));
    // A failed run's partial output is no video.
    EXPECT_FALSE(fs::exists(clips.file("out/broken.avi")));
    const auto shown = view.named("message");
    ASSERT_EQ(shown.size(), 1u);
    const std::string& text = shown[0].text;
    EXPECT_TRUE(text.starts_with("Conversion finished with errors. Total Time:00:00:")) << text;
    EXPECT_EQ(text.find("Mission accomplished!"), std::string::npos);
    // The encoder's last word, without the input path it names.
    EXPECT_NE(text.find(clips.file("broken.wmv") + " (the stand-in was told to fail)\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find(clips.file("silent.wmv") + " (no output written)"), std::string::npos)
        << text;
    EXPECT_NE(text.find(clips.file("killed.wmv") + " (lumoenc was ended by signal 9 (Killed))"), std::string::npos)
        << text;
    EXPECT_NE(text.find("\nThese files were converted, but their input ended early:\n" + clips.file("cut.wmv") +
                        " (only 00:00:04 of 00:00:10 could be read)"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("good.wmv"), std::string::npos);
    EXPECT_EQ(text.find("last.wmv"), std::string::npos);
    // Any failure turns the closing box into a warning.
    EXPECT_EQ(shown[0].value, ProgressView::WarningBox);
    EXPECT_EQ(view.calls.back().what, "show");
    EXPECT_EQ(view.calls.back().value, 0);
}

TEST_F(BatchConversionTest, ListedInputsSurviveTheBatch)
{
    installEncoder();
    // Both inputs lie in the output folder, the second under the name the
    // first one's output would take.
    view.outputFolder = clips.withSlash();
    addFile("holiday.avi", "ok");
    addFile("holiday_avi.avi", "ok");

    run();

    EXPECT_EQ(clips.read("holiday.avi"), "ok 10");
    EXPECT_EQ(clips.read("holiday_avi.avi"), "ok 10");
    // The first output's name holiday_avi.avi is taken by a listed input, so _2 is added; the
    // second input's output is holiday_avi_avi.avi.
    EXPECT_EQ(clips.read("holiday_avi_2.avi"), "converted " + clips.file("holiday.avi"));
    EXPECT_EQ(clips.read("holiday_avi_avi.avi"), "converted " + clips.file("holiday_avi.avi"));
    EXPECT_EQ(view.named("message").size(), 1u);
    EXPECT_TRUE(messagesShown()[0].starts_with("Mission accomplished!"));
}

TEST_F(BatchConversionTest, RelativeFolderIsTakenOnce)
{
    installEncoder();
    fs::create_directory(clips.file("out"));
    fs::current_path(clips.withSlash());
    // With the working directory at clips, the relative folder must be resolved only once;
    // resolving it again after changing into it would give out/new/out/new.
    view.outputFolder = "out/new";
    addFile("one.wmv", "ok");

    run();

    EXPECT_STREQ(outputFolder, "out/new");
    EXPECT_EQ(clips.read("out/new/one.avi"), "converted " + clips.file("one.wmv"));
    EXPECT_FALSE(fs::exists(clips.file("out/new/out")));
    EXPECT_TRUE(messagesShown().at(0).starts_with("Mission accomplished!")) << messagesShown()[0];
}

TEST_F(BatchConversionTest, MissingEncoderStopsTheBatch)
{
    addFile("one.wmv", "ok");
    addFile("two.wmv", "ok");

    run();

    EXPECT_EQ(messagesShown(), std::vector<std::string>{"Cannot start the encoder " +
                                                        programFolder.withSlash() +
                                                        "lumoenc. The conversion has stopped."});
    EXPECT_FALSE(fs::exists(log));
    EXPECT_EQ(view.calls[view.calls.size() - 2].what, "enable");
    EXPECT_EQ(view.calls[view.calls.size() - 2].value, 1);
    EXPECT_EQ(view.calls.back().what, "show");
    EXPECT_EQ(view.calls.back().value, 0);
}

TEST_F(BatchConversionTest, NothingHappensWithoutFilesOrFolder)
{
    installEncoder();
    run();
    // With an empty list, only the message box is shown, before the folder is even read.
    ASSERT_EQ(view.calls.size(), 1u);
    EXPECT_EQ(view.calls[0].text, "No file in the list");
    EXPECT_EQ(view.calls[0].value, ProgressView::OkBox);
    EXPECT_FALSE(fs::exists(clips.file("out")));

    view.calls.clear();
    addFile("one.wmv", "ok");
    // A folder under /proc cannot be created, so the batch stops after readFolder without starting
    // a run.
    view.outputFolder = "/proc/lumo-no-such-folder/out/";
    run();
    ASSERT_EQ(view.calls.size(), 2u);
    EXPECT_EQ(view.calls[0].what, "readFolder");
    EXPECT_EQ(view.calls[1].text, "Fail to create tmp folder /proc/lumo-no-such-folder/out/");
    EXPECT_EQ(view.calls[1].value, ProgressView::OkBox);
    EXPECT_FALSE(fs::exists(log));
}

} // namespace
