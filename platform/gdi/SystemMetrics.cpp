/*
 * Holds the system colour table, one solid brush per colour, the screen size and fixed metric
 * values. Colours start as kClassic and are guarded by a mutex. The brushes are created once, on
 * the first colour call, and keep their handles for the life of the process; setColors recolours
 * each brush in place instead of replacing it. The screen size sits in atomics that metric() and
 * SM_CYFULLSCREEN read; every other metric is a constant.
 */
#include "platform/gdi/SystemMetrics.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/GdiHandleTable.h"
#include "platform/gdi/StockObjects.h"

#include <array>
#include <atomic>
#include <cstring>
#include <mutex>

namespace lumo::gdi {

namespace {

// Ordered by colour index, with COLOR_COUNT_ entries; resetColors writes these values back.
constexpr std::array<COLORREF, COLOR_COUNT_> kClassic = {
    RGB(212, 208, 200), // scroll bar
    RGB(58, 110, 165),  // desktop
    RGB(10, 36, 106),   // active caption
    RGB(128, 128, 128), // inactive caption
    RGB(212, 208, 200), // menu
    RGB(255, 255, 255), // window
    RGB(0, 0, 0),       // window frame
    RGB(0, 0, 0),       // menu text
    RGB(0, 0, 0),       // window text
    RGB(255, 255, 255), // caption text
    RGB(212, 208, 200), // active border
    RGB(212, 208, 200), // inactive border
    RGB(128, 128, 128), // application workspace
    RGB(10, 36, 106),   // highlight
    RGB(255, 255, 255), // highlight text
    RGB(212, 208, 200), // button face
    RGB(128, 128, 128), // button shadow
    RGB(128, 128, 128), // grey text
    RGB(0, 0, 0),       // button text
    RGB(212, 208, 200), // inactive caption text
    RGB(255, 255, 255), // button highlight
    RGB(64, 64, 64),    // dark shadow
    RGB(212, 208, 200), // light
    RGB(0, 0, 0),       // info text
    RGB(255, 255, 225), // info background
    RGB(181, 181, 181), // (unused slot)
    RGB(0, 0, 128),     // hot light
    RGB(166, 202, 240), // gradient active caption
    RGB(192, 192, 192), // gradient inactive caption
    RGB(10, 36, 106),   // menu highlight
    RGB(212, 208, 200), // menu bar
};

// values is read and written under the mutex; brushes is written only inside call_once and read
// afterwards without locking.
struct Colors {
    std::mutex mutex;
    std::array<COLORREF, COLOR_COUNT_> values = kClassic;
    std::array<HBRUSH, COLOR_COUNT_> brushes{};
};

Colors& colors()
{
    static Colors c;
    static std::once_flag once;
    // call_once makes concurrent first callers create just one set of brushes; each brush takes
    // values[i], which are still kClassic at this point because every path reaches values through
    // colors() first.
    std::call_once(once, [] {
        for (int i = 0; i < COLOR_COUNT_; ++i)
            c.brushes[i] = static_cast<HBRUSH>(
                GdiHandleTable::instance().add(std::make_shared<Brush>(BS_SOLID, c.values[i]), true));
    });
    return c;
}

std::atomic<int> g_screenWidth{1024};
std::atomic<int> g_screenHeight{768};

} // namespace

COLORREF SystemMetrics::color(int index)
{
    // An out-of-range index gives 0, which is black.
    if (index < 0 || index >= COLOR_COUNT_)
        return 0;
    Colors& c = colors();
    std::lock_guard lock(c.mutex);
    return c.values[index];
}

HBRUSH SystemMetrics::brush(int index)
{
    if (index < 0 || index >= COLOR_COUNT_)
        return nullptr;
    return colors().brushes[index];
}

bool SystemMetrics::setColors(int count, const INT* indexes, const COLORREF* values)
{
    // A count of zero succeeds even with null pointers; a negative count, or a missing array when
    // count is positive, fails; bad indexes are skipped while the others are still applied.
    if (count < 0 || (count > 0 && (!indexes || !values)))
        return false;
    Colors& c = colors();
    std::lock_guard lock(c.mutex);
    for (int i = 0; i < count; ++i) {
        const int index = indexes[i];
        if (index < 0 || index >= COLOR_COUNT_)
            continue;
        // Only the RGB bytes are kept, e.g. 0x01FF0000 is stored as 0x00FF0000.
        c.values[index] = values[i] & 0x00FFFFFFu;
        // If the handle no longer resolves to a brush, the colour value still changes but no brush
        // follows it.
        if (auto b = GdiHandleTable::instance().get<Brush>(c.brushes[index], ObjectKind::Brush))
            b->setColor(c.values[index]);
    }
    return true;
}

void SystemMetrics::resetColors()
{
    std::array<INT, COLOR_COUNT_> indexes;
    for (int i = 0; i < COLOR_COUNT_; ++i)
        indexes[i] = i;
    // Goes through setColors so that the brushes are recoloured along with the values.
    setColors(COLOR_COUNT_, indexes.data(), kClassic.data());
}

void SystemMetrics::setScreenSize(int width, int height)
{
    // Stored without checks; SM_CXSCREEN and the related cases then return these numbers.
    g_screenWidth = width;
    g_screenHeight = height;
}

int SystemMetrics::metric(int index)
{
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CXVIRTUALSCREEN: return g_screenWidth;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN: return g_screenHeight;
    // With the default sizes this is 768 - 19 = 749.
    case SM_CYFULLSCREEN: return g_screenHeight - metric(SM_CYCAPTION);
    case SM_XVIRTUALSCREEN:
    case SM_YVIRTUALSCREEN: return 0;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return 16;
    case SM_CYCAPTION: return 19;
    case SM_CXBORDER:
    case SM_CYBORDER:
    case SM_CXFOCUSBORDER:
    case SM_CYFOCUSBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CYMENU: return 19;
    case SM_CXSIZE:
    case SM_CYSIZE: return 18;
    case SM_CYSMCAPTION: return 16;
    case SM_CXSMSIZE:
    case SM_CYSMSIZE: return 15;
    case SM_CXMENUSIZE:
    case SM_CYMENUSIZE: return 18;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK: return 13;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXMINTRACK: return 112;
    case SM_CYMINTRACK: return 27;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG: return 4;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING: return 75;
    case SM_MOUSEPRESENT:
    case SM_CMONITORS: return 1;
    case SM_SWAPBUTTON:
    case SM_MENUDROPALIGNMENT: return 0;
    // Unknown indexes return 0, the same as the explicit zero cases above.
    default: return 0;
    }
}

