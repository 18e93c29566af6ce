// The images of owner-drawn menus: the process-wide list shared by every
// menu (one slot per command, three with the faded and shadow forms of the
// flat look) and the drawing helpers both looks use.
#pragma once

#include "platform/gdi/Gdi.h"

#include <vector>

class MenuImages {
public:
    // The shared list, created on first use.
    static HIMAGELIST Shared();
    static const std::vector<UINT_PTR>& SharedIds();
    // The first slot of that command, or -1.
    static int SlotOf(UINT_PTR commandId);
    // Puts image `index` of `source` under the command (replacing what it
    // had); with `threeD` the faded and shadow forms follow it. The slot,
    // or -1 when the image cannot be taken.
    static int Register(UINT_PTR commandId, HIMAGELIST source, int index, bool threeD);
    // Loads a bitmap resource into the list with the mask colour; with
    // `threeD` adds the faded and shadow forms of its first image. False
    // when it cannot be loaded.
    static bool LoadInto(HIMAGELIST list, HINSTANCE instance, UINT resourceId, COLORREF mask, bool threeD);
    // The faded and shadow forms of an image drawn over the button face.
    static HBITMAP MakeFaded(HIMAGELIST list, int index);
    static HBITMAP MakeShadow(HIMAGELIST list, int index);
    // The image over a button-face background, as a bitmap of its own.
    static HBITMAP ToBitmap(HIMAGELIST list, int index);
    // A disabled image: highlight one pixel down and right, shadow at its
    // place, over `background`.
    static void DrawEmbossed(HDC dc, HIMAGELIST list, int index, int x, int y, COLORREF background);
};
