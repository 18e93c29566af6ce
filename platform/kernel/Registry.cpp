// The registry functions over RegistryStore. An open key is a kernel object
// holding its full path.
#include "platform/kernel/Registry.h"

#include "platform/kernel/HandleTable.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/RegistryStore.h"

#include <cstring>
#include <string>

namespace {

// An open key's handle-table object holds only the key's full path, so each call looks the key up
// in the store again; a handle whose key was deleted still resolves and its calls fail in the
// store.
class KeyObject : public lumo::KernelObject {
public:
    explicit KeyObject(std::string p) : path(std::move(p)) {}
    std::string path;
};

// The full path of an open or predefined key; empty for an unknown handle.
std::string pathOf(HKEY key)
{
    // Predefined roots are recognised by their fixed handle values from Registry.h and never enter
    // the handle table; any other value is looked up there as a KeyObject.
    const auto n = reinterpret_cast<ULONG_PTR>(key);
    switch (n) {
    case 0x80000000u: return "HKEY_CLASSES_ROOT";
    case 0x80000001u: return "HKEY_CURRENT_USER";
    case 0x80000002u: return "HKEY_LOCAL_MACHINE";
    case 0x80000003u: return "HKEY_USERS";
    default: break;
    }
    auto object = lumo::HandleTable::instance().get<KeyObject>(reinterpret_cast<HANDLE>(key));
    return object ? object->path : std::string {};
}

std::string join(const std::string& base, LPCSTR subKey)
{
    if (!subKey || !*subKey)
        return base;
    std::string sub = subKey;
    while (!sub.empty() && sub.back() == '\\')
        sub.pop_back();
    return base + "\\" + sub;
}

// Each open or create makes a new handle even for a key already open, so each one needs its own
// RegCloseKey.
HKEY openHandle(const std::string& path)
{
    return reinterpret_cast<HKEY>(lumo::HandleTable::instance().insert(std::make_shared<KeyObject>(path)));
}

} // namespace

// The result is nulled before any check, so a caller sees null on every failure; options and
// access rights are ignored.
LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, DWORD, HKEY* result)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    const std::string base = pathOf(key);
    if (base.empty())
        return ERROR_INVALID_HANDLE;
    const std::string path = join(base, subKey);
    if (!lumo::RegistryStore::forCurrentUser().keyExists(path))
        return ERROR_FILE_NOT_FOUND;
    *result = openHandle(path);
    return ERROR_SUCCESS;
}

// Unlike RegOpenKeyExA, this makes the key and any missing parents; a store that cannot be written
// is reported as ERROR_ACCESS_DENIED.
LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, DWORD, void*, HKEY* result,
                     LPDWORD disposition)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    const std::string base = pathOf(key);
    if (base.empty())
        return ERROR_INVALID_HANDLE;
    const std::string path = join(base, subKey);
    bool created = false;
    if (!lumo::RegistryStore::forCurrentUser().createKey(path, &created))
        return ERROR_ACCESS_DENIED;
    if (disposition)
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = openHandle(path);
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key)
{
    // The predefined roots are not handle-table objects, so closing one does nothing and succeeds.
    if (reinterpret_cast<ULONG_PTR>(key) >= 0x80000000u && reinterpret_cast<ULONG_PTR>(key) <= 0x80000003u)
        return ERROR_SUCCESS;
    if (!lumo::HandleTable::instance().get<KeyObject>(reinterpret_cast<HANDLE>(key)))
        return ERROR_INVALID_HANDLE;
    lumo::HandleTable::instance().close(reinterpret_cast<HANDLE>(key));
    return ERROR_SUCCESS;
}

LONG RegQueryValueA(HKEY key, LPCSTR subKey, LPSTR data, LONG* size)
{
    const std::string base = pathOf(key);
    if (base.empty())
        return ERROR_INVALID_HANDLE;
    const std::string path = join(base, subKey);
    auto store = lumo::RegistryStore::forCurrentUser();
    if (!store.keyExists(path))
        return ERROR_FILE_NOT_FOUND;
    // A key without a default value reads as an empty text.
    const auto value = store.value(path, "");
    std::string text = value ? value->data : std::string(1, '\0');
    // A missing end zero is added so the size always counts it: stored abc plus zero needs 4, and
    // with *size 3 the call returns ERROR_MORE_DATA, sets *size to 4 and copies nothing.
    if (text.empty() || text.back() != '\0')
        text.push_back('\0');
    const LONG needed = static_cast<LONG>(text.size());
    // A null size is accepted only with null data; null data with a size just asks for the size
    // needed.
    if (!size)
        return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
    if (!data) {
        *size = needed;
        return ERROR_SUCCESS;
    }
    if (*size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    std::memcpy(data, text.data(), text.size());
    *size = needed;
    return ERROR_SUCCESS;
}

// Reads a value of the open key itself; a null name means the default value, and the type is
// reported even when the buffer turns out too small.
LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size)
{
    const std::string path = pathOf(key);
    if (path.empty())
        return ERROR_INVALID_HANDLE;
    const auto value = lumo::RegistryStore::forCurrentUser().value(path, valueName ? valueName : "");
    if (!value)
        return ERROR_FILE_NOT_FOUND;
    if (type)
        *type = value->type;
    // Data is copied as stored, with no end zero added.
    const DWORD needed = static_cast<DWORD>(value->data.size());
    if (!size)
        return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
    if (!data) {
        *size = needed;
        return ERROR_SUCCESS;
    }
    if (*size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    std::memcpy(data, value->data.data(), needed);
    *size = needed;
    return ERROR_SUCCESS;
}

LONG RegSetValueExA(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD size)
{
    const std::string path = pathOf(key);
    if (path.empty())
        return ERROR_INVALID_HANDLE;
    lumo::RegistryValue value;
    value.name = valueName ? valueName : "";
    value.type = type;
    value.data.assign(reinterpret_cast<const char*>(data), data ? size : 0);
    // Text values always end with their zero.
    if ((type == REG_SZ || type == REG_EXPAND_SZ) && (value.data.empty() || value.data.back() != '\0'))
        value.data.push_back('\0');
    // setValue also fails for a key missing from the store, which comes back as
    // ERROR_ACCESS_DENIED, the same as a failed write.
    return lumo::RegistryStore::forCurrentUser().setValue(path, value) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

LONG RegDeleteKeyA(HKEY key, LPCSTR subKey)
{
    const std::string base = pathOf(key);
    if (base.empty())
        return ERROR_INVALID_HANDLE;
    if (!subKey || !*subKey)
        return ERROR_INVALID_PARAMETER;
    // Any refusal by deleteKey, including a key that still has subkeys, comes back as
    // ERROR_FILE_NOT_FOUND.
    return lumo::RegistryStore::forCurrentUser().deleteKey(join(base, subKey)) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}
