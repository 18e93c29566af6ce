// Monitors, as the display reports them; a handle is the monitor's place
// in that list, counted from one.
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"
#include "platform/user/Window.h"
#include "platform/user/WindowGeometry.h"

#include <climits>
#include <vector>

namespace {

// Reads the monitor list afresh on each call. With no window observer, or an empty report, a
// single 1024x768 rectangle at the origin is used, so the list is never empty and handle 1 always
// resolves.
std::vector<RECT> monitorList()
{
    std::vector<RECT> list;
    if (auto* observer = lumo::windowObserver())
        list = observer->monitors();
    // No display yet: the size every display starts from.
    if (list.empty())
        list.push_back(RECT {0, 0, 1024, 768});
    return list;
}

// Index 0 becomes handle 1, so a null handle never names a monitor; GetMonitorInfoA subtracts one
// to get back to the index.
HMONITOR handleOf(std::size_t index)
{
    return reinterpret_cast<HMONITOR>(static_cast<std::uintptr_t>(index + 1));
}

long distanceTo(const RECT& r, POINT p)
{
    // Squared distance to the nearest pixel of r, with right and bottom exclusive. For r
    // {0,0,1024,768} and p {1030,-2}: dx = 1030-1024+1 = 7 and dy = 2, giving 53. Zero means the
    // point lies inside.
    const long dx = p.x < r.left ? r.left - p.x : p.x >= r.right ? p.x - r.right + 1 : 0;
    const long dy = p.y < r.top ? r.top - p.y : p.y >= r.bottom ? p.y - r.bottom + 1 : 0;
    return dx * dx + dy * dy;
}

} // namespace

HMONITOR MonitorFromPoint(POINT point, DWORD flags)
{
    const auto list = monitorList();
    std::size_t nearest = 0;
    long best = LONG_MAX;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const long d = distanceTo(list[i], point);
        if (d == 0)
            return handleOf(i);
        // Only a strictly smaller distance replaces best, so the first of several equally near
        // monitors wins.
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    if (flags == MONITOR_DEFAULTTONULL)
        return nullptr;
    // MONITOR_DEFAULTTOPRIMARY, and any other flag value, gives the first monitor, which
    // GetMonitorInfoA marks as primary.
    return handleOf(flags == MONITOR_DEFAULTTONEAREST ? nearest : 0);
}

HMONITOR MonitorFromWindow(HWND handle, DWORD flags)
{
    auto window = lumo::WindowGeometry::live(handle);
    if (!window)
        return flags == MONITOR_DEFAULTTONULL ? nullptr : MonitorFromPoint(POINT {0, 0}, MONITOR_DEFAULTTOPRIMARY);
    // A child window is placed by its top-level ancestor, and the monitor chosen is the one
    // holding (or nearest to) that rectangle's centre.
    window = lumo::WindowGeometry::root(window);
    const RECT& r = window->rect;
    return MonitorFromPoint(POINT {(r.left + r.right) / 2, (r.top + r.bottom) / 2}, flags);
}

BOOL GetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info)
{
    const auto list = monitorList();
    const auto index = reinterpret_cast<std::uintptr_t>(monitor);
    // Handles above the list size fail, since the list can shrink between calls.
    if (!info || info->cbSize < sizeof(MONITORINFO) || index == 0 || index > list.size()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    info->rcMonitor = list[index - 1];
    // FIXME: panels the window manager reserves are not left out yet.
    info->rcWork = list[index - 1];
    info->dwFlags = index == 1 ? MONITORINFOF_PRIMARY : 0;
    return TRUE;
}
