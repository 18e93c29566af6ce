// SIGTERM, SIGINT and SIGHUP end the real converter as a close does: the
// settings are saved, and a running encoder stops and leaves no output.
#include <gtest/gtest.h>

#include "platform/kernel/Profile.h"
#include "tests/encoder/EncoderTestSupport.h"
#include "tests/start/StartSupport.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using starttest::Launch;

namespace {

// The program copy and the long clip are slow to make, so they are made once for the suite; each
// test gets its own scratch folder.
class SignalTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        shared = std::make_unique<starttest::SuiteFiles>();
        shared->program = shared->root.file("program");
        starttest::copyProgramFolder(shared->program);
        // Long enough that the encoder is still at work when the signal comes.
        shared->clip = shared->root.file("long clip.avi");
        // A failed clip is recorded in made and why instead of asserted here, so SetUp reports it
        // in every test.
        shared->made = lumotest::makeClip(shared->clip, 40, 320, 240, 25, &shared->why);
    }
    static void TearDownTestSuite()
    {
        shared.reset();
    }
    void SetUp() override
    {
        ASSERT_TRUE(shared->made) << shared->why;
        // Removing the settings file first lets the later existence checks prove that this run
        // wrote it.
        fs::remove(besideFile());
    }

    static std::string besideFile() { return shared->program + "/option.ini"; }

    // No readOnlyFolder is set, so the copied program folder stays writable and the settings are
    // expected beside the program.
    Launch launch(const std::string& mode)
    {
        Launch l;
        l.argv = {"./lumo-converter"};
        l.workingFolder = shared->program;
        l.driverLog = scratch.file("driver.log");
        l.driverMode = mode;
        l.input = shared->clip;
        l.outputFolder = scratch.file("out/");
        l.environment = {{"HOME", scratch.path()}, {"XDG_CONFIG_HOME", scratch.file("config")}};
        return l;
    }

    static std::unique_ptr<starttest::SuiteFiles> shared;
    lumotest::TempDir scratch;
};

std::unique_ptr<starttest::SuiteFiles> SignalTest::shared;

TEST_F(SignalTest, EachSignalClosesTheIdleProgramAndSavesTheSettings)
{
    // Each signal gets a clean start: the settings file and driver log are removed so waitForLog
    // and the file checks see only this run.
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        fs::remove(besideFile());
        fs::remove(scratch.file("driver.log"));
        starttest::Running running(launch("idle"));
        // The signal is sent only after the driver has logged the main window, so the program is
        // up and idle when it arrives.
        ASSERT_TRUE(running.waitForLog("main window"));
        ASSERT_EQ(::kill(running.pid(), signal), 0);
        const auto outcome = running.finish(30);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_TRUE(lumotest::fileExists(besideFile()));
        // The saved Output format must be 0, the value a run without a prior settings file writes,
        // since the loop removed it.
        EXPECT_EQ(GetPrivateProfileIntA("Destinate", "Output format", -1, besideFile().c_str()), 0);
    }
}

TEST_F(SignalTest, TermDuringAConversionStopsTheEncoderAndRemovesItsOutput)
{
    // DVD output, the slowest to make, leaves the most time to be stopped in.
    lumotest::writeFile(besideFile(), "[Destinate]\nOutput format=7\n");
    // Mode convert makes the driver add the clip and press Convert, so the progress window
    // appears.
    Launch l = launch("convert");
    starttest::Running running(l);
    ASSERT_TRUE(running.waitForLog("progress window"));
    std::vector<pid_t> encoders;
    // Polls up to 1000 times at 5 ms, about 5 seconds, for a direct child of the converter named
    // lumoenc.
    for (int i = 0; i < 1000 && encoders.empty(); ++i) {
        encoders = starttest::childrenNamed(running.pid(), "lumoenc");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One encoder is expected because the driver adds a single clip.
    ASSERT_EQ(encoders.size(), 1u) << "no encoder at work";
    ASSERT_EQ(::kill(running.pid(), SIGTERM), 0);
    const auto outcome = running.finish(30);

    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // If the success message was logged, the encoder ended before the signal and the stop was
    // never tested.
    EXPECT_EQ(outcome.log.find("Mission accomplished"), std::string::npos) << "the encoder finished first";
    // Waits up to 200 times 10 ms for the encoder to end; processGone also counts an unreaped
    // zombie as ended.
    for (int i = 0; i < 200 && !starttest::processGone(encoders.front()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(starttest::processGone(encoders.front()));
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(l.outputFolder))
        left.push_back(entry.path().filename());
    // left.front() is evaluated only when the expectation fails, that is, when left is not empty.
    EXPECT_TRUE(left.empty()) << left.front();
    char folder[1024] = {};
    GetPrivateProfileStringA("Destinate", "Temporary folder", "", folder, sizeof folder, besideFile().c_str());
    // The output folder typed by the driver is saved even though the conversion was cut short.
    EXPECT_EQ(std::string(folder), l.outputFolder);
}

} // namespace
