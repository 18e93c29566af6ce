// A control module that registers itself in the registry store, as the
// registration tool expects of a control.
#include "platform/kernel/Kernel.h"
#include "platform/kernel/Registry.h"

#include <cstring>

extern "C" __attribute__((visibility("default"))) HRESULT DllRegisterServer()
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Lumo\\TestControl", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return -1;
    const char* text = "Registered";
    const LONG result =
        RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), static_cast<DWORD>(std::strlen(text) + 1));
    RegCloseKey(key);
    return result == ERROR_SUCCESS ? 0 : -1;
}
