// Text the controls cut, copy, paste and select, through the display's
// selections: other programs see it and give theirs.
#pragma once

#include "platform/display/DisplayDriver.h"

#include <string>

namespace lumo::display {

class Clipboard {
public:
    static void setText(Selection which, const std::string& text);
    static std::string text(Selection which);
};

} // namespace lumo::display
