// The Add and Convert paths of the engine with the real lumoenc on clips
// made at test time: probes fill the file table, the batch writes outputs
// that ffprobe can read, and a file the encoder cannot read is named.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/BatchConversion.h"
#include "engine/ConversionSettings.h"
#include "engine/EncoderMessageHandler.h"
#include "common/EncoderProtocol.h"
#include "engine/EncoderRun.h"
#include "engine/FileTable.h"
#include "engine/OutputFormat.h"
#include "engine/OutputGeometry.h"
#include "engine/OutputPath.h"
#include "engine/ProgressState.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"
#include "tests/encoder/EncoderTestSupport.h"
#include "tests/engine/RecordingView.h"
#include "tests/support/TempFolder.h"

using lumo::test::TempFolder;

namespace fs = std::filesystem;

namespace {

EncoderMessageHandler* handler = nullptr;

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == EncoderMessage && handler)
        return handler->onEncoderMessage(wParam, lParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

class RealEncoderBatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedDirectory = fs::current_path();
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = mainWindowProc;
        windowClass.lpszClassName = "LumoRealBatchMain";
        RegisterClassA(&windowClass);
        view.window = CreateWindowExA(0, "LumoRealBatchMain", "", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                      nullptr, nullptr, nullptr);
        ASSERT_NE(view.window, nullptr);
        handler = &messages;
        program = programFolder.file("lumo-converter");
        arguments[0] = program.data();
        SetProcessArguments(1, arguments);
        setenv("LUMO_PROGRAM_DIR", programFolder.file("").c_str(), 1);
        fs::create_symlink(LUMOENC_PATH, programFolder.file("lumoenc"));
        view.outputFolder = clips.file("out/");
        std::snprintf(outputFolder, sizeof outputFolder, "%s", view.outputFolder.c_str());
    }
    void TearDown() override
    {
        handler = nullptr;
        DestroyWindow(view.window);
        fs::current_path(savedDirectory);
    }

    // What the Add command does for one chosen file.
    bool add(const std::string& path)
    {
        char output[OutputPathSize];
        outputPathFor(path.c_str(), output, outputFolder, settings.outputFormat);
        progress.probeFailed = false;
        EncoderJob job;
        job.inputPath = path.c_str();
        job.outputPath = output;
        job.mode = EncoderRunMode::Probe;
        if (runEncoder(settings, geometry, 0, job, view.window) != 0 || progress.probeFailed)
            return false;
        progress.listDuration += files.durations[files.count];
        view.rows.push_back(path);
        return files.acceptPending() == 0;
    }

    fs::path savedDirectory;
    TempFolder programFolder;
    TempFolder clips;
    std::string program;
    char* arguments[2] = {nullptr, nullptr};
    ConversionSettings settings;
    OutputGeometry geometry;
    FileTable files;
    ProgressState progress;
    char outputFolder[256] = "";
    RecordingView view;
    EncoderMessageHandler messages{files, progress, view};
    BatchConversion batch{settings, geometry, files, progress, outputFolder, view};
};

