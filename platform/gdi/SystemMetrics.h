// The classic look's system colours and metrics, the non-client metrics
// with their fonts, and the screen size the display reports.
#pragma once

#include "platform/gdi/Gdi.h"

namespace lumo::gdi {

class SystemMetrics {
public:
    static COLORREF color(int index);
    static HBRUSH brush(int index);
    static bool setColors(int count, const INT* indexes, const COLORREF* colors);
    static void resetColors();
    static int metric(int index);
    static NONCLIENTMETRICSA nonClientMetrics();
    // The display sets the screen size; without a display it is 1024 x 768.
    static void setScreenSize(int width, int height);
};

} // namespace lumo::gdi
