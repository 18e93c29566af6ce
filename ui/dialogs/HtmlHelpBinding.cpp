#include "ui/dialogs/HtmlHelpBinding.h"

#include "engine/ProgramDirectory.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/Registry.h"

#include <cstring>

namespace {

constexpr const char* ViewerClassKey = "CLSID\\{ADB880A6-D8FF-11CF-9377-00AA003B7A11}\\InprocServer32";
constexpr const char* ViewerModule = "hhctrl.ocx";
// The ANSI entry point's export number.
constexpr WORD EntryExport = 14;
constexpr std::size_t TextSize = 256;

} // namespace

HtmlHelpBinding& HtmlHelpBinding::process()
{
    static HtmlHelpBinding binding;
    return binding;
}

void HtmlHelpBinding::loadModule()
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, ViewerClassKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        BYTE path[MAX_PATH] = {};
        DWORD size = sizeof path - 1;
        const LONG read = RegQueryValueExA(key, nullptr, nullptr, nullptr, path, &size);
        RegCloseKey(key);
        // The registered path is used as it stands: an environment reference
        // in it is not expanded, and the load by name below stands in.
        if (read == ERROR_SUCCESS)
            module_ = LoadLibraryA(reinterpret_cast<LPCSTR>(path));
    }
    if (!module_)
        module_ = LoadLibraryA(ViewerModule);
}

HWND HtmlHelpBinding::call(HWND owner, LPCSTR file, UINT command, DWORD_PTR data)
{
    if (failed_)
        return nullptr;
    if (!module_) {
        loadModule();
        if (!module_) {
            failed_ = true;
            return nullptr;
        }
    }
    if (!entry_) {
        entry_ = reinterpret_cast<Entry>(GetProcAddress(module_, MAKEINTRESOURCEA(EntryExport)));
        if (!entry_) {
            failed_ = true;
            return nullptr;
        }
    }
    return entry_(owner, file, command, data);
}

HWND HtmlHelpA(HWND owner, LPCSTR file, UINT command, DWORD_PTR data)
{
    return HtmlHelpBinding::process().call(owner, file, command, data);
}

void ShowHelpContent()
{
    static constexpr const char* Topic = "help.chm::/overview/overview.htm";
    char path[TextSize] = {};
    programDirectory(path, sizeof path);
    // A program folder too long for the topic opens nothing rather than a
    // page cut short.
    if (std::strlen(path) + std::strlen(Topic) >= sizeof path)
        return;
    std::strcat(path, Topic);
    HtmlHelpA(nullptr, path, HH_DISPLAY_TOPIC, 0);
}
