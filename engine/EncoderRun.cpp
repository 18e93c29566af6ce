#include "engine/EncoderRun.h"

#include <csignal>
#include <string>

#include "engine/MessagePump.h"
#include "engine/ProgramDirectory.h"
#include "platform/kernel/Kernel.h"
#include "platform/shell/Shell.h"
#include "platform/user/User.h"

int runEncoder(const ConversionSettings& settings, const OutputGeometry& geometry,
               double sourceFrameRate, const EncoderJob& job, HWND window, DWORD* exitCode)
{
    const EncoderCommandBuilder builder(settings, geometry, sourceFrameRate);
    return startEncoderAndWait(builder.build(job, window), exitCode);
}

int startEncoderAndWait(const std::string& parameters, DWORD* exitCode)
{
    const std::string encoder = programDirectory() + "lumoenc";

    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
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
    CloseHandle(info.hProcess);
    if (exitCode)
        *exitCode = status;
    return ended ? 0 : -1;
}
