/*
 * Turns a drop's text/uri-list into a WM_DROPFILES message for the window that takes files.
 * targetAt walks from the window under the point up through its parents to the first one with
 * WS_EX_ACCEPTFILES. pathsFromUriList splits the list into lines and decodes local file URIs into
 * paths. deliver joins the two and posts a drop built by createDrop to the target.
 */
#include "platform/display/FileDrop.h"

#include "platform/user/DropFiles.h"
#include "platform/user/User.h"
#include "platform/user/WindowGeometry.h"

#include <cctype>
#include <unistd.h>

namespace lumo::display {

namespace {

// Gives the value of one hex digit in either case, and -1 for any other character, which leaves a
// '%' escape literal.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// A file URI's path, or empty when the URI is not one of this machine.
std::string localPath(const std::string& uri)
{
    static const std::string Scheme = "file://";
    if (uri.size() <= Scheme.size() || uri.compare(0, Scheme.size(), Scheme) != 0)
        return {};
    const std::size_t slash = uri.find('/', Scheme.size());
    if (slash == std::string::npos)
        return {};
    const std::string host = uri.substr(Scheme.size(), slash - Scheme.size());
    char self[256] = {};
    // The buffer is one byte longer than what gethostname may fill, so the name stays terminated
    // even when it is cut short.
    gethostname(self, sizeof self - 1);
    if (!host.empty() && host != "localhost" && host != self)
        return {};
    std::string path;
    for (std::size_t i = slash; i < uri.size(); ++i) {
        // Each "%XY" with two hex digits becomes one byte, so "/a%20b" gives "/a b". A '%' without
        // two hex digits after it is copied as written.
        if (uri[i] == '%' && i + 2 < uri.size() && hexValue(uri[i + 1]) >= 0 && hexValue(uri[i + 2]) >= 0) {
            path += static_cast<char>(hexValue(uri[i + 1]) * 16 + hexValue(uri[i + 2]));
            i += 2;
        } else {
            path += uri[i];
        }
    }
    // A path that hides a NUL would name another file than shown.
    if (path.find('\0') != std::string::npos)
        return {};
    return path;
}

} // namespace

HWND FileDrop::targetAt(HWND top, POINT screen)
{
    auto root = WindowGeometry::live(top);
    // Only a live top-level window can be the root of a drop.
    if (!root || root->parent)
        return nullptr;
    int area = HTNOWHERE;
    HWND under = WindowGeometry::hitTest(screen, &area);
    // A point outside `top`'s own tree still drops on `top`, so the search starts from `top`
    // itself.
    if (!under || (under != top && !isDescendant(top, under)))
        under = top;
    for (auto window = WindowGeometry::live(under); window;
         window = window->parent ? WindowGeometry::live(window->parent) : nullptr) {
        // The nearest accepting window decides. If it is disabled the drop fails; the search does
        // not go on to its ancestors.
        if (window->exStyle & WS_EX_ACCEPTFILES)
            return WindowGeometry::acceptsInput(*window) ? window->handle : nullptr;
    }
    return nullptr;
}

std::vector<std::string> FileDrop::pathsFromUriList(const std::string& uriList)
{
    std::vector<std::string> paths;
    std::size_t start = 0;
    while (start < uriList.size()) {
        std::size_t end = uriList.find('\n', start);
        if (end == std::string::npos)
            end = uriList.size();
        std::string line = uriList.substr(start, end - start);
        // Lines end at '\n' and a trailing '\r' is trimmed below, so CRLF lists parse the same.
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Comment lines are part of the format.
        if (line.empty() || line[0] == '#')
            continue;
        const std::string path = localPath(line);
        // A URI that is not a local file is kept verbatim rather than dropped.
        paths.push_back(path.empty() ? line : path);
    }
    return paths;
}

bool FileDrop::deliver(HWND top, POINT screen, const std::string& uriList)
{
    const HWND target = targetAt(top, screen);
    if (!target)
        return false;
    auto paths = pathsFromUriList(uriList);
    if (paths.empty())
        return false;
    POINT client = screen;
    // WM_DROPFILES carries the drop point in the target's client coordinates.
    ScreenToClient(target, &client);
    const HDROP drop = createDrop(client, std::move(paths));
    // If posting fails nobody will own the drop, so it is freed here.
    if (!PostMessageA(target, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0)) {
        DragFinish(drop);
        return false;
    }
    return true;
}

} // namespace lumo::display
