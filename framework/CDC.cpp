/*
 * Wraps a GDI device context handle in a CDC object and forwards each drawing call to GDI on that
 * handle. Objects made with CreateCompatibleDC or Attach own their context, and the destructor
 * deletes it. FromHandle keeps a separate map for each thread, keyed by handle, and hands out
 * temporary objects from it. Asking again for the same handle returns the same object.
 * DeleteTempMap clears the handle in each temporary before freeing it, so the destructor's
 * DeleteDC finds nothing to delete. The SelectObject overloads wrap the object that was replaced
 * as a GDI temporary.
 */
#include "framework/CDC.h"

#include "framework/MessageMap.h"

#include <memory>
#include <unordered_map>

namespace {

// One map per thread, holding the temporary CDC object for each foreign handle.
struct TemporaryDCs {
    std::unordered_map<HDC, std::unique_ptr<CDC>> map;

    // Also runs at thread exit, so temporaries still in the map release their handles without
    // deleting them.
    ~TemporaryDCs() { clear(); }
    void clear()
    {
        // Temporaries wrap contexts that belong to someone else.
        for (auto& [handle, dc] : map)
            dc->m_hDC = nullptr;
        map.clear();
    }
};

TemporaryDCs& temporaryDCs()
{
    // Being thread_local, an object from FromHandle belongs to the asking thread and lives until
    // that thread calls DeleteTempMap or ends.
    thread_local TemporaryDCs dcs;
    return dcs;
}

} // namespace

CDC* On::detail::dcFromHandle(HDC dc)
{
    return CDC::FromHandle(dc);
}

CDC::~CDC()
{
    DeleteDC();
}

CDC* CDC::FromHandle(HDC dc)
{
    if (!dc)
        return nullptr;
    // operator[] makes an empty slot the first time a handle is seen; later lookups of the same
    // handle find the same object.
    auto& slot = temporaryDCs().map[dc];
    if (!slot) {
        slot = std::make_unique<CDC>();
        slot->m_hDC = dc;
    }
    return slot.get();
}

void CDC::DeleteTempMap()
{
    temporaryDCs().clear();
}

BOOL CDC::Attach(HDC dc)
{
    // Refuses a null handle and refuses an object that already holds a context, returning FALSE in
    // both cases.
    if (!dc || m_hDC)
        return FALSE;
    m_hDC = dc;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC dc = m_hDC;
    m_hDC = nullptr;
    return dc;
}

BOOL CDC::CreateCompatibleDC(CDC* dc)
{
    // A null source passes a null handle, which asks GDI for a memory context compatible with the
    // screen.
    return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr));
}

BOOL CDC::DeleteDC()
{
    // Detach runs first, so m_hDC is null afterwards even if deletion fails. A temporary or
    // detached object has a null handle and returns FALSE here.
    return m_hDC ? ::DeleteDC(Detach()) : FALSE;
}

int CDC::SaveDC()
{
    return ::SaveDC(m_hDC);
}

BOOL CDC::RestoreDC(int saved)
{
    return ::RestoreDC(m_hDC, saved);
}

CPen* CDC::SelectObject(CPen* pen)
{
    // GDI returns the handle that was selected before. FromHandle wraps it as a temporary, or
    // gives nullptr for a null result. A null pen pointer selects a null handle.
    return CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, pen ? pen->m_hObject : nullptr)));
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    return CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, brush ? brush->m_hObject : nullptr)));
}

CFont* CDC::SelectObject(CFont* font)
{
    return CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, font ? font->m_hObject : nullptr)));
}

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    return CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, bitmap ? bitmap->m_hObject : nullptr)));
}

HGDIOBJ CDC::SelectObject(HGDIOBJ object)
{
    return ::SelectObject(m_hDC, object);
}

CGdiObject* CDC::SelectStockObject(int index)
{
    // Stock objects come back wrapped as plain CGdiObject temporaries, not as typed ones.
    return CGdiObject::FromHandle(::SelectObject(m_hDC, GetStockObject(index)));
}

COLORREF CDC::SetTextColor(COLORREF color)
{
    return ::SetTextColor(m_hDC, color);
}

COLORREF CDC::GetTextColor() const
{
    return ::GetTextColor(m_hDC);
}

COLORREF CDC::SetBkColor(COLORREF color)
{
    return ::SetBkColor(m_hDC, color);
}

COLORREF CDC::GetBkColor() const
{
    return ::GetBkColor(m_hDC);
}

