// Processes through handles, program start by command line, and the
// process's own command line.
#include "platform/kernel/CommandLine.h"
#include "platform/kernel/HandleTable.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/ProcessObject.h"
#include "platform/kernel/SearchPath.h"

#include <cstring>
#include <fstream>
#include <unistd.h>
#include <iterator>
#include <string>
#include <vector>

// publish sets both of these; they stay zero and null until the arguments are first published.
int __argc = 0;
char** __argv = nullptr;

namespace {

// values owns the argument strings, and pointers holds their buffers plus a final null for __argv.
// The pointers stay valid until the next publish replaces values.
struct ProcessArguments {
    std::vector<std::string> values;
    std::vector<char*> pointers;
    std::string commandLine;
};

ProcessArguments& processArguments()
{
    static ProcessArguments arguments;
    return arguments;
}

void publish(std::vector<std::string> values)
{
    auto& arguments = processArguments();
    arguments.values = std::move(values);
    // pointers is rebuilt only after values is moved in, because it points into the strings that
    // values now holds.
    arguments.pointers.clear();
    for (auto& value : arguments.values)
        arguments.pointers.push_back(value.data());
    arguments.pointers.push_back(nullptr);
    arguments.commandLine = lumo::CommandLine::join(arguments.values);
    __argc = static_cast<int>(arguments.values.size());
    __argv = arguments.pointers.data();
}

void loadFromProc()
{
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> values;
    std::size_t start = 0;
    while (start < all.size()) {
        // Arguments in /proc/self/cmdline end in NUL, so "prog\0-x\0" gives {"prog", "-x"} and no
        // empty last entry. A missing final NUL takes the rest of the text.
        const auto end = all.find('\0', start);
        values.push_back(all.substr(start, end - start));
        start = end == std::string::npos ? all.size() : end + 1;
    }
    publish(std::move(values));
}

} // namespace

void SetProcessArguments(int argc, char** argv)
{
    std::vector<std::string> values(argv, argv + argc);
    // A program started through PATH sees a bare name here; the original
    // platform always gives the program's path, and the program finds its
    // files beside it, so give the path of the executable instead.
    if (!values.empty() && values[0].find('/') == std::string::npos) {
        // When readlink fails, the bare name stays as argv[0].
        char path[4096];
        const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
        if (n > 0)
            values[0].assign(path, static_cast<std::size_t>(n));
    }
    publish(std::move(values));
}

LPSTR GetCommandLineA()
{
    // The first call before SetProcessArguments reads /proc. The returned pointer stays valid
    // until arguments are published again.
    if (!__argv)
        loadFromProc();
    return processArguments().commandLine.data();
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    // get returns null both for unknown handles and for handles to objects that are not processes,
    // so both report ERROR_INVALID_HANDLE.
    auto process = lumo::HandleTable::instance().get<lumo::ProcessObject>(handle);
    if (!process) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    return process->wait(milliseconds);
}

BOOL GetExitCodeProcess(HANDLE handle, LPDWORD exitCode)
{
    auto process = lumo::HandleTable::instance().get<lumo::ProcessObject>(handle);
    // A null output pointer is reported as an invalid handle too.
    if (!process || !exitCode) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *exitCode = process->exitCode();
    return TRUE;
}

BOOL TerminateProcess(HANDLE handle, UINT exitCode)
{
    auto process = lumo::HandleTable::instance().get<lumo::ProcessObject>(handle);
    if (!process) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // terminate fails when the process has already ended or the kill is refused; both cases report
    // ERROR_ACCESS_DENIED.
    if (!process->terminate(exitCode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return TRUE;
}

DWORD GetProcessId(HANDLE handle)
{
    auto process = lumo::HandleTable::instance().get<lumo::ProcessObject>(handle);
    if (!process) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return static_cast<DWORD>(process->pid());
}

DWORD GetProcessErrorOutput(HANDLE handle, LPSTR buffer, DWORD size)
{
    auto process = lumo::HandleTable::instance().get<lumo::ProcessObject>(handle);
    if (!process || !buffer || size == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // One byte is held back for the terminator written below.
    const std::string text = process->errorOutput(size - 1);
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    return static_cast<DWORD>(text.size());
}

BOOL CloseHandle(HANDLE handle)
{
    if (!lumo::HandleTable::instance().close(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

UINT WinExec(LPCSTR commandLine, UINT /*showCommand: programs here have no window to hide*/)
{
    if (!commandLine) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto arguments = lumo::CommandLine::split(commandLine);
    if (arguments.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        // The error code itself is returned; being 31 or less, it reads as failure.
        return ERROR_FILE_NOT_FOUND;
    }
    const std::string program = lumo::SearchPath::findProgram(arguments.front());
    if (program.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return ERROR_FILE_NOT_FOUND;
    }
    // start places the program's resolved path first in argv, so the typed name is removed here
    // and not passed twice.
    arguments.erase(arguments.begin());
    // The process object is dropped at once; it collects the child later.
    if (!lumo::ProcessObject::start(program, arguments, nullptr)) {
        const DWORD error = GetLastError();
        // Every start failure other than a bad format reads as file not found.
        return error == ERROR_BAD_FORMAT ? ERROR_BAD_FORMAT : ERROR_FILE_NOT_FOUND;
    }
    // Any value above 31 means success.
    return 33;
}
