#include "engine/EncoderRun.h"

#include <string>

#include "engine/MessagePump.h"
#include "engine/ProgramDirectory.h"
#include "platform/kernel/Kernel.h"
#include "platform/shell/Shell.h"

int runEncoder(const ConversionSettings& settings, const OutputGeometry& geometry,
               double sourceFrameRate, const EncoderJob& job, HWND window, DWORD* exitCode)
{
    const EncoderCommandBuilder builder(settings, geometry, sourceFrameRate);
    return startEncoderAndWait(builder.build(job, window), exitCode);
}

int startEncoderAndWait(const std::string& parameters, DWORD* exitCode)
{
    char folder[256];
    programDirectory(folder, sizeof folder);
    const std::string encoder = std::string(folder) + "lumoenc";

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

    DWORD state = WaitForSingleObject(info.hProcess, 1);
    while (state == WAIT_TIMEOUT) {
        pumpOneMessage();
        state = WaitForSingleObject(info.hProcess, 1);
    }
    DWORD status = 0;
    const bool ended = state == WAIT_OBJECT_0 && GetExitCodeProcess(info.hProcess, &status);
    CloseHandle(info.hProcess);
    if (exitCode)
        *exitCode = status;
    return ended ? 0 : -1;
}
