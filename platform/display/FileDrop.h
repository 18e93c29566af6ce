// Files dropped from other programs: which window takes them, and turning
// the text/uri-list of a drop into WM_DROPFILES for it. Both displays use
// it, so tests can drop headless too.
#pragma once

#include "platform/base/Types.h"

#include <string>
#include <vector>

namespace lumo::display {

class FileDrop {
public:
    // The window of top-level `top` that takes files dropped at a screen
    // point: the one under it or its nearest ancestor that accepts files
    // (WS_EX_ACCEPTFILES), null when none does or it is disabled (a modal
    // dialog or a running batch holds it).
    static HWND targetAt(HWND top, POINT screen);
    // Paths of a text/uri-list: local file URIs become paths; anything else
    // stays as written, for the receiver to refuse by name.
    static std::vector<std::string> pathsFromUriList(const std::string& uriList);
    // Posts WM_DROPFILES to the target at the point; false when none takes it.
    static bool deliver(HWND top, POINT screen, const std::string& uriList);
};

} // namespace lumo::display
