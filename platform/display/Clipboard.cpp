/*
 * Passes selection text to and from the driver of the process's desktop, which the first call
 * opens.
 */
#include "platform/display/Clipboard.h"

#include "platform/display/Desktop.h"

namespace lumo::display {

void Clipboard::setText(Selection which, const std::string& text)
{
    Desktop::instance().driver().setSelectionText(which, text);
}

std::string Clipboard::text(Selection which)
{
    return Desktop::instance().driver().selectionText(which);
}

} // namespace lumo::display