int CDC::SetBkMode(int mode)
{
    return ::SetBkMode(m_hDC, mode);
}

int CDC::GetBkMode() const
{
    return ::GetBkMode(m_hDC);
}

void CDC::FillRect(LPCRECT rect, HBRUSH brush)
{
    ::FillRect(m_hDC, rect, brush);
}

// The previous background colour is put back afterwards, so the caller's colour survives the fill.
void CDC::FillSolidRect(LPCRECT rect, COLORREF color)
{
    // An opaque empty text run fills with the background colour, as the
    // original does, without making a brush.
    const COLORREF previous = ::SetBkColor(m_hDC, color);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, previous);
}

BOOL CDC::TextOut(int x, int y, LPCSTR text, int length)
{
    return ::TextOutA(m_hDC, x, y, text, length);
}

int CDC::DrawText(LPCSTR text, int length, LPRECT rect, UINT format)
{
    return ::DrawTextA(m_hDC, text, length, rect, format);
}

int CDC::DrawText(const CString& text, LPRECT rect, UINT format)
{
    return ::DrawTextA(m_hDC, text, text.GetLength(), rect, format);
}

CSize CDC::GetTextExtent(LPCSTR text, int length) const
{
    // Starts at zero so a failed measurement reports a 0 by 0 extent.
    SIZE size {0, 0};
    ::GetTextExtentPoint32A(m_hDC, text, length, &size);
    return CSize(size);
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, DWORD rop)
{
    return ::BitBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, sx, sy, rop);
}

BOOL CDC::DrawIcon(int x, int y, HICON icon)
{
    return ::DrawIcon(m_hDC, x, y, icon);
}

BOOL CDC::GetTextMetrics(TEXTMETRICA* metrics) const
{
    return ::GetTextMetricsA(m_hDC, metrics);
}

void CDC::FrameRect(LPCRECT rect, CBrush* brush)
{
    ::FrameRect(m_hDC, rect, brush ? static_cast<HBRUSH>(*brush) : nullptr);
}

void CDC::DrawFocusRect(LPCRECT rect)
{
    ::DrawFocusRect(m_hDC, rect);
}

BOOL CDC::DrawEdge(LPRECT rect, UINT edge, UINT flags)
{
    return ::DrawEdge(m_hDC, rect, edge, flags);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight)
{
    // For a rect (0,0,10,5) the steps fill top (0,0,9,1) and left (0,0,1,4) in topLeft, then right
    // (9,0,10,5) and bottom (0,4,10,5) in bottomRight. The right and bottom strips are painted
    // last and take the right-hand and bottom corner pixels.
    const CRect r(rect);
    FillSolidRect(CRect(r.left, r.top, r.right - 1, r.top + 1), topLeft);
    FillSolidRect(CRect(r.left, r.top, r.left + 1, r.bottom - 1), topLeft);
    FillSolidRect(CRect(r.right - 1, r.top, r.right, r.bottom), bottomRight);
    FillSolidRect(CRect(r.left, r.bottom - 1, r.right, r.bottom), bottomRight);
}

BOOL CDC::Rectangle(LPCRECT rect)
{
    // A null rect returns FALSE without drawing.
    return rect && ::Rectangle(m_hDC, rect->left, rect->top, rect->right, rect->bottom);
}

CPoint CDC::MoveTo(int x, int y)
{
    // Returns the pen position from before the move, or (0,0) if MoveToEx fails.
    POINT previous {0, 0};
    ::MoveToEx(m_hDC, x, y, &previous);
    return CPoint(previous);
}

BOOL CDC::LineTo(int x, int y)
{
    return ::LineTo(m_hDC, x, y);
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop)
{
    return ::PatBlt(m_hDC, x, y, width, height, rop);
}

BOOL CDC::DrawState(CPoint at, CSize size, HICON icon, UINT flags, HBRUSH brush)
{
    // Clearing the low four bits removes any DST_ type the caller passed and forces DST_ICON,
    // keeping the DSS_ state flags. The icon handle goes in lData.
    return ::DrawStateA(m_hDC, brush, nullptr, reinterpret_cast<LPARAM>(icon), 0, at.x, at.y, size.cx, size.cy,
                        (flags & ~0x000Fu) | DST_ICON);
}

int CDC::GetClipBox(LPRECT rect) const
{
    return ::GetClipBox(m_hDC, rect);
}
