// Resources built into a module: dialog templates, menus, strings, artwork
// and data blocks. A program registers its table once at start-up; the
// usual calls then find entries by type, name and language.
#pragma once

#include "platform/base/Types.h"

#include <cstddef>

#define RT_CURSOR MAKEINTRESOURCEA(1)
#define RT_BITMAP MAKEINTRESOURCEA(2)
#define RT_ICON MAKEINTRESOURCEA(3)
#define RT_MENU MAKEINTRESOURCEA(4)
#define RT_DIALOG MAKEINTRESOURCEA(5)
#define RT_STRING MAKEINTRESOURCEA(6)
#define RT_RCDATA MAKEINTRESOURCEA(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCEA(12)
#define RT_GROUP_ICON MAKEINTRESOURCEA(14)
#define RT_VERSION MAKEINTRESOURCEA(16)
#define RT_HTML MAKEINTRESOURCEA(23)

#define LANG_NEUTRAL 0x00
#define MAKELANGID(primary, sub) (static_cast<WORD>((static_cast<WORD>(sub) << 10) | static_cast<WORD>(primary)))

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
HRSRC FindResourceExA(HMODULE module, LPCSTR type, LPCSTR name, WORD language);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);
BOOL FreeResource(HGLOBAL data);

namespace lumo {

// One resource. Names and types are either numbers (MAKEINTRESOURCEA) or
// texts. Artwork in several sizes is several entries of one name, each with
// its pixel size; the first is the natural size.
struct ResourceEntry {
    LPCSTR type;
    LPCSTR name;
    WORD language;
    const void* data;
    std::size_t size;
    int width = 0;
    int height = 0;
    POINT hotSpot {0, 0};
};

// The module's table; a null module means the program itself. The entries
// must outlive the program (they are static data).
void RegisterResources(HMODULE module, const ResourceEntry* entries, std::size_t count);

// The entry of that name and type whose size fits best: exactly the asked
// size, else the smallest larger one, else the largest; with 0 x 0 the
// natural (first) one. Null when there is none.
const ResourceEntry* FindSizedResource(HMODULE module, LPCSTR type, LPCSTR name, int width, int height);

} // namespace lumo