NONCLIENTMETRICSA SystemMetrics::nonClientMetrics()
{
    NONCLIENTMETRICSA m{};
    m.cbSize = sizeof m;
    m.iBorderWidth = 1;
    // These sizes come from metric(), so they stay in step with it; the small caption size (12 x
    // 15) is fixed here instead.
    m.iScrollWidth = metric(SM_CXVSCROLL);
    m.iScrollHeight = metric(SM_CYHSCROLL);
    m.iCaptionWidth = metric(SM_CXSIZE);
    m.iCaptionHeight = metric(SM_CYSIZE);
    m.iSmCaptionWidth = 12;
    m.iSmCaptionHeight = 15;
    m.iMenuWidth = metric(SM_CXMENUSIZE);
    m.iMenuHeight = metric(SM_CYMENUSIZE);
    // The classic desktop uses the 8-point sans face throughout, bold in captions.
    const LOGFONTA base = StockObjects::stockFont(DEFAULT_GUI_FONT);
    // Copies the stock GUI font and changes only the face and weight; the face is cleared and at
    // most LF_FACESIZE - 1 characters are copied, so the name always ends in a zero.
    auto named = [&](const char* face, int weight) {
        LOGFONTA lf = base;
        std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
        std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
        lf.lfWeight = weight;
        return lf;
    };
    m.lfCaptionFont = named("Tahoma", FW_BOLD);
    m.lfSmCaptionFont = named("Tahoma", FW_BOLD);
    m.lfMenuFont = named("Tahoma", FW_NORMAL);
    m.lfStatusFont = named("Tahoma", FW_NORMAL);
    m.lfMessageFont = named("Tahoma", FW_NORMAL);
    return m;
}

} // namespace lumo::gdi
