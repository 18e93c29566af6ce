// The program's string table. The strings are data the resource folder
// declares; the program hands them over once at start-up, and LoadString
// looks them up by number.
#pragma once

#include "platform/base/Types.h"

#include <span>

struct StringResource {
    UINT id;
    LPCSTR text;
};

// The table must outlive every lookup (it is static data in practice).
void AfxSetResourceStrings(std::span<const StringResource> table);
// The text of that number, or null when the table has none.
LPCSTR AfxFindString(UINT id);
// Copies the string into the buffer, cut to fit; returns the characters
// copied, 0 when the number is unknown.
int AfxLoadString(UINT id, LPSTR buffer, int size);
