/*
 * Tests small engine helpers through their observable results. These are clock text that lives in
 * one shared buffer, the one-line failure reason drawn from the encoder's exit status and last
 * stderr line, the temporary name written beside an output, the program folder taken from the
 * executable or from LUMO_PROGRAM_DIR, and pumping a single window message. Tests that set
 * LUMO_PROGRAM_DIR unset it again, because programDirectory prefers it over the executable's
 * folder.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/EncoderProtocol.h"
#include "engine/ClockText.h"
#include "engine/EncoderFailure.h"
#include "engine/MessagePump.h"
#include "engine/ProgramDirectory.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"

namespace {

// Hours are not capped at two digits: 90061 s is 25 h 1 min 1 s, and 360000 s gives "100:00:00".
TEST(FormatClockTest, HoursMinutesSeconds)
{
    const struct {
        int seconds;
        const char* text;
    } cases[] = {
        {0, "00:00:00"},     {59, "00:00:59"},     {60, "00:01:00"},       {3599, "00:59:59"},
        {3600, "01:00:00"},  {90061, "25:01:01"},  {359999, "99:59:59"},  {360000, "100:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(formatClock(c.seconds), c.text) << c.seconds;
}

// Both calls return the same pointer, so the second result (7322 s = 2 h 2 min 2 s) overwrites the
// first. A caller must copy the text before calling again.
TEST(FormatClockTest, OneSharedBuffer)
{
    const char* first = formatClock(61);
    const char* second = formatClock(7322);
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "02:02:02");
}

// The cases expect the last non-blank stderr line, with its "lumoenc: " prefix removed and the
// input path written as "the file". A status above 128 names the signal instead: 137 - 128 = 9,
// Killed. No text at all gives the bare exit status.
TEST(EncoderFailureTest, ReasonIsTheEncodersLastWordOrTheSignal)
{
    const std::string input = "/in/a clip.avi";
    const struct {
        DWORD status;
        const char* errorOutput;
        const char* reason;
    } cases[] = {
        {1, "lumoenc: window 5 is gone; going on without reports\nlumoenc: cannot write /o/a.avi: No space left on device\n",
         "cannot write /o/a.avi: No space left on device"},
        {1, "lumoenc: /in/a clip.avi has no video stream\r\n\n  \n", "the file has no video stream"},
        {1, "lumoenc: /in/a clip.avi: the frame rate is unknown", "the frame rate is unknown"},
        {1, "lumoenc: cannot open /in/a clip.avi: No such file or directory",
         "cannot open the file: No such file or directory"},
        // Whatever it said before, a signal is why it ended.
        {137, "lumoenc: a note\n", "lumoenc was ended by signal 9 (Killed)"},
        {139, "", "lumoenc was ended by signal 11 (Segmentation fault)"},
        {134, "terminate called after throwing\n", "lumoenc was ended by signal 6 (Aborted)"},
        {1, "some loader message\n", "some loader message"},
        {3, "", "lumoenc exit status 3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncoderFailure::reason(c.status, c.errorOutput, input), c.reason) << c.errorOutput;

    // A flood of text stays one line of a message box.
    const std::string reason = EncoderFailure::reason(1, "lumoenc: " + std::string(500, 'x') + "\tz", input);
    EXPECT_EQ(reason.size(), 160u);
    EXPECT_TRUE(reason.ends_with("...")) << reason;
}

TEST(EncoderFailureTest, TemporaryFileLiesBesideTheOutput)
{
    // The name is a dot, the output's file name, the pid and ".lumoenc-part", in the output's own
    // folder. A name without a folder yields a bare name.
    EXPECT_EQ(encoderTemporaryPath("/o/v/a.b.avi", 42), "/o/v/.a.b.avi.42.lumoenc-part");
    EXPECT_EQ(encoderTemporaryPath("a.avi", 7), ".a.avi.7.lumoenc-part");
}

// The folder of the test executable itself, as the kernel knows it.
std::string executableFolder()
{
    // readlink does not add a terminating NUL, hence the zeroed buffer and the room kept for one.
    // A failed readlink gives an empty string. If there is no slash, npos + 1 wraps to 0 and the
    // result is empty too.
    char path[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string folder(path, n > 0 ? static_cast<std::size_t>(n) : 0);
    return folder.substr(0, folder.find_last_of('/') + 1);
}

TEST(ProgramDirectoryTest, FolderOfTheExecutableWhateverTheFirstArgumentSays)
{
    unsetenv("LUMO_PROGRAM_DIR");
    const std::string expected = executableFolder();
    ASSERT_FALSE(expected.empty());
    // Static, because SetProcessArguments keeps the pointer after this test returns.
    static std::string stored;
    static char* arguments[2];
    for (const char* argument : {"./lumo-converter", "/opt/lumo/bin/lumo-converter", "../x/prog"}) {
        stored = argument;
        arguments[0] = stored.data();
        SetProcessArguments(1, arguments);
        EXPECT_EQ(programDirectory(), expected) << argument;
        // The stale text shows the buffer form overwrites the whole content rather than appending
        // to it.
        char buffer[4096] = "stale";
        programDirectory(buffer, sizeof buffer);
        EXPECT_EQ(std::string(buffer), expected) << argument;
    }
}

// A missing final slash is added once, never doubled. Blanks and non-ASCII letters pass through
// unchanged.
TEST(ProgramDirectoryTest, ChosenFolderGetsItsFinalSlash)
{
    const struct {
        const char* chosen;
        const char* folder;
    } cases[] = {{"/opt/lumo", "/opt/lumo/"}, {"/opt/lumo/", "/opt/lumo/"}, {"/with blanks/é/", "/with blanks/é/"}};
    for (const auto& c : cases) {
        setenv("LUMO_PROGRAM_DIR", c.chosen, 1);
        EXPECT_EQ(programDirectory(), c.folder) << c.chosen;
    }
    unsetenv("LUMO_PROGRAM_DIR");
}

TEST(ProgramDirectoryTest, FolderThatDoesNotFitGivesEmptyTextNeverACutOne)
{
    // "/abc/defgh/" is 11 characters and needs 12 bytes with its NUL. A size of 11 or less yields
    // empty text.
    setenv("LUMO_PROGRAM_DIR", "/abc/defgh/", 1);
    const struct {
        std::size_t size;
        const char* text;
    } cases[] = {{12, "/abc/defgh/"}, {11, ""}, {5, ""}, {1, ""}};
    for (const auto& c : cases) {
        // One extra 'x' past the stated size is a guard byte. The write must never reach it.
        std::vector<char> buffer(c.size + 1, 'x');
        programDirectory(buffer.data(), c.size);
        EXPECT_EQ(buffer[c.size], 'x') << "wrote past the buffer";
        EXPECT_STREQ(buffer.data(), c.text) << c.size;
    }
    unsetenv("LUMO_PROGRAM_DIR");
}

// Global, because the window procedure is a free function. Only messages from WM_USER up are
// recorded, so system messages sent during window creation do not count.
std::vector<UINT> dispatched;

LRESULT CALLBACK recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message >= WM_USER)
        dispatched.push_back(message);
    return DefWindowProcA(window, message, wParam, lParam);
}

class PumpOneMessageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = recordingProc;
        windowClass.lpszClassName = "LumoPumpTestWindow";
        RegisterClassA(&windowClass);
        // HWND_MESSAGE makes a message-only window: it is never shown and only receives posted and
        // sent messages.
        window = CreateWindowExA(0, "LumoPumpTestWindow", "", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                 nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        dispatched.clear();
    }
    void TearDown() override { DestroyWindow(window); }

    HWND window = nullptr;
};

TEST_F(PumpOneMessageTest, TakesAtMostOneMessagePerCall)
{
    // With an empty queue, the call must return at once rather than wait.
    pumpOneMessage(); // nothing waiting: returns at once
    ASSERT_TRUE(PostMessageA(window, WM_USER + 1, 0, 0));
    ASSERT_TRUE(PostMessageA(window, WM_USER + 2, 0, 0));
    pumpOneMessage();
    EXPECT_EQ(dispatched, std::vector<UINT>{WM_USER + 1});
    pumpOneMessage();
    EXPECT_EQ(dispatched, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
    pumpOneMessage();
    EXPECT_EQ(dispatched.size(), 2u);
    MSG msg;
    // After the two posts have been taken, the queue is empty.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(PumpOneMessageTest, LeavesTheQuitRequestForTheMessageLoop)
{
    // pumpOneMessage must leave WM_QUIT in the queue, with its exit code 3 intact, for the real
    // message loop.
    PostQuitMessage(3);
    pumpOneMessage();
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
}

} // namespace
