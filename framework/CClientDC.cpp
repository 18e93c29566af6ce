/*
 * Borrows a window's client-area device context for the object's lifetime, keeping the window
 * handle because ReleaseDC needs the one GetDC was given.
 */
#include "framework/CClientDC.h"

#include "framework/CWnd.h"

CClientDC::CClientDC(CWnd* window)
    : m_hWnd(window ? window->m_hWnd : nullptr)
{
    Attach(GetDC(m_hWnd));
}

CClientDC::~CClientDC()
{
    if (m_hDC)
        ReleaseDC(m_hWnd, Detach());
}
