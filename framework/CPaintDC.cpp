#include "framework/CPaintDC.h"

#include "framework/CWnd.h"

CPaintDC::CPaintDC(CWnd* window)
    : m_hWnd(window ? window->m_hWnd : nullptr)
{
    Attach(BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC()
{
    // EndPaint gives the context back; it is not ours to delete.
    if (m_hDC) {
        EndPaint(m_hWnd, &m_ps);
        Detach();
    }
}
