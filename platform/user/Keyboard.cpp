/*
 * Maps virtual keys to the characters they type on the built-in US layout, and characters back to
 * keys, using one shared table of punctuation and control keys plus the shifted symbols of the
 * digit row. characterFor checks letters before anything else, so control with a letter gives a
 * control code while control with any other key types nothing. keyFor walks the same tables in
 * reverse for synthetic typing and reports whether shift must be held.
 */
#include "platform/user/Keyboard.h"

#include "platform/user/User.h"

#include <cstring>

namespace lumo {

namespace {

struct Symbol {
    UINT key;
    char plain;
    char shifted;
};

constexpr Symbol Symbols[] = {
    {VK_OEM_1, ';', ':'},     {VK_OEM_PLUS, '=', '+'}, {VK_OEM_COMMA, ',', '<'}, {VK_OEM_MINUS, '-', '_'},
    {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},    {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},
    {VK_OEM_5, '\\', '|'},    {VK_OEM_6, ']', '}'},    {VK_OEM_7, '\'', '"'},    {VK_SPACE, ' ', ' '},
    {VK_RETURN, '\r', '\r'},  {VK_BACK, '\b', '\b'},   {VK_TAB, '\t', '\t'},     {VK_ESCAPE, 27, 27},
};

constexpr const char* ShiftedDigits = ")!@#$%^&*(";

} // namespace

int Keyboard::characterFor(UINT key, bool shift, bool capsLock, bool control)
{
    if (key >= 'A' && key <= 'Z') {
        // Control with a letter gives its control code, e.g. 'C' - 'A' + 1 = 3.
        if (control)
            return static_cast<int>(key - 'A' + 1);
        // Shift and caps lock cancel each other: either one alone gives 'A', both or neither give
        // 'a'.
        return static_cast<int>((shift != capsLock) ? key : key - 'A' + 'a');
    }
    if (control)
        return -1;
    if (key >= '0' && key <= '9')
        return shift ? ShiftedDigits[key - '0'] : static_cast<int>(key);
    // Numpad keys type their digit whatever the shift state.
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9)
        return static_cast<int>('0' + (key - VK_NUMPAD0));
    for (const auto& s : Symbols)
        if (s.key == key)
            return shift ? s.shifted : s.plain;
    return -1;
}

bool Keyboard::keyFor(char c, UINT& key, bool& shift)
{
    shift = false;
    if (c >= 'a' && c <= 'z') {
        key = static_cast<UINT>(c - 'a' + 'A');
        return true;
    }
    if (c >= 'A' && c <= 'Z') {
        key = static_cast<UINT>(c);
        shift = true;
        return true;
    }
    if (c >= '0' && c <= '9') {
        key = static_cast<UINT>(c);
        return true;
    }
    // A newline is typed with Return, whose table entry is '\r'.
    if (c == '\n')
        c = '\r';
    // The null check is needed because strchr finds the terminator for '\0', which would give
    // index 10 and a key past '9'.
    if (const char* p = c ? std::strchr(ShiftedDigits, c) : nullptr) {
        key = static_cast<UINT>('0' + (p - ShiftedDigits));
        shift = true;
        return true;
    }
    for (const auto& s : Symbols) {
        if (s.plain == c || s.shifted == c) {
            key = s.key;
            // For space, Return, Backspace, Tab and Escape the plain and shifted characters are
            // equal, so shift stays false.
            shift = s.plain != c;
            return true;
        }
    }
    return false;
}

} // namespace lumo