TEST_F(RealEncoderBatchTest, ProbesAndConvertsRealClips)
{
    std::string why;
    ASSERT_TRUE(lumotest::makeClip(clips.file("wide.mp4"), 3, 320, 180, 25, &why)) << why;
    ASSERT_TRUE(lumotest::makeClip(clips.file("small.avi"), 2, 176, 144, 30, &why)) << why;
    clips.write("broken.avi", "RIFF this is no video at all");

    ASSERT_TRUE(add(clips.file("wide.mp4")));
    ASSERT_TRUE(add(clips.file("small.avi")));
    EXPECT_FALSE(add(clips.file("broken.avi")));
    ASSERT_EQ(files.count, 2);
    EXPECT_EQ(files.durations[0], 3);
    EXPECT_EQ(files.widths[0], 320);
    EXPECT_EQ(files.heights[0], 180);
    EXPECT_NEAR(files.frameRates[0], 25, 0.01);
    EXPECT_EQ(files.widths[1], 176);
    EXPECT_NEAR(files.frameRates[1], 30, 0.01);

    // MPEG-1 at 320 x 240 with borders: the wide clip gets bands.
    settings.outputFormat = Mpeg1;
    settings.mpegResolution = 10;
    settings.letterbox = 1;
    batch.runConversion();

    const auto shown = view.named("message");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.starts_with("Mission accomplished! Total Time:")) << shown[0].text;
    for (const char* name : {"out/wide.mpeg", "out/small.mpeg"}) {
        const lumotest::ProbeInfo info = lumotest::probe(clips.file(name));
        ASSERT_TRUE(info.ok) << name;
        const auto video = info.stream("video");
        EXPECT_EQ(video.at("codec_name"), "mpeg1video") << name;
        EXPECT_EQ(lumotest::number(video, "width"), 320) << name;
        EXPECT_EQ(lumotest::number(video, "height"), 240) << name;
    }
    // The reports reached the progress window and ended at the whole list.
    const auto positions = view.named("position");
    ASSERT_FALSE(positions.empty());
    EXPECT_EQ(positions.back().value, 1000);

    // The broken file listed by hand: its run fails and it is named.
    view.calls.clear();
    files.durations[2] = 1;
    files.widths[2] = 320;
    files.heights[2] = 240;
    files.frameRates[2] = 25;
    ASSERT_EQ(files.acceptPending(), 0);
    view.rows.push_back(clips.file("broken.avi"));
    progress.listDuration += 1;
    batch.runConversion();
    const auto second = view.named("message");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_TRUE(second[0].text.starts_with("Conversion finished with errors.")) << second[0].text;
    EXPECT_NE(second[0].text.find(clips.file("broken.avi") +
                                  " (cannot open the file: Invalid data found when processing input)"),
              std::string::npos)
        << second[0].text;
    // The second batch wrote the suffixed names beside the first outputs.
    EXPECT_TRUE(lumotest::probe(clips.file("out/wide_mp4.mpeg")).ok);
    EXPECT_TRUE(lumotest::probe(clips.file("out/small_avi.mpeg")).ok);
    EXPECT_FALSE(fs::exists(clips.file("out/broken.mpeg")));
}

// The input is cut short after it was added: the output is kept, but the
// closing report says how much of it was read.
TEST_F(RealEncoderBatchTest, AnInputCutShortIsConvertedWithAWarning)
{
    std::string why;
    ASSERT_TRUE(lumotest::makeClip(clips.file("cut.avi"), 6, 176, 144, 25, &why)) << why;
    ASSERT_TRUE(add(clips.file("cut.avi")));
    ASSERT_EQ(files.durations[0], 6);
    fs::resize_file(clips.file("cut.avi"), fs::file_size(clips.file("cut.avi")) * 2 / 5);

    batch.runConversion();

    const auto shown = view.named("message");
    ASSERT_EQ(shown.size(), 1u);
    const std::string& text = shown[0].text;
    EXPECT_TRUE(text.starts_with("Conversion finished with warnings. Total Time:")) << text;
    EXPECT_NE(text.find("These files were converted, but their input ended early:\n" + clips.file("cut.avi") +
                        " (only 00:00:0"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(" of 00:00:06 could be read)"), std::string::npos) << text;
    EXPECT_EQ(text.find("not converted"), std::string::npos) << text;
    EXPECT_TRUE(lumotest::probe(clips.file("out/cut.avi")).ok);
}

// With "Fit to size" the output stays within the size; a size that cannot
// hold a file's length fails that file alone, before it is encoded.
TEST_F(RealEncoderBatchTest, FitToSizeKeepsTheSizeAndNamesWhatCannotFit)
{
    std::string why;
    ASSERT_TRUE(lumotest::makeClip(clips.file("short.avi"), 3, 160, 120, 25, &why)) << why;
    // 80 seconds of 128 kbit/s sound alone are more than 1 MB.
    ASSERT_TRUE(lumotest::makeClip(clips.file("long.avi"), 80, 96, 64, 10, &why)) << why;
    settings.outputFormat = Mp4H264;
    settings.fitToSize = 1;
    settings.fitSizeMb = 1;
    ASSERT_TRUE(add(clips.file("short.avi")));
    ASSERT_TRUE(add(clips.file("long.avi")));
    batch.runConversion();

    const auto shown = view.named("message");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.starts_with("Conversion finished with errors.")) << shown[0].text;
    EXPECT_NE(shown[0].text.find(clips.file("long.avi") + " (fit to size: 1.00 MB cannot hold 0:01:20 of video"),
              std::string::npos)
        << shown[0].text;
    EXPECT_EQ(shown[0].text.find(clips.file("short.avi")), std::string::npos) << shown[0].text;
    const std::string fitted = clips.file("out/short.mp4");
    ASSERT_TRUE(lumotest::probe(fitted).ok);
    EXPECT_LE(lumotest::fileSize(fitted), 1000000);
    EXPECT_FALSE(fs::exists(clips.file("out/long.mp4")));
}

} // namespace
