#include "platform/controls/Header.h"

#include "platform/gdi/StylePainter.h"

#include <algorithm>
#include <cstring>

namespace lumo::controls {

LRESULT Header::dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: return onPaint();
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT: return onSetFont(wParam, lParam);
    case WM_GETFONT: return onGetFont();
    case HDM_GETITEMCOUNT: return onGetItemCount();
    case HDM_INSERTITEMA: return onInsertItem(wParam, lParam);
    case HDM_DELETEITEM: return onDeleteItem(wParam);
    case HDM_GETITEMA: return onGetItem(wParam, lParam);
    case HDM_SETITEMA: return onSetItem(wParam, lParam);
    case HDM_GETITEMRECT: return onGetItemRect(wParam, lParam);
    default: return defaultProcedure(message, wParam, lParam);
    }
}

void Header::apply(Item& target, const HDITEMA& source)
{
    if (source.mask & HDI_WIDTH)
        target.width = std::max(0, source.cxy);
    if ((source.mask & HDI_TEXT) && source.pszText)
        target.text = source.pszText;
    if (source.mask & HDI_FORMAT)
        target.format = source.fmt;
    if (source.mask & HDI_LPARAM)
        target.param = source.lParam;
}

LRESULT Header::onGetItemCount() const
{
    return static_cast<LRESULT>(items_.size());
}

LRESULT Header::onInsertItem(WPARAM index, LPARAM item)
{
    const auto* source = reinterpret_cast<const HDITEMA*>(item);
    if (!source)
        return -1;
    Item added;
    apply(added, *source);
    const std::size_t at = std::min<std::size_t>(index, items_.size());
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), std::move(added));
    invalidate();
    return static_cast<LRESULT>(at);
}

LRESULT Header::onDeleteItem(WPARAM index)
{
    if (!validIndex(index))
        return FALSE;
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    invalidate();
    return TRUE;
}

LRESULT Header::onGetItem(WPARAM index, LPARAM item) const
{
    auto* out = reinterpret_cast<HDITEMA*>(item);
    if (!out || !validIndex(index))
        return FALSE;
    const Item& source = items_[index];
    if (out->mask & HDI_WIDTH)
        out->cxy = source.width;
    if (out->mask & HDI_FORMAT)
        out->fmt = source.format;
    if (out->mask & HDI_LPARAM)
        out->lParam = source.param;
    if ((out->mask & HDI_TEXT) && out->pszText && out->cchTextMax > 0) {
        const std::size_t n = std::min<std::size_t>(source.text.size(), static_cast<std::size_t>(out->cchTextMax - 1));
        std::memcpy(out->pszText, source.text.data(), n);
        out->pszText[n] = '\0';
    }
    return TRUE;
}

LRESULT Header::onSetItem(WPARAM index, LPARAM item)
{
    const auto* source = reinterpret_cast<const HDITEMA*>(item);
    if (!source || !validIndex(index))
        return FALSE;
    apply(items_[index], *source);
    invalidate();
    return TRUE;
}

RECT Header::itemRect(std::size_t index) const
{
    const RECT client = clientRect();
    int left = 0;
    for (std::size_t i = 0; i < index; ++i)
        left += items_[i].width;
    return RECT {left, client.top, left + items_[index].width, client.bottom};
}

LRESULT Header::onGetItemRect(WPARAM index, LPARAM rect) const
{
    auto* out = reinterpret_cast<RECT*>(rect);
    if (!out || !validIndex(index))
        return FALSE;
    *out = itemRect(index);
    return TRUE;
}

LRESULT Header::onPaint()
{
    PaintScope paint(handle(), font());
    if (!paint)
        return 0;
    HDC dc = paint.dc();
    auto& painter = gdi::StylePainter::current();
    const RECT client = clientRect();
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, painter.color(COLOR_BTNTEXT));
    int right = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const RECT r = itemRect(i);
        right = r.right;
        if (r.right <= r.left)
            continue;
        painter.drawHeaderItem(*paint.context(), r, false);
        RECT text = r;
        InflateRect(&text, -6, 0);
        UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
        switch (items_[i].format & HDF_JUSTIFYMASK) {
        case HDF_RIGHT: format |= DT_RIGHT; break;
        case HDF_CENTER: format |= DT_CENTER; break;
        default: format |= DT_LEFT; break;
        }
        const std::string& s = items_[i].text;
        DrawTextA(dc, s.c_str(), static_cast<int>(s.size()), &text, format);
    }
    // The part right of the last column is an empty header item.
    if (right < client.right)
        painter.drawHeaderItem(*paint.context(), RECT {right, client.top, client.right, client.bottom}, false);
    return 0;
}

} // namespace lumo::controls
