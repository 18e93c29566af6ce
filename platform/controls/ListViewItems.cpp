// The list view's columns and rows as the messages see them: inserting,
// reading, changing and deleting them.
#include "platform/controls/ListView.h"

#include <algorithm>
#include <cstring>

namespace lumo::controls {

// ------------------------------------------------------------ columns

LRESULT ListView::onInsertColumn(WPARAM index, LPARAM column)
{
    // Reads the caller's LVCOLUMNA and takes only the fields its mask names; a column given no
    // LVCF_WIDTH starts zero wide, and a negative width becomes zero.
    const auto* source = reinterpret_cast<const LVCOLUMNA*>(column);
    if (!source)
        return -1;
    Column added;
    if (source->mask & LVCF_FMT)
        added.format = source->fmt;
    if (source->mask & LVCF_WIDTH)
        added.width = std::max(0, source->cx);
    if ((source->mask & LVCF_TEXT) && source->pszText)
        added.text = source->pszText;
    // An index past the end appends, so inserting at 7 into three columns puts the new column at 3
    // and returns 3.
    const std::size_t at = std::min<std::size_t>(index, columns_.size());
    columns_.insert(columns_.begin() + static_cast<std::ptrdiff_t>(at), std::move(added));
    // Only rows that already hold a cell at or past the insertion point get an empty cell there,
    // so every existing text stays under its column; shorter rows are left alone and read as empty
    // in the new column.
    for (Row& row : rows_)
        if (row.texts.size() > at)
            row.texts.insert(row.texts.begin() + static_cast<std::ptrdiff_t>(at), std::string());
    syncHeader();
    invalidate();
    return static_cast<LRESULT>(at);
}

LRESULT ListView::onGetColumn(WPARAM index, LPARAM column) const
{
    auto* out = reinterpret_cast<LVCOLUMNA*>(column);
    if (!out || index >= columns_.size())
        return FALSE;
    const Column& source = columns_[index];
    if (out->mask & LVCF_FMT)
        out->fmt = source.format;
    if (out->mask & LVCF_WIDTH)
        out->cx = source.width;
    if (out->mask & LVCF_SUBITEM)
        out->iSubItem = static_cast<int>(index);
    // At most cchTextMax - 1 bytes are copied and the text is always terminated, so a buffer of 4
    // asked for "Name" receives "Nam".
    if ((out->mask & LVCF_TEXT) && out->pszText && out->cchTextMax > 0) {
        const std::size_t n = std::min<std::size_t>(source.text.size(), static_cast<std::size_t>(out->cchTextMax - 1));
        std::memcpy(out->pszText, source.text.data(), n);
        out->pszText[n] = '\0';
    }
    return TRUE;
}

LRESULT ListView::onSetColumn(WPARAM index, LPARAM column)
{
    const auto* source = reinterpret_cast<const LVCOLUMNA*>(column);
    if (!source || index >= columns_.size())
        return FALSE;
    Column& target = columns_[index];
    if (source->mask & LVCF_FMT)
        target.format = source->fmt;
    if (source->mask & LVCF_WIDTH)
        target.width = std::max(0, source->cx);
    if ((source->mask & LVCF_TEXT) && source->pszText)
        target.text = source->pszText;
    syncHeader();
    invalidate();
    return TRUE;
}

LRESULT ListView::onDeleteColumn(WPARAM index)
{
    if (index >= columns_.size())
        return FALSE;
    columns_.erase(columns_.begin() + static_cast<std::ptrdiff_t>(index));
    // The matching cell leaves every row long enough to have one, so texts of the later columns
    // move left with their columns.
    for (Row& row : rows_)
        if (row.texts.size() > index)
            row.texts.erase(row.texts.begin() + static_cast<std::ptrdiff_t>(index));
    syncHeader();
    invalidate();
    return TRUE;
}

LRESULT ListView::onGetColumnWidth(WPARAM index) const
{
    return index < columns_.size() ? columns_[index].width : 0;
}

// Measures the title (if asked) and each row's cell in the control's font, takes the widest and
// adds TextMargin on both sides: a widest text of 40 pixels gives 52. Returns 0 when no device
// context can be had. The column index must be valid, since the title is read unchecked.
int ListView::fittingWidth(std::size_t column, bool withTitle) const
{
    HDC dc = GetDC(handle());
    if (!dc)
        return 0;
    HGDIOBJ old = SelectObject(dc, font());
    const auto extent = [dc](const std::string& text) {
        SIZE size {0, 0};
        GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
        return static_cast<int>(size.cx);
    };
    int widest = withTitle ? extent(columns_[column].text) : 0;
    for (const Row& row : rows_)
        if (column < row.texts.size())
            widest = std::max(widest, extent(row.texts[column]));
    // The old font goes back into the device context before it is released.
    SelectObject(dc, old);
    ReleaseDC(handle(), dc);
    return widest + 2 * TextMargin;
}

LRESULT ListView::onSetColumnWidth(WPARAM index, LPARAM width)
{
    // The only negative widths accepted are the two auto-size codes, LVSCW_AUTOSIZE (-1) and
    // LVSCW_AUTOSIZE_USEHEADER (-2); anything lower is refused.
    if (index >= columns_.size() || width < LVSCW_AUTOSIZE_USEHEADER)
        return FALSE;
    if (width == LVSCW_AUTOSIZE) {
        width = fittingWidth(index, false);
    } else if (width == LVSCW_AUTOSIZE_USEHEADER) {
        // The last column takes the rest of the view if that is wider.
        width = fittingWidth(index, true);
        if (index + 1 == columns_.size())
            width = std::max<LPARAM>(width, rowsArea().right - columnLeft(index));
    }
    // The header is synced and the view repainted only when the width really changes.
    if (columns_[index].width != static_cast<int>(width)) {
        columns_[index].width = static_cast<int>(width);
        syncHeader();
        invalidate();
    }
    return TRUE;
}

// ------------------------------------------------------------ items

LRESULT ListView::onInsertItem(LPARAM item)
{
    // Returns -1 for a null item, a nonzero subitem or a negative index.
    const auto* source = reinterpret_cast<const LVITEMA*>(item);
    // Items go in through their first column.
    if (!source || source->iSubItem != 0 || source->iItem < 0)
        return -1;
    Row row;
    // A new row holds one empty text per column, and one even while there are no columns, so its
    // first text always exists.
    row.texts.resize(std::max<std::size_t>(1, columns_.size()));
    // LPSTR_TEXTCALLBACKA, the value -1, is not stored as text; the row's first text stays empty.
    if ((source->mask & LVIF_TEXT) && source->pszText && source->pszText != reinterpret_cast<LPSTR>(static_cast<LONG_PTR>(-1)))
        row.texts[0] = source->pszText;
    if (source->mask & LVIF_PARAM)
        row.param = source->lParam;
    // An index past the end appends the row.
    const int at = std::min(source->iItem, count());
    rows_.insert(rows_.begin() + at, std::move(row));
    // The selection mark keeps to the row it named: a mark at 2 becomes 3 after an insertion at 1
    // or 2.
    if (selectionMark_ >= at)
        ++selectionMark_;
    layout();
    // The parent hears of the row only once it is in place and laid out.
    notifyItem(LVN_INSERTITEM, at, 0, 0, POINT {0, 0});
    // States given at insertion count as changes, so the parent hears of them.
    if ((source->mask & LVIF_STATE) && source->stateMask)
        setState(at, source->state, source->stateMask);
    return at;
}

LRESULT ListView::onSetItem(LPARAM item)
{
    const auto* source = reinterpret_cast<const LVITEMA*>(item);
    if (!source || !validRow(static_cast<WPARAM>(source->iItem)) || source->iSubItem < 0)
        return FALSE;
    Row& row = rows_[static_cast<std::size_t>(source->iItem)];
    if ((source->mask & LVIF_TEXT) && source->pszText) {
        const auto column = static_cast<std::size_t>(source->iSubItem);
        // A text for a subitem past the columns is refused with FALSE before the param or state is
        // touched; with no columns only subitem 0 is allowed.
        if (column >= std::max<std::size_t>(1, columns_.size()))
            return FALSE;
        // Rows shorter than the column grow to reach it.
        if (row.texts.size() <= column)
            row.texts.resize(column + 1);
        row.texts[column] = source->pszText;
        invalidate();
    }
    if (source->mask & LVIF_PARAM)
        row.param = source->lParam;
    if (source->mask & LVIF_STATE)
        setState(source->iItem, source->state, source->stateMask);
    return TRUE;
}

LRESULT ListView::onGetItem(LPARAM item) const
{
    auto* out = reinterpret_cast<LVITEMA*>(item);
    if (!out || !validRow(static_cast<WPARAM>(out->iItem)) || out->iSubItem < 0)
        return FALSE;
    const Row& row = rows_[static_cast<std::size_t>(out->iItem)];
    if (out->mask & LVIF_STATE)
        out->state = row.state & out->stateMask;
    if (out->mask & LVIF_PARAM)
        out->lParam = row.param;
    if ((out->mask & LVIF_TEXT) && out->pszText && out->cchTextMax > 0) {
        const auto column = static_cast<std::size_t>(out->iSubItem);
        // A cell past the end of a row's texts reads as empty.
        const std::string text = column < row.texts.size() ? row.texts[column] : std::string();
        const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(out->cchTextMax - 1));
        std::memcpy(out->pszText, text.data(), n);
        out->pszText[n] = '\0';
    }
    return TRUE;
}

