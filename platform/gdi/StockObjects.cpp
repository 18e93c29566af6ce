/*
 * Builds the shared stock GDI objects once, on the first call to get or defaultBitmap, and hands
 * out the same handles after that. Creation runs under std::call_once, so concurrent first callers
 * wait for a single initialiser. Every object is added to the handle table with the extra true
 * argument. Slots are indexed by the stock constants, and an index that is given no object stays
 * null. stockFont supplies the LOGFONTs for the seven font slots during that construction and can
 * also be called on its own.
 */
#include "platform/gdi/StockObjects.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiHandleTable.h"
#include "platform/gdi/Pen.h"

#include <array>
#include <cstring>
#include <mutex>

namespace lumo::gdi {

namespace {

// Sized so that DC_PEN, the highest index filled here, is a valid slot.
constexpr int kStockCount = DC_PEN + 1;

struct Table {
    std::array<HGDIOBJ, kStockCount> objects{};
    HGDIOBJ bitmap = nullptr;
};

LOGFONTA makeFont(int height, int weight, const char* face, BYTE pitch)
{
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfPitchAndFamily = pitch;
    // Copies at most LF_FACESIZE - 1 bytes. lf was zero-initialised, so the last byte stays a
    // terminator even for a long face name.
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

Table& table()
{
    // Function-local statics build the table on first use instead of at program start.
    static Table t;
    static std::once_flag once;
    std::call_once(once, [] {
        auto& handles = GdiHandleTable::instance();
        auto brush = [&](UINT style, COLORREF c) {
            return handles.add(std::make_shared<Brush>(style, c), true);
        };
        auto pen = [&](int style, COLORREF c) {
            return handles.add(std::make_shared<Pen>(style, 1, c), true);
        };
        t.objects[WHITE_BRUSH] = brush(BS_SOLID, RGB(255, 255, 255));
        t.objects[LTGRAY_BRUSH] = brush(BS_SOLID, RGB(192, 192, 192));
        t.objects[GRAY_BRUSH] = brush(BS_SOLID, RGB(128, 128, 128));
        t.objects[DKGRAY_BRUSH] = brush(BS_SOLID, RGB(64, 64, 64));
        t.objects[BLACK_BRUSH] = brush(BS_SOLID, RGB(0, 0, 0));
        t.objects[NULL_BRUSH] = brush(BS_NULL, 0);
        t.objects[WHITE_PEN] = pen(PS_SOLID, RGB(255, 255, 255));
        t.objects[BLACK_PEN] = pen(PS_SOLID, RGB(0, 0, 0));
        t.objects[NULL_PEN] = pen(PS_NULL, 0);
        // The DC brush and pen take their colour from the context they are in.
        t.objects[DC_BRUSH] = brush(BS_SOLID, RGB(255, 255, 255));
        t.objects[DC_PEN] = pen(PS_SOLID, RGB(0, 0, 0));
        for (int index : {OEM_FIXED_FONT, ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT,
                          DEVICE_DEFAULT_FONT, SYSTEM_FIXED_FONT, DEFAULT_GUI_FONT})
            t.objects[index] = handles.add(std::make_shared<Font>(StockObjects::stockFont(index)), true);
        // Kept outside the indexed slots, so it can be reached only through defaultBitmap.
        t.bitmap = handles.add(std::make_shared<Bitmap>(1, 1, 1), true);
    });
    return t;
}

} // namespace

HGDIOBJ StockObjects::get(int index)
{
    // Out-of-range indices give nullptr. An in-range index with no stock object also gives
    // nullptr, because the array was value-initialised.
    if (index < 0 || index >= kStockCount)
        return nullptr;
    return table().objects[index];
}

HGDIOBJ StockObjects::defaultBitmap()
{
    return table().bitmap;
}

LOGFONTA StockObjects::stockFont(int index)
{
    // Fixed-pitch indices share one font. Unknown indices fall through to the same LOGFONT as
    // SYSTEM_FONT.
    switch (index) {
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT:
        return makeFont(-13, FW_NORMAL, "Courier New", FIXED_PITCH | FF_MODERN);
    case ANSI_VAR_FONT:
        return makeFont(-11, FW_NORMAL, "MS Sans Serif", VARIABLE_PITCH | FF_SWISS);
    case DEFAULT_GUI_FONT:
        return makeFont(-11, FW_NORMAL, "MS Shell Dlg", VARIABLE_PITCH | FF_SWISS);
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    default:
        return makeFont(16, FW_BOLD, "System", VARIABLE_PITCH | FF_SWISS);
    }
}

} // namespace lumo::gdi
