// Controls of the dialog templates, written one per line.
#pragma once

#include "platform/user/User.h"
#include "platform/dialogs/DialogTemplate.h"

#include <string>
#include <utility>
#include <vector>

namespace lumo::res {

// A child control with exactly the styles given (hidden unless WS_VISIBLE).
inline DialogControl childItem(const char* className, const char* text, int id, short x, short y, short cx,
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
inline DialogControl item(const char* className, const char* text, int id, short x, short y, short cx, short cy,
                          DWORD style, std::vector<std::string> items = {})
{
    return childItem(className, text, id, x, y, cx, cy, WS_VISIBLE | style, std::move(items));
}

} // namespace lumo::res
