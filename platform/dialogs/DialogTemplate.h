// Dialog templates held as data: the window's styles, title, font and size
// in dialog units, and each control with its class, text, identifier,
// rectangle, styles and the items a list starts with.
#pragma once

#include "platform/base/Types.h"
#include "platform/user/User.h"

#include <string>
#include <utility>
#include <vector>

namespace lumo {

struct DialogControl {
    std::string className;
    std::string text;
    int id = -1;
    // Dialog units, relative to the dialog's client area.
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    // Added in order after creation (combo boxes and list boxes).
    std::vector<std::string> items;
};

struct DialogTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string title;
    // Empty: the dialog uses the system's dialog font.
    std::string fontName;
    int pointSize = 8;
    // Dialog units; x and y count from the owner's client area unless the
    // style says DS_ABSALIGN or DS_CENTER.
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
    // Empty: the system dialog class "#32770".
    std::string className;
    std::vector<DialogControl> controls;
};

// A child control with exactly the styles given (hidden unless WS_VISIBLE).
inline DialogControl dialogChild(const char* className, const char* text, int id, short x, short y, short cx,
                                 short cy, DWORD style, std::vector<std::string> items = {})
{
    DialogControl c;
    c.className = className;
    c.text = text;
    c.id = id;
    c.x = x;
    c.y = y;
    c.cx = cx;
    c.cy = cy;
    c.style = WS_CHILD | style;
    c.items = std::move(items);
    return c;
}

// A visible child control, the common case.
inline DialogControl dialogItem(const char* className, const char* text, int id, short x, short y, short cx,
                                short cy, DWORD style, std::vector<std::string> items = {})
{
    return dialogChild(className, text, id, x, y, cx, cy, WS_VISIBLE | style, std::move(items));
}

} // namespace lumo

using DLGTEMPLATE = lumo::DialogTemplate;
using LPCDLGTEMPLATEA = const DLGTEMPLATE*;
using LPCDLGTEMPLATE = LPCDLGTEMPLATEA;
