// Text the controls cut, copy, paste and select, through the display's
// selections: other programs see it and give theirs. Without a display it
// stays in the process.
#pragma once

#include <string>

namespace lumo {

// The two selections text travels through between programs: the clipboard
// of copy and paste, and the primary selection of selected text.
enum class Selection { Clipboard = 0, Primary = 1 };

class Clipboard {
public:
    static void setText(Selection which, const std::string& text);
    static std::string text(Selection which);
};

} // namespace lumo