LRESULT ListView::onSetItemText(WPARAM index, LPARAM item)
{
    auto* source = reinterpret_cast<LVITEMA*>(item);
    if (!source || !validRow(index))
        return FALSE;
    // A copy carries the change, leaving the caller's item untouched; a null text clears the cell.
    LVITEMA copy = *source;
    copy.mask = LVIF_TEXT;
    copy.iItem = static_cast<int>(index);
    if (!copy.pszText)
        copy.pszText = const_cast<LPSTR>("");
    return onSetItem(reinterpret_cast<LPARAM>(&copy));
}

LRESULT ListView::onGetItemText(WPARAM index, LPARAM item) const
{
    auto* out = reinterpret_cast<LVITEMA*>(item);
    if (!out || !out->pszText || out->cchTextMax <= 0)
        return 0;
    // An invalid row or negative subitem gives the caller an empty string and 0.
    if (!validRow(index) || out->iSubItem < 0) {
        out->pszText[0] = '\0';
        return 0;
    }
    const Row& row = rows_[index];
    const auto column = static_cast<std::size_t>(out->iSubItem);
    const std::string text = column < row.texts.size() ? row.texts[column] : std::string();
    const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(out->cchTextMax - 1));
    std::memcpy(out->pszText, text.data(), n);
    out->pszText[n] = '\0';
    // The result counts the bytes copied, not the terminator.
    return static_cast<LRESULT>(n);
}

