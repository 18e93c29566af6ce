// Draws one flat-look menu item off screen and copies it to the real
// context at the end, so the item never flickers through its layers.
#pragma once

#include "platform/gdi/Gdi.h"

class BufferedMenuDC {
public:
    BufferedMenuDC(HDC target, const RECT& rect);
    ~BufferedMenuDC();
    BufferedMenuDC(const BufferedMenuDC&) = delete;
    BufferedMenuDC& operator=(const BufferedMenuDC&) = delete;

    // Where to draw, in the target's coordinates.
    HDC dc() const { return memory_ ? memory_ : target_; }

private:
    HDC target_;
    RECT rect_;
    HDC memory_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
};
