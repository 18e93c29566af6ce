// regsvr32: registers a control module by calling its DllRegisterServer
// entry point (DllUnregisterServer with /u). With /s it reports nothing; it
// has no windows to report in, so without /s it writes to stderr.
#include "platform/kernel/Kernel.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

// Exit codes of the original tool.
enum ExitCode { Ok = 0, BadArguments = 1, LoadFailed = 3, EntryMissing = 4, CallFailed = 5 };

int report(bool silent, int code, const std::string& text)
{
    if (!silent)
        std::fprintf(stderr, "regsvr32: %s\n", text.c_str());
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    bool silent = false;
    bool unregister = false;
    std::string module;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if ((a[0] == '/' || a[0] == '-') && a[1] && !a[2]) {
            switch (a[1] | 0x20) {
            case 's': silent = true; continue;
            case 'u': unregister = true; continue;
            default: break;
            }
        }
        if (!module.empty())
            return report(silent, BadArguments, std::string("unexpected argument ") + a);
        module = a;
    }
    if (module.empty())
        return report(silent, BadArguments, "usage: regsvr32 [/s] [/u] module");

    HMODULE handle = LoadLibraryA(module.c_str());
    if (!handle)
        return report(silent, LoadFailed, "cannot load " + module + " (error " + std::to_string(GetLastError()) + ")");
    const char* entryName = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    using Entry = HRESULT (*)();
    auto entry = reinterpret_cast<Entry>(GetProcAddress(handle, entryName));
    if (!entry) {
        FreeLibrary(handle);
        return report(silent, EntryMissing, module + " has no " + entryName);
    }
    const HRESULT result = entry();
    FreeLibrary(handle);
    if (result < 0)
        return report(silent, CallFailed, std::string(entryName) + " in " + module + " failed");
    return report(silent, Ok, std::string(entryName) + " in " + module + " succeeded");
}
