// An image list: owns its list and destroys it when destroyed.
#pragma once

#include "framework/CPoint.h"
#include "platform/gdi/Gdi.h"

// Forward declarations are enough here because only pointers to these types appear.
class CBitmap;
class CDC;

class CImageList {
public:
    CImageList() = default;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;
    // Destroys the list it still holds.
    virtual ~CImageList();

    // Null while the object holds no list; Attach refuses to replace a list already held.
    HIMAGELIST m_hImageList = nullptr;
    operator HIMAGELIST() const { return m_hImageList; }
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }

    BOOL Create(int width, int height, UINT flags, int initial, int grow);
    BOOL DeleteImageList();
    BOOL Attach(HIMAGELIST list);
    HIMAGELIST Detach();

    // Index of the new image, or -1.
    int Add(HICON icon);
    // The mask bitmap may be null, which passes a null handle.
    int Add(CBitmap* image, CBitmap* mask);
    int Add(CBitmap* image, COLORREF maskColor);
    BOOL Remove(int index);
    int GetImageCount() const;
    // Draws image index at the given point; style takes ILD_ flags.
    BOOL Draw(CDC* dc, int index, POINT at, UINT style);
    HICON ExtractIcon(int index);
    COLORREF SetBkColor(COLORREF color);
};
