/*
 * Owns an image list handle and forwards calls to the ImageList_ functions. The destructor
 * destroys a list still held, and Detach hands the list to the caller instead.
 */
#include "framework/CImageList.h"

#include "framework/CBitmap.h"
#include "framework/CDC.h"

CImageList::~CImageList()
{
    DeleteImageList();
}

BOOL CImageList::Create(int width, int height, UINT flags, int initial, int grow)
{
    return Attach(ImageList_Create(width, height, flags, initial, grow));
}

BOOL CImageList::DeleteImageList()
{
    // Detach runs first, so the member is null afterwards; an empty object returns FALSE.
    return m_hImageList ? ImageList_Destroy(Detach()) : FALSE;
}

BOOL CImageList::Attach(HIMAGELIST list)
{
    if (!list || m_hImageList)
        return FALSE;
    m_hImageList = list;
    return TRUE;
}

HIMAGELIST CImageList::Detach()
{
    HIMAGELIST list = m_hImageList;
    m_hImageList = nullptr;
    return list;
}

int CImageList::Add(HICON icon)
{
    // Replacing at index -1 appends the icon as a new image.
    return ImageList_ReplaceIcon(m_hImageList, -1, icon);
}

int CImageList::Add(CBitmap* image, CBitmap* mask)
{
    // A null bitmap pointer passes a null handle for that argument.
    return ImageList_Add(m_hImageList, image ? static_cast<HBITMAP>(*image) : nullptr,
                         mask ? static_cast<HBITMAP>(*mask) : nullptr);
}

int CImageList::Add(CBitmap* image, COLORREF maskColor)
{
    // Pixels of maskColor in the image become the transparent part of the new image.
    return ImageList_AddMasked(m_hImageList, image ? static_cast<HBITMAP>(*image) : nullptr, maskColor);
}

BOOL CImageList::Remove(int index)
{
    return ImageList_Remove(m_hImageList, index);
}

int CImageList::GetImageCount() const
{
    return ImageList_GetImageCount(m_hImageList);
}

BOOL CImageList::Draw(CDC* dc, int index, POINT at, UINT style)
{
    // A null dc passes a null context handle; style takes ILD_ flags.
    return ImageList_Draw(m_hImageList, index, dc ? dc->m_hDC : nullptr, at.x, at.y, style);
}

HICON CImageList::ExtractIcon(int index)
{
    // ImageList_GetIcon creates a new icon, which the caller then owns and must destroy.
    return ImageList_GetIcon(m_hImageList, index, ILD_NORMAL);
}

COLORREF CImageList::SetBkColor(COLORREF color)
{
    return ImageList_SetBkColor(m_hImageList, color);
}
