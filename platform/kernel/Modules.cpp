// Modules are shared objects. An entry point exported by number n is the
// symbol "ordinal_<n>".
#include "platform/kernel/Kernel.h"
#include "platform/kernel/SearchPath.h"

#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <string>
#include <unistd.h>

namespace {

// The program itself, as GetModuleHandleA(nullptr) names it.
HMODULE mainModule()
{
    // dlopen with a null name gives a handle for the program itself. The static makes the open
    // happen only on the first call.
    static void* self = dlopen(nullptr, RTLD_NOW);
    return static_cast<HMODULE>(self);
}

} // namespace

HMODULE LoadLibraryA(LPCSTR fileName)
{
    if (!fileName || !*fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // An empty path from the search means no candidate file was found.
    const std::string path = lumo::SearchPath::findLibrary(fileName);
    if (path.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // RTLD_NOW resolves every symbol at load time, so an unresolved symbol makes the load fail
    // here rather than at the first call. Any dlopen failure is reported as ERROR_BAD_FORMAT.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        SetLastError(ERROR_BAD_FORMAT);
        return nullptr;
    }
    return static_cast<HMODULE>(module);
}

BOOL FreeLibrary(HMODULE module)
{
    // The program's own handle is refused, so the main module is never passed to dlclose.
    if (!module || module == mainModule()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return dlclose(module) == 0 ? TRUE : FALSE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName)
{
    if (!module || !procName) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    std::string symbol;
    // A number passed in place of a name, such as 7, is looked up as "ordinal_7".
    if (IS_INTRESOURCE(procName))
        symbol = "ordinal_" + std::to_string(reinterpret_cast<ULONG_PTR>(procName));
    else
        symbol = procName;
    // This clears any earlier dlerror state before the lookup. A symbol whose address is null is
    // treated as not found.
    dlerror();
    void* address = dlsym(module, symbol.c_str());
    if (!address) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(address);
}

HMODULE GetModuleHandleA(LPCSTR moduleName)
{
    if (!moduleName)
        return mainModule();
    const std::string path = lumo::SearchPath::findLibrary(moduleName);
    // RTLD_NOLOAD returns a handle only for a library that is already loaded; it never loads one.
    void* module = path.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!module) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // RTLD_NOLOAD took a reference; the handle must not keep the module.
    dlclose(module);
    return static_cast<HMODULE>(module);
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size)
{
    if (!fileName || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::string path;
    if (!module || module == mainModule()) {
        char buffer[4096];
        // readlink does not add a terminator, so only the n bytes it returns are used.
        const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
        if (n > 0)
            path.assign(buffer, static_cast<std::size_t>(n));
    } else {
        link_map* map = nullptr;
        if (dlinfo(module, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name)
            path = map->l_name;
    }
    if (path.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    // Cut to the buffer with its end, as on the original.
    const DWORD n = static_cast<DWORD>(std::min<std::size_t>(path.size(), size - 1));
    std::memcpy(fileName, path.data(), n);
    fileName[n] = '\0';
    // With size 10 and a 15-character path, 9 characters and the terminator are copied, and the
    // call returns 10 with ERROR_INSUFFICIENT_BUFFER. When the path fits, the count excludes the
    // terminator.
    if (n < path.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    return n;
}
