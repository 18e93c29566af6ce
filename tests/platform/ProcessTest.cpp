/*
 * Exercises the process functions: launching a program with ShellExecuteExA, waiting on its
 * handle, reading its exit code, the errors a failed launch reports, WinExec's program search and
 * MsgWaitForMultipleObjects. Each test runs the peer program in its args mode, which writes its
 * arguments to a file and exits 7, or its sleep mode, which sleeps and exits 3. Results are judged
 * by those exit codes and by the file's contents. The start helper hands back an open process
 * handle that the caller must wait on and close.
 */
#include "TestSupport.h"
#include "platform/kernel/Kernel.h"
#include "platform/shell/Shell.h"
#include "platform/user/User.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using lumo::test::readFile;
using lumo::test::TempDir;

namespace {

// Launches hidden with SEE_MASK_NOCLOSEPROCESS so the process handle comes back open, and returns
// nullptr on any launch failure. A non-null directory becomes the child's working folder, which
// the args mode reports on its last line.
HANDLE start(const std::string& file, const std::string& parameters, const char* directory = nullptr)
{
    SHELLEXECUTEINFOA info {};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpFile = file.c_str();
    info.lpParameters = parameters.c_str();
    info.lpDirectory = directory;
    info.nShow = SW_HIDE;
    if (!ShellExecuteExA(&info))
        return nullptr;
    return info.hProcess;
}

} // namespace

TEST(Process, ParametersArriveAsTheCommandLineRulesSplitThem)
{
    TempDir dir;
    const std::string out = dir.file("args.txt");
    // Covers the splitting rules: a quoted path with a space and escaped quotes inside, a plain -o
    // and plain, an empty "" that must survive as an empty argument, and "tail\\" whose doubled
    // backslash before the closing quote gives one backslash, not an escaped quote.
    const std::string parameters = "args \"" + out + "\" \"C:/my clips/a \\\"b\\\".avi\" -o plain \"\" \"tail\\\\\"";
    HANDLE process = start(LUMO_TEST_PEER, parameters, dir.path().c_str());
    ASSERT_NE(process, nullptr);
    ASSERT_EQ(WaitForSingleObject(process, INFINITE), WAIT_OBJECT_0);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeProcess(process, &code));
    EXPECT_EQ(code, 7u);
    EXPECT_TRUE(CloseHandle(process));
    // The peer writes each argument after the output path on its own line, then cwd=. getcwd in
    // the child reports a resolved path, so the expected folder is resolved through canonical the
    // same way.
    EXPECT_EQ(readFile(out), "C:/my clips/a \"b\".avi\n-o\nplain\n\ntail\\\ncwd=" +
                                 std::filesystem::canonical(dir.path()).string() + "\n");
}

TEST(Process, WaitTimesOutWhileRunningAndEndsWithTheProcess)
{
    HANDLE process = start(LUMO_TEST_PEER, "sleep 300");
    ASSERT_NE(process, nullptr);
    // A 1 ms wait ends with WAIT_TIMEOUT because the peer sleeps 300 ms, and until it ends the
    // exit code reads STILL_ACTIVE.
    EXPECT_EQ(WaitForSingleObject(process, 1), WAIT_TIMEOUT);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeProcess(process, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_EQ(WaitForSingleObject(process, INFINITE), WAIT_OBJECT_0);
    ASSERT_TRUE(GetExitCodeProcess(process, &code));
    // 3 is the exit code of the peer's sleep mode.
    EXPECT_EQ(code, 3u);
    // Waiting again on an ended process returns at once.
    EXPECT_EQ(WaitForSingleObject(process, 0), WAIT_OBJECT_0);
    CloseHandle(process);
}

TEST(Process, FailuresAreReportedAsOnTheOriginal)
{
    TempDir dir;
    SHELLEXECUTEINFOA info {};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    const std::string missing = dir.file("lumoenc");
    info.lpFile = missing.c_str();
    EXPECT_FALSE(ShellExecuteExA(&info));
    // A missing program sets both the thread's last error and the older hInstApp code, and leaves
    // hProcess null.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(info.hInstApp), static_cast<ULONG_PTR>(SE_ERR_FNF));
    EXPECT_EQ(info.hProcess, nullptr);

    // A program file that may not run is refused, not opened as a document.
    lumo::test::writeFile(missing, "#!/bin/sh\n");
    // The file now exists but was written without execute permission, so the launch fails with
    // ERROR_ACCESS_DENIED.
    EXPECT_FALSE(ShellExecuteExA(&info));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

    // A cbSize other than this build's structure size is rejected with ERROR_INVALID_PARAMETER
    // before anything is started.
    info.cbSize = 60; // the original's size is not this platform's
    EXPECT_FALSE(ShellExecuteExA(&info));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    // 0x1234 is an arbitrary value no call here returned as a handle: the wait fails at once with
    // ERROR_INVALID_HANDLE, and closing it fails too.
    EXPECT_EQ(WaitForSingleObject(reinterpret_cast<HANDLE>(0x1234), 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(CloseHandle(reinterpret_cast<HANDLE>(0x1234)));
    // WinExec reports failure as a value of 31 or below and success as anything above 31.
    EXPECT_LE(WinExec("no-such-program.exe /s", 0), 31u);
}

TEST(Process, WinExecFindsProgramsNamedTheOriginalWay)
{
    TempDir dir;
    const std::string link = dir.file("peer");
    // The peer is reachable here only as peer, with no .exe, in the temporary folder, so the
    // WinExec call must drop the .exe and look in the current folder.
    std::filesystem::create_symlink(LUMO_TEST_PEER, link);
    const std::string out = dir.file("args.txt");
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // The current folder is changed only around WinExec and restored before any EXPECT, so a
    // failure cannot leave the rest of the tests in the temporary folder.
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    const UINT result = WinExec(("peer.exe args \"" + out + "\" /s").c_str(), SW_HIDE);
    ASSERT_EQ(chdir(cwd), 0);
    EXPECT_GT(result, 31u);
    // WinExec gives no handle to wait on, so the file is polled up to 500 times 10 ms, about 5
    // seconds, until the peer has written it.
    for (int i = 0; i < 500 && readFile(out).empty(); ++i)
        Sleep(10);
    // The first line is /s, the argument after the output path, showing the rest of the command
    // line arrived split as usual.
    EXPECT_EQ(readFile(out).substr(0, 3), "/s\n");
}

TEST(Process, AMessageWaitWakesForTheProcessOrForInputAndNothingElse)
{
    HANDLE process = start(LUMO_TEST_PEER, "sleep 300");
    ASSERT_NE(process, nullptr);
    // Neither input nor the 300 ms process ends within 20 ms, so the wait times out.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &process, FALSE, 20, QS_ALLINPUT), WAIT_TIMEOUT);
    // A posted message wakes the wait at once.
    PostThreadMessageA(GetCurrentThreadId(), WM_USER + 5, 0, 0);
    // WAIT_OBJECT_0 + 1, one past the single handle, means queued input ended the wait rather than
    // the process.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &process, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0 + 1);
    MSG msg {};
    // Removing the message empties the queue, so the next wait can end only with the process.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 5));
    // With nothing else waiting, the end of the process wakes it.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &process, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeProcess(process, &code));
    EXPECT_EQ(code, 3u);
    CloseHandle(process);
    HANDLE bogus = reinterpret_cast<HANDLE>(0x1234);
    // A value that is no process handle makes the wait fail outright, even with a zero timeout,
    // instead of timing out.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &bogus, FALSE, 0, QS_ALLINPUT), WAIT_FAILED);
}
