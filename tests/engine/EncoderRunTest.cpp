#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ConversionSettings.h"
#include "engine/EncoderCommandBuilder.h"
#include "common/EncoderProtocol.h"
#include "engine/EncoderRun.h"
#include "engine/OutputGeometry.h"
#include "platform/kernel/CommandLine.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"
#include "tests/support/TempFolder.h"

using lumo::test::TempFolder;

namespace {

// One recorded report; duringRun is the value of running when it arrived.
struct Received {
    WPARAM kind;
    LPARAM value;
    bool duringRun;

    // Defaulted equality lets whole vectors of reports be compared in one EXPECT_EQ.
    bool operator==(const Received&) const = default;
};

// Lets gtest print a mismatched report readably.
void PrintTo(const Received& r, std::ostream* out)
{
    *out << "{kind " << r.kind << ", value " << r.value << (r.duringRun ? ", in run}" : ", after run}");
}

std::vector<Received> received;
bool running = false;

// Stands in for the main window: records the encoder's reports and answers
// each with its kind times 100.
LRESULT CALLBACK converterProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == EncoderMessage) {
        received.push_back({wParam, lParam, running});
        return static_cast<LRESULT>(wParam * 100);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

std::vector<std::string> splitNulls(const std::string& text)
{
    std::vector<std::string> parts;
    std::size_t begin = 0;
    // Only text ending in a null becomes a part: "a\0b\0" gives {"a", "b"}, and anything after the
    // last null is dropped.
    for (std::size_t end; (end = text.find('\0', begin)) != std::string::npos; begin = end + 1)
        parts.push_back(text.substr(begin, end - begin));
    return parts;
}

class EncoderRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = converterProc;
        windowClass.lpszClassName = "LumoEngineTestConverter";
        RegisterClassA(&windowClass);
        window = CreateWindowExA(0, "LumoEngineTestConverter", "", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                 nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        received.clear();

        // The converter's program folder, in place of the test's own.
        program = programFolder.file("lumo-converter");
        // arguments stays null-terminated like argv, with the fake program path as its only entry.
        arguments[0] = program.data();
        SetProcessArguments(1, arguments);
        // The trailing separator from file("") makes the value name the folder itself.
        setenv("LUMO_PROGRAM_DIR", programFolder.file("").c_str(), 1);
        setenv("LUMO_STANDIN_LOG", programFolder.file("arguments").c_str(), 1);
    }
    void TearDown() override { DestroyWindow(window); }

    void installEncoder()
    {
        // Without this link the folder has no lumoenc, which is the case MissingEncoderIsReported
        // relies on.
        std::filesystem::create_symlink(LUMO_STANDIN_PATH, programFolder.file("lumoenc"));
    }

    int run(const EncoderJob& job)
    {
        running = true;
        // The frame rate 25 matches the one given to EncoderCommandBuilder below, so the rebuilt
        // line equals what was run.
        const int result = runEncoder(settings, geometry, 25, job, window);
        running = false;
        return result;
    }

    TempFolder programFolder;
    std::string program;
    char* arguments[2] = {nullptr, nullptr};
    HWND window = nullptr;
    ConversionSettings settings;
    OutputGeometry geometry;
};

TEST_F(EncoderRunTest, ReportsArriveDuringTheWaitAndRepliesGoBack)
{
    installEncoder();
    EncoderJob job;
    // The quotes, apostrophe, spaces and embedded -o test that the path survives as a single
    // argument.
    job.inputPath = "/videos/it's a \"quoted\" -o clip.wmv";
    job.outputPath = "/output video/clip.avi";
    job.mode = EncoderRunMode::Probe;

    ASSERT_EQ(run(job), 0);
    const std::vector<Received> probeReports = {
        {MediaDuration, 300, true}, {MediaWidth, 640, true},   {MediaHeight, 480, true},
        {MediaFrameRate, 299700000, true}, {5, 1000, true},
    };
    EXPECT_EQ(received, probeReports);
    // The wait lasts until the encoder has ended, not until its last report.
    EXPECT_TRUE(std::filesystem::exists(programFolder.file("arguments.done")));

    // Every argument, the quoted path among them, arrives as built.
    const std::vector<std::string> given = splitNulls(programFolder.read("arguments"));
    const std::string line = EncoderCommandBuilder(settings, geometry, 25).build(job, window);
    // The log must match the built command line split back into arguments, one entry per argument.
    EXPECT_EQ(given, lumo::CommandLine::split(line));
    ASSERT_GE(given.size(), 3u);
    EXPECT_EQ(given[0], job.inputPath);
    EXPECT_EQ(given[1], "-o");
    EXPECT_EQ(given[2], job.outputPath);

    // A conversion run right after: the mode reaches the encoder.
    received.clear();
    // Removes the marker so the second run must create it again.
    std::filesystem::remove(programFolder.file("arguments.done"));
    job.mode = EncoderRunMode::Convert;
    ASSERT_EQ(run(job), 0);
    const std::vector<Received> progressReports = {
        {Progress, 10, true}, {Progress, 20, true}, {Progress, 30, true}, {5, 1800, true},
    };
    EXPECT_EQ(received, progressReports);
    EXPECT_TRUE(std::filesystem::exists(programFolder.file("arguments.done")));
}

TEST_F(EncoderRunTest, MissingEncoderIsReported)
{
    EncoderJob job;
    job.inputPath = "/videos/clip.wmv";
    job.outputPath = "/output video/clip.avi";
    // With no encoder linked the run fails before any report or argument log appears.
    EXPECT_NE(run(job), 0);
    EXPECT_TRUE(received.empty());
    EXPECT_FALSE(std::filesystem::exists(programFolder.file("arguments")));
}

} // namespace
