#include "engine/EncoderRun.h"

#include <csignal>
#include <string>

#include "common/EncoderProtocol.h"
#include "engine/EncoderFailure.h"
#include "engine/MessagePump.h"
#include "engine/ProgramDirectory.h"
#include "platform/kernel/Kernel.h"
#include "platform/shell/Shell.h"
#include "platform/user/User.h"

namespace {

// Enough for the last few lines; the reason is the last of them.
constexpr DWORD ErrorOutputSize = 4096;

} // namespace

int runEncoder(const ConversionSettings& settings, const OutputGeometry& geometry,
               double sourceFrameRate, const EncoderJob& job, HWND window, DWORD* exitCode,
               std::string* reason)
{
    const EncoderCommandBuilder builder(settings, geometry, sourceFrameRate);
    EncoderExit exit;
    const int ran = startEncoderAndWait(builder.build(job, window), exit);
    if (exitCode)
        *exitCode = exit.status;
    if (reason)
        reason->clear();
    if (ran != 0 || exit.status == 0)
        return ran;
    // A killed encoder had no chance to remove its unfinished output.
    if (job.mode == EncoderRunMode::Convert && exit.processId != 0) {
        DeleteFileA(encoderTemporaryPath(job.outputPath, exit.processId).c_str());
        DeleteFileA(encoderHeldPath(job.outputPath, exit.processId).c_str());
    }
    if (reason)
        *reason = EncoderFailure::reason(exit.status, exit.errorOutput, job.inputPath);
    return ran;
}

int startEncoderAndWait(const std::string& parameters, DWORD* exitCode)
{
    EncoderExit exit;
    const int ran = startEncoderAndWait(parameters, exit);
    if (exitCode)
        *exitCode = exit.status;
    return ran;
}

int startEncoderAndWait(const std::string& parameters, EncoderExit& exit)
{
    const std::string encoder = programDirectory() + "lumoenc";

    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof info;
    // Its standard error is where it says why it failed.
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_KEEP_ERROR_OUTPUT;
    info.lpFile = encoder.c_str();
    info.lpParameters = parameters.c_str();
    info.nShow = SW_HIDE;
    // Without a process there is nothing to wait for, and the caller must
    // not take an empty run for a finished one.
    if (!ShellExecuteExA(&info) || !info.hProcess)
        return -1;

    // The wait wakes when the encoder ends or a message arrives, and takes
    // one message each time, so the windows stay alive without the thread
    // waking a thousand times a second. A quit message that the pump leaves
    // in the queue falls back to waiting a millisecond at a time.
    const HANDLE process = info.hProcess;
    DWORD state = WAIT_TIMEOUT;
    bool stopAsked = false;
    for (;;) {
        const DWORD woken = MsgWaitForMultipleObjects(1, &process, FALSE, INFINITE, QS_ALLINPUT);
        if (woken != WAIT_OBJECT_0 + 1) {
            state = woken;
            break;
        }
        MSG next {};
        if (PeekMessageA(&next, nullptr, 0, 0, PM_NOREMOVE) && next.message == WM_QUIT) {
            // The program is ending: the encoder is asked to stop now, and
            // removes what it has written so far. (A process id of 0 would
            // signal our own process group.)
            if (!stopAsked) {
                if (const DWORD id = GetProcessId(process); id > 0)
                    ::kill(static_cast<pid_t>(id), SIGTERM);
                stopAsked = true;
            }
            state = WaitForSingleObject(process, 1);
            if (state != WAIT_TIMEOUT)
                break;
            continue;
        }
        pumpOneMessage();
    }
    DWORD status = 0;
    const bool ended = state == WAIT_OBJECT_0 && GetExitCodeProcess(info.hProcess, &status);
    exit.status = status;
    exit.processId = GetProcessId(info.hProcess);
    if (ended && status != 0) {
        char text[ErrorOutputSize];
        const DWORD length = GetProcessErrorOutput(info.hProcess, text, sizeof text);
        exit.errorOutput.assign(text, length);
    }
    CloseHandle(info.hProcess);
    return ended ? 0 : -1;
}
