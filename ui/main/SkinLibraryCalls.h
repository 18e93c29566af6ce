// The skin library's numbered entry points. The library is found by name
// each time; when it is missing (or refuses) the program keeps the plain
// look, and popup menus are tracked by the system instead.
#pragma once

#include "platform/base/Types.h"

namespace SkinLibraryCalls {

inline constexpr const char* ModuleName = "SkinLoom.dll";
inline constexpr const char* SkinFormat = "LUMOSKIN 1";

// Loads the library and calls entry point 1; false when it is not there.
bool initialise(HINSTANCE program, LPCSTR programName);
void loadSkin(HINSTANCE module, LPCSTR name, LPCSTR type);
void applyScheme(LPCSTR scheme);
void skinWindow(HWND window);
// Entry point 13, or the system's popup menu when the library is absent.
void trackPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner);
// Entry point 2.
void release();

} // namespace SkinLibraryCalls
