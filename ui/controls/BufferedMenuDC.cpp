/*
 * Buffers the drawing of one menu item: unless the target is a raster printer or the rectangle is
 * empty, the constructor makes a memory context holding a bitmap the size of the rectangle, and
 * the destructor copies that bitmap back to the same spot and frees it. With no buffer, dc()
 * returns the target, so drawing goes straight there.
 */
#include "ui/controls/BufferedMenuDC.h"

namespace {

// What GetDeviceCaps(TECHNOLOGY) answers for a printer.
constexpr int RasterPrinter = 2;

} // namespace

BufferedMenuDC::BufferedMenuDC(HDC target, const RECT& rect) : target_(target), rect_(rect)
{
    // A printer gets the item directly: there is nothing to flicker.
    if (GetDeviceCaps(target, TECHNOLOGY) == RasterPrinter)
        return;
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0)
        return;
    memory_ = CreateCompatibleDC(target);
    bitmap_ = memory_ ? CreateCompatibleBitmap(target, width, height) : nullptr;
    if (!bitmap_) {
        if (memory_)
            DeleteDC(memory_);
        memory_ = nullptr;
        return;
    }
    oldBitmap_ = SelectObject(memory_, bitmap_);
    // With rect at (100, 40), drawing at (100, 40) lands on bitmap pixel (0, 0), so callers keep
    // using the target's coordinates.
    SetWindowOrgEx(memory_, rect.left, rect.top, nullptr);
}

BufferedMenuDC::~BufferedMenuDC()
{
    if (!memory_)
        return;
    BitBlt(target_, rect_.left, rect_.top, rect_.right - rect_.left, rect_.bottom - rect_.top, memory_, rect_.left,
           rect_.top, SRCCOPY);
    SelectObject(memory_, oldBitmap_);
    DeleteObject(bitmap_);
    DeleteDC(memory_);
}
