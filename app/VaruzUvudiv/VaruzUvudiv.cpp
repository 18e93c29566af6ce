// A media control of the converter: it does nothing but register and
// unregister itself, as a control must when the registration tool asks.
#include "platform/kernel/Kernel.h"
#include "platform/kernel/Registry.h"

#include <cstring>
#include <dlfcn.h>
#include <string>

namespace {

// Opened under HKEY_CLASSES_ROOT. ClassKey + 6 skips the six characters of "CLSID\" and leaves the
// braced identifier alone.
constexpr const char* ClassKey = "CLSID\\{6C0E5A3B-2F1D-4B7A-9C85-4A1E7D2B9F10}";
constexpr const char* ProgramIdKey = "Lumo.MediaControl";
constexpr const char* Name = "Lumo media control";

// Creates the key or opens it and writes a REG_SZ value. A null valueName writes the key's default
// value. The size counts the terminating null. The key is closed even when the write fails.
LONG setText(HKEY root, const std::string& path, const char* valueName, const std::string& text)
{
    HKEY key = nullptr;
    LONG result = RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (result != ERROR_SUCCESS)
        return result;
    result = RegSetValueExA(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                            static_cast<DWORD>(text.size() + 1));
    RegCloseKey(key);
    return result;
}

// Where this module was loaded from, for the class key's server entry.
std::string ownPath()
{
    Dl_info info {};
    // dladdr on a function of this module gives the file that holds it. When that fails, the
    // server entry is written as an empty string.
    if (dladdr(reinterpret_cast<void*>(&ownPath), &info) && info.dli_fname)
        return info.dli_fname;
    return {};
}

} // namespace

extern "C" __attribute__((visibility("default"))) HRESULT DllRegisterServer()
{
    const std::string classKey = ClassKey;
    // All five writes are made before any result is checked, so one failure does not stop the
    // rest.
    const LONG results[] = {
        setText(HKEY_CLASSES_ROOT, classKey, nullptr, Name),
        setText(HKEY_CLASSES_ROOT, classKey + "\\InprocServer32", nullptr, ownPath()),
        setText(HKEY_CLASSES_ROOT, classKey + "\\ProgID", nullptr, ProgramIdKey),
        setText(HKEY_CLASSES_ROOT, ProgramIdKey, nullptr, Name),
        setText(HKEY_CLASSES_ROOT, std::string(ProgramIdKey) + "\\CLSID", nullptr, ClassKey + 6),
    };
    // Any failed write gives -1. Only a full set of entries gives 0.
    for (LONG result : results)
        if (result != ERROR_SUCCESS)
            return -1;
    return 0;
}

extern "C" __attribute__((visibility("default"))) HRESULT DllUnregisterServer()
{
    const std::string classKey = ClassKey;
    // Each subkey comes before its parent, so each key is empty when it is deleted. Results are
    // ignored and the call always reports 0.
    for (const std::string& key : {classKey + "\\InprocServer32", classKey + "\\ProgID", classKey,
                                   std::string(ProgramIdKey) + "\\CLSID", std::string(ProgramIdKey)})
        RegDeleteKeyA(HKEY_CLASSES_ROOT, key.c_str());
    return 0;
}
