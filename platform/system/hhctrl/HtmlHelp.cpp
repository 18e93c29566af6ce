// The help viewer module. A help file here is a folder of HTML pages
// ("help.chm/" beside the program); a topic is a page in it, named after
// "::" as in "help.chm::/overview/overview.htm", and it opens in the
// desktop's browser. The browser's window is not ours, so the viewer
// window the caller gets back is always none.
#include "platform/kernel/Kernel.h"
#include "platform/shell/Shell.h"

#include <string>
#include <sys/stat.h>

namespace {

constexpr UINT DisplayTopic = 0;
// The page a help file opens on when no topic is named.
constexpr const char* DefaultTopic = "/index.htm";

bool isFile(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

HWND showTopic(HWND owner, LPCSTR file)
{
    if (!file || !*file) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::string path = file;
    std::string topic = DefaultTopic;
    if (const auto separator = path.find("::"); separator != std::string::npos) {
        topic = path.substr(separator + 2);
        path.resize(separator);
    }
    if (topic.empty() || topic.front() != '/')
        topic.insert(topic.begin(), '/');
    // A topic stays inside its help file.
    if (topic.find("/../") != std::string::npos || topic.ends_with("/.."))
        return nullptr;
    const std::string page = path + topic;
    if (!isFile(page)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    ShellExecuteA(owner, "open", page.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return nullptr;
}

} // namespace

// Export 14 is the ANSI entry point, which programs bind by number.
extern "C" __attribute__((visibility("default"))) HWND ordinal_14(HWND owner, LPCSTR file, UINT command,
                                                                DWORD_PTR)
{
    if (command != DisplayTopic) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return showTopic(owner, file);
}

extern "C" __attribute__((visibility("default"))) HWND HtmlHelpA(HWND owner, LPCSTR file, UINT command,
                                                               DWORD_PTR data)
{
    return ordinal_14(owner, file, command, data);
}
