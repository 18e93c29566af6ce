/*
 * Creates bitmaps from the program's resources or compatible with a device context, and hands each
 * new handle to Attach, returning its result.
 */
#include "framework/CBitmap.h"

#include "framework/CDC.h"
#include "framework/CWinApp.h"

BOOL CBitmap::LoadBitmap(UINT id)
{
    return LoadBitmap(MAKEINTRESOURCEA(id));
}

BOOL CBitmap::LoadBitmap(LPCSTR name)
{
    return Attach(::LoadBitmapA(AfxGetInstanceHandle(), name));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    // A null dc passes a null context handle to the platform call.
    return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}