LRESULT ListView::onDeleteItem(WPARAM index)
{
    if (!validRow(index))
        return FALSE;
    const int at = static_cast<int>(index);
    // The parent is told before the row is erased, so it can still read it.
    notifyItem(LVN_DELETEITEM, at, 0, 0, POINT {0, 0});
    rows_.erase(rows_.begin() + at);
    // A mark on the deleted row is cleared; a mark after it moves up by one.
    if (selectionMark_ == at)
        selectionMark_ = -1;
    else if (selectionMark_ > at)
        --selectionMark_;
    layout();
    return TRUE;
}

LRESULT ListView::onDeleteAllItems()
{
    NMLISTVIEW info {};
    info.iItem = -1;
    // A parent that answers TRUE does not want a LVN_DELETEITEM per row.
    const bool quiet = notify(info.hdr, LVN_DELETEALLITEMS) != 0;
    if (!quiet)
        for (int i = 0; i < count(); ++i)
            notifyItem(LVN_DELETEITEM, i, 0, 0, POINT {0, 0});
    rows_.clear();
    selectionMark_ = -1;
    // With no rows left, the view scrolls back to the top.
    scrollBar_.setPosition(0);
    layout();
    return TRUE;
}

LRESULT ListView::onGetItemCount() const
{
    return count();
}

LRESULT ListView::onEnsureVisible(WPARAM index, LPARAM)
{
    if (!validRow(index))
        return FALSE;
    ensureVisible(static_cast<int>(index));
    return TRUE;
}

LRESULT ListView::onGetItemRect(WPARAM index, LPARAM rect) const
{
    auto* out = reinterpret_cast<RECT*>(rect);
    if (!out || !validRow(index))
        return FALSE;
    // As with LVM_GETITEMRECT, the caller passes the wanted part in left; LVIR_LABEL narrows the
    // rectangle to the first column's width, and any other code gives the whole row.
    const int code = out->left;
    RECT r = rowRect(static_cast<int>(index));
    if (code == LVIR_LABEL)
        r.right = r.left + onGetColumnWidth(0);
    *out = r;
    return TRUE;
}

LRESULT ListView::onHitTest(LPARAM info) const
{
    auto* out = reinterpret_cast<LVHITTESTINFO*>(info);
    if (!out)
        return -1;
    // The subitem is the last column whose left edge is at or left of the point, so a point right
    // of every column still lands on the last one; the flags are only LVHT_ONITEMLABEL or
    // LVHT_NOWHERE.
    out->iItem = rowAt(out->pt);
    out->iSubItem = 0;
    out->flags = out->iItem >= 0 ? LVHT_ONITEMLABEL : LVHT_NOWHERE;
    if (out->iItem >= 0)
        for (std::size_t c = 0; c < columns_.size(); ++c)
            if (out->pt.x >= columnLeft(c))
                out->iSubItem = static_cast<int>(c);
    return out->iItem;
}

LRESULT ListView::onGetTopIndex() const
{
    // The scroll bar counts in rows, so its position is the top row's index.
    return scrollBar_.position();
}

LRESULT ListView::onGetCountPerPage() const
{
    return visibleRows();
}

} // namespace lumo::controls
