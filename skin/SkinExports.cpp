// The library's entry points, exported by number. The program ignores the
// results; they say whether the call did anything.
#include "skin/SkinLibrary.h"

#define SKIN_EXPORT extern "C" __attribute__((visibility("default")))

using lumo::skin::SkinLibrary;

// Initialise: program instance, program name, skin format ("LUMOSKIN 1"), 0.
SKIN_EXPORT BOOL ordinal_1(HINSTANCE program, LPCSTR programName, LPCSTR format, DWORD reserved)
{
    return SkinLibrary::instance().initialise(program, programName, format, reserved);
}

// Release everything; the classic look returns.
SKIN_EXPORT BOOL ordinal_2()
{
    return SkinLibrary::instance().release();
}

// Load the skin from a resource of the given module.
SKIN_EXPORT BOOL ordinal_4(HINSTANCE module, LPCSTR name, LPCSTR type)
{
    return SkinLibrary::instance().loadSkin(module, name, type);
}

// Draw one window with the skin.
SKIN_EXPORT BOOL ordinal_7(HWND window)
{
    return SkinLibrary::instance().skinWindow(window);
}

// Draw every dialog from now on with the named scheme.
SKIN_EXPORT BOOL ordinal_8(LPCSTR scheme)
{
    return SkinLibrary::instance().applyScheme(scheme);
}

// Track a popup menu in the skin's look; the command goes to the owner.
SKIN_EXPORT BOOL ordinal_13(HMENU menu, UINT flags, int x, int y, HWND owner)
{
    return SkinLibrary::instance().trackPopupMenu(menu, flags, x, y, owner);
}
