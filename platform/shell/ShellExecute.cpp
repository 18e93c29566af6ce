// Starting programs and opening documents. Programs get their parameter
// string split by the command-line rules, so a quoted path with blanks or
// quotes arrives as one argument; documents and web addresses go to the
// desktop's opener.
#include "platform/kernel/CommandLine.h"
#include "platform/kernel/HandleTable.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/ProcessObject.h"
#include "platform/kernel/SearchPath.h"
#include "platform/shell/Shell.h"

#include <cctype>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isExecutableFile(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool exists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// "http://...", "mailto:..." and the like.
bool isAddress(const std::string& file)
{
    // A scheme needs at least two characters before the colon, so "C:" is not an address while
    // "mailto:x" is.
    const auto colon = file.find(':');
    if (colon == std::string::npos || colon < 2)
        return false;
    for (std::size_t i = 0; i < colon; ++i)
        if (!std::isalnum(static_cast<unsigned char>(file[i])) && file[i] != '+' && file[i] != '-' && file[i] != '.')
            return false;
    return true;
}

// Maps the last error of a failed start to a shell code. Anything unlisted becomes SE_ERR_NOASSOC,
// and ERROR_BAD_FORMAT passes through as its own value.
int shellErrorOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND: return SE_ERR_FNF;
    case ERROR_PATH_NOT_FOUND: return SE_ERR_PNF;
    case ERROR_ACCESS_DENIED: return SE_ERR_ACCESSDENIED;
    case ERROR_NOT_ENOUGH_MEMORY: return SE_ERR_OOM;
    case ERROR_BAD_FORMAT: return static_cast<int>(ERROR_BAD_FORMAT);
    default: return SE_ERR_NOASSOC;
    }
}

// Starts the program or opener; the error code of the original on failure, 0 on success.
int execute(LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory,
            std::shared_ptr<lumo::ProcessObject>& process, bool keepErrorOutput = false)
{
    // A null or empty file fails at once as not found.
    if (!file || !*file)
        return SE_ERR_FNF;
    const std::string target = file;
    // Only a missing verb or "open" may start a program; any other verb sends the file to the
    // desktop opener.
    const bool plainOpen = !verb || !*verb || strcasecmp(verb, "open") == 0;
    std::string program;
    if (plainOpen) {
        // A path with '/' runs only if it is an executable regular file. A bare name that is not a
        // file in the current folder is searched for, while an existing one stays a document.
        if (target.find('/') != std::string::npos)
            program = isExecutableFile(target) ? target : std::string {};
        else if (!exists(target))
            program = lumo::SearchPath::findProgram(target);
    }
    // A file without an extension is a program on this platform; one that
    // may not run is refused rather than handed to a document viewer.
    const auto base = target.substr(target.find_last_of('/') == std::string::npos ? 0 : target.find_last_of('/') + 1);
    // Example: an existing "notes" in the current folder is refused, while "notes.txt" goes on to
    // the opener.
    if (program.empty() && plainOpen && exists(target) && base.find('.') == std::string::npos && !isAddress(target))
        return SE_ERR_ACCESSDENIED;
    if (!program.empty()) {
        // A null parameter string is treated as empty before splitting.
        process = lumo::ProcessObject::start(program, lumo::CommandLine::split(parameters ? parameters : ""),
                                             directory, keepErrorOutput);
        return process ? 0 : shellErrorOf(GetLastError());
    }
    // Only an address or an existing file is handed to the opener, as its single argument.
    if (!isAddress(target) && !exists(target))
        return SE_ERR_FNF;
    const std::string opener = lumo::SearchPath::findProgram("xdg-open");
    if (opener.empty())
        return SE_ERR_NOASSOC;
    process = lumo::ProcessObject::start(opener, {target}, directory);
    return process ? 0 : SE_ERR_NOASSOC;
}

} // namespace

BOOL ShellExecuteExA(LPSHELLEXECUTEINFOA info)
{
    if (!info || info->cbSize != sizeof(SHELLEXECUTEINFOA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    info->hProcess = nullptr;
    std::shared_ptr<lumo::ProcessObject> process;
    // Error output is kept only when the process handle is also asked for.
    const bool keepErrorOutput = (info->fMask & SEE_MASK_KEEP_ERROR_OUTPUT) && (info->fMask & SEE_MASK_NOCLOSEPROCESS);
    const int error =
        execute(info->lpVerb, info->lpFile, info->lpParameters, info->lpDirectory, process, keepErrorOutput);
    if (error != 0) {
        info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<ULONG_PTR>(error));
        // The shell code is mapped back to a system error. Every code other than the three listed
        // reads as ERROR_NO_ASSOCIATION.
        SetLastError(error == SE_ERR_FNF ? ERROR_FILE_NOT_FOUND
                     : error == SE_ERR_PNF ? ERROR_PATH_NOT_FOUND
                     : error == SE_ERR_ACCESSDENIED ? ERROR_ACCESS_DENIED
                                                    : ERROR_NO_ASSOCIATION);
        return FALSE;
    }
    // Errors are 32 or below, so a value above 32 marks success in hInstApp.
    info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<ULONG_PTR>(42));
    // Without this flag no handle is made, and the shared pointer to the process is released on
    // return.
    if (info->fMask & SEE_MASK_NOCLOSEPROCESS)
        info->hProcess = lumo::HandleTable::instance().insert(process);
    return TRUE;
}

// Owner and show command are ignored. The result is the same shell error code, or 42 on success,
// cast to a handle.
HINSTANCE ShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int)
{
    std::shared_ptr<lumo::ProcessObject> process;
    const int error = execute(verb, file, parameters, directory, process);
    return reinterpret_cast<HINSTANCE>(static_cast<ULONG_PTR>(error != 0 ? error : 42));
}
