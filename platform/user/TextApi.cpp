// Window text through WM_SETTEXT/WM_GETTEXT, and window properties.
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"
#include "platform/user/WindowGeometry.h"

#include <string>

using lumo::WindowGeometry;

BOOL SetWindowTextA(HWND window, LPCSTR text)
{
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The text goes through WM_SETTEXT, so the window procedure decides what is stored; any
    // nonzero result becomes TRUE.
    return SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowTextA(HWND window, LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    // The buffer is emptied before the handle check, so an invalid window leaves an empty string
    // behind.
    buffer[0] = '\0';
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // The buffer size travels as wParam, and the count returned is whatever the window procedure
    // reports.
    return static_cast<int>(
        SendMessageA(window, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND window)
{
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return static_cast<int>(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0));
}

namespace {

// Properties named by an atom keep the atom's number as their key.
std::string propertyKey(LPCSTR name)
{
    // An atom of 5 gives the key "#5". A string name is used as it stands, so the string "#5" and
    // atom 5 share one property.
    if (IS_INTRESOURCE(name))
        return "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name));
    return name;
}

} // namespace

BOOL SetPropA(HWND handle, LPCSTR name, HANDLE data)
{
    auto window = WindowGeometry::live(handle);
    if (!window || !name) {
        if (window)
            SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Setting a name that already exists replaces its data.
    window->properties[propertyKey(name)] = data;
    return TRUE;
}

HANDLE GetPropA(HWND handle, LPCSTR name)
{
    auto window = WindowGeometry::live(handle);
    if (!window || !name)
        return nullptr;
    auto it = window->properties.find(propertyKey(name));
    return it == window->properties.end() ? nullptr : it->second;
}

HANDLE RemovePropA(HWND handle, LPCSTR name)
{
    auto window = WindowGeometry::live(handle);
    if (!window || !name)
        return nullptr;
    auto it = window->properties.find(propertyKey(name));
    if (it == window->properties.end())
        return nullptr;
    // The data is copied out before erase, because the iterator is invalid afterwards.
    HANDLE data = it->second;
    window->properties.erase(it);
    return data;
}
