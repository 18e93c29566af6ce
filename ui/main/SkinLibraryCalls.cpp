#include "ui/main/SkinLibraryCalls.h"

#include "platform/kernel/Kernel.h"
#include "platform/dialogs/Menus.h"

namespace SkinLibraryCalls {

namespace {

// The entry point of that number in the loaded library, or null.
template <typename Entry>
Entry entry(int number)
{
    HMODULE module = GetModuleHandleA(ModuleName);
    if (!module)
        return nullptr;
    return reinterpret_cast<Entry>(GetProcAddress(module, MAKEINTRESOURCEA(number)));
}

} // namespace

bool initialise(HINSTANCE program, LPCSTR programName)
{
    if (!LoadLibraryA(ModuleName))
        return false;
    if (auto init = entry<BOOL (*)(HINSTANCE, LPCSTR, LPCSTR, DWORD)>(1))
        init(program, programName, SkinFormat, 0);
    return true;
}

void loadSkin(HINSTANCE module, LPCSTR name, LPCSTR type)
{
    if (auto load = entry<BOOL (*)(HINSTANCE, LPCSTR, LPCSTR)>(4))
        load(module, name, type);
}

void applyScheme(LPCSTR scheme)
{
    if (auto apply = entry<BOOL (*)(LPCSTR)>(8))
        apply(scheme);
}

void skinWindow(HWND window)
{
    if (auto skin = entry<BOOL (*)(HWND)>(7))
        skin(window);
}

void trackPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner)
{
    if (auto track = entry<BOOL (*)(HMENU, UINT, int, int, HWND)>(13)) {
        track(menu, flags, x, y, owner);
        return;
    }
    TrackPopupMenu(menu, flags, x, y, 0, owner, nullptr);
}

void release()
{
    // The module stays mapped until the process ends: windows drawn by its
    // painter may still get a last message after this.
    if (auto done = entry<BOOL (*)()>(2))
        done();
}

} // namespace SkinLibraryCalls
