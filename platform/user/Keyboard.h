// The keyboard layout: which character a virtual key types (US layout),
// and which key types a character, for synthetic typing.
#pragma once

#include "platform/base/Types.h"

namespace lumo {

class Keyboard {
public:
    // The character, or -1 when the key types none.
    static int characterFor(UINT virtualKey, bool shift, bool capsLock, bool control);
    // The key and whether shift is needed; false for characters no key types.
    static bool keyFor(char character, UINT& virtualKey, bool& shift);
};

} // namespace lumo
