// System colours, metrics and parameters.
#include "platform/gdi/Gdi.h"

#include "platform/gdi/SystemMetrics.h"
#include "platform/kernel/Kernel.h"

#include "platform/gdi/GdiTarget.h"

#include <atomic>

using namespace lumo::gdi;

namespace {

// Atomic, so a listener set on one thread is read whole by SetSysColors on another.
std::atomic<SysColorChangeListener> g_colorListener{nullptr};

} // namespace

namespace lumo::gdi {

void SetSysColorChangeListener(SysColorChangeListener listener)
{
    g_colorListener = listener;
}

} // namespace lumo::gdi

// Colour and brush queries go straight to SystemMetrics, whose colours SetSysColors updates.
DWORD GetSysColor(int index)
{
    return SystemMetrics::color(index);
}

HBRUSH GetSysColorBrush(int index)
{
    return SystemMetrics::brush(index);
}

BOOL SetSysColors(int count, const INT* indexes, const COLORREF* colors)
{
    if (!SystemMetrics::setColors(count, indexes, colors)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The listener runs only after the new colours were stored successfully, so it sees them.
    if (SysColorChangeListener listener = g_colorListener.load())
        listener();
    return TRUE;
}

int GetSystemMetrics(int index)
{
    return SystemMetrics::metric(index);
}

BOOL SystemParametersInfoA(UINT action, UINT param, LPVOID data, UINT)
{
    switch (action) {
    case SPI_GETNONCLIENTMETRICS: {
        auto* m = static_cast<NONCLIENTMETRICSA*>(data);
        // The caller states the size it expects; anything else is refused.
        if (!m || (param != sizeof *m && param != 0) || m->cbSize != sizeof *m) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        *m = SystemMetrics::nonClientMetrics();
        return TRUE;
    }
    case SPI_GETICONTITLELOGFONT: {
        // Accepts param 0 or the size of LOGFONTA, and returns the message font from the
        // non-client metrics.
        if (!data || (param != 0 && param != sizeof(LOGFONTA))) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        *static_cast<LOGFONTA*>(data) = SystemMetrics::nonClientMetrics().lfMessageFont;
        return TRUE;
    }
    // The work area is the full screen, taken from the screen-size metrics, with no part reserved.
    case SPI_GETWORKAREA: {
        if (!data) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        *static_cast<RECT*>(data) = {0, 0, SystemMetrics::metric(SM_CXSCREEN), SystemMetrics::metric(SM_CYSCREEN)};
        return TRUE;
    }
    // Flat menus are always reported as off.
    case SPI_GETFLATMENU:
        if (!data) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        *static_cast<BOOL*>(data) = FALSE;
        return TRUE;
    // Any other action is unsupported and fails.
    default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
    }
}
