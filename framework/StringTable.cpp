/*
 * Keeps one process-wide string table, set by AfxSetResourceStrings, and finds a number by
 * scanning for its first matching entry. AfxLoadString copies that text into the caller's buffer.
 */
#include "framework/StringTable.h"

#include <algorithm>
#include <cstring>

namespace {

std::span<const StringResource>& resourceStrings()
{
    static std::span<const StringResource> table;
    return table;
}

} // namespace

void AfxSetResourceStrings(std::span<const StringResource> table)
{
    resourceStrings() = table;
}

LPCSTR AfxFindString(UINT id)
{
    for (const auto& entry : resourceStrings())
        if (entry.id == id)
            return entry.text ? entry.text : "";
    return nullptr;
}

int AfxLoadString(UINT id, LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    const char* text = AfxFindString(id);
    // The text is cut to leave room for the terminator: with size 5 and a 9-character text, n is 4
    // and buffer[4] gets the '\0'.
    const int n = text ? std::min<int>(static_cast<int>(std::strlen(text)), size - 1) : 0;
    if (n > 0)
        std::memcpy(buffer, text, static_cast<std::size_t>(n));
    buffer[n] = '\0';
    return n;
}
