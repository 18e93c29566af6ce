// The stock objects every process shares (GetStockObject), made on first
// use and never deleted, and the one-pixel bitmap new memory contexts hold.
#pragma once

#include "platform/gdi/Gdi.h"

namespace lumo::gdi {

class StockObjects {
public:
    static HGDIOBJ get(int index);
    static HGDIOBJ defaultBitmap();
    // The LOGFONT behind a stock font, also used by the system metrics.
    static LOGFONTA stockFont(int index);
};

} // namespace lumo::gdi
