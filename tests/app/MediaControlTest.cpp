// The program registers its media control at start-up through the
// registration tool, which finds it in the folder it is started in.
#include "platform/kernel/Kernel.h"
#include "platform/kernel/Registry.h"
#include "platform/shell/Shell.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

// Starts regsvr32.exe in LUMO_PROGRAM_DIR, waits for it and returns its exit code, or 999 when it
// cannot be started. SEE_MASK_NOCLOSEPROCESS makes hProcess available for the wait and the exit
// code.
DWORD runRegistrationTool(const char* parameters)
{
    SHELLEXECUTEINFOA info {};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpFile = "regsvr32.exe";
    info.lpParameters = parameters;
    info.lpDirectory = LUMO_PROGRAM_DIR;
    if (!ShellExecuteExA(&info))
        return 999;
    WaitForSingleObject(info.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(info.hProcess, &code);
    CloseHandle(info.hProcess);
    return code;
}

// Reads the default value of a key under HKEY_CLASSES_ROOT; any failure gives "<missing>", so the
// test can compare it as text.
std::string defaultValue(const char* key)
{
    char text[1024] = "";
    LONG size = sizeof text;
    return RegQueryValueA(HKEY_CLASSES_ROOT, key, text, &size) == ERROR_SUCCESS ? std::string(text) : "<missing>";
}

} // namespace

TEST(MediaControl, RegistersItselfAndUnregisters)
{
    // A config folder per process, named by the process id and removed at the end.
    const auto config = std::filesystem::temp_directory_path() / ("lumo-ocx-" + std::to_string(::getpid()));
    std::filesystem::create_directories(config);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);

    // "/s" keeps the tool silent; a nonzero exit code stops the test here.
    ASSERT_EQ(runRegistrationTool("VaruzUvudiv.ocx /s"), 0u);
    const std::string classId = defaultValue("Lumo.MediaControl\\CLSID");
    // A "<missing>" answer fails here too, because it starts with '<'.
    ASSERT_EQ(classId.front(), '{');
    const std::string server = defaultValue(("CLSID\\" + classId + "\\InprocServer32").c_str());
    EXPECT_EQ(std::filesystem::path(server).filename(), "VaruzUvudiv.ocx");
    EXPECT_TRUE(std::filesystem::exists(server));

    // "/u" unregisters the control, after which the ProgID key must be gone.
    ASSERT_EQ(runRegistrationTool("/u VaruzUvudiv.ocx /s"), 0u);
    EXPECT_EQ(defaultValue("Lumo.MediaControl"), "<missing>");
    std::filesystem::remove_all(config);
}
