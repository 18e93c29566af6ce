/*
 * Drives a trackbar by sending it messages: Create makes the TRACKBAR_CLASSA window, and every
 * other method sends one TBM message.
 */
#include "framework/CSliderCtrl.h"

#include "platform/controls/Controls.h"

BOOL CSliderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(TRACKBAR_CLASSA, "", style, rect, parent, id);
}

void CSliderCtrl::SetRange(int minimum, int maximum, BOOL redraw)
{
    // The first message never redraws, so at most one redraw happens, after both bounds are set,
    // and only when redraw is TRUE.
    SendMessage(TBM_SETRANGEMIN, FALSE, minimum);
    SendMessage(TBM_SETRANGEMAX, static_cast<WPARAM>(redraw), maximum);
}

int CSliderCtrl::GetRangeMin() const
{
    return static_cast<int>(SendMessage(TBM_GETRANGEMIN));
}

int CSliderCtrl::GetRangeMax() const
{
    return static_cast<int>(SendMessage(TBM_GETRANGEMAX));
}

void CSliderCtrl::SetPos(int position)
{
    // TRUE makes the control redraw the thumb at the new position.
    SendMessage(TBM_SETPOS, TRUE, position);
}

int CSliderCtrl::GetPos() const
{
    return static_cast<int>(SendMessage(TBM_GETPOS));
}

int CSliderCtrl::SetPageSize(int size)
{
    return static_cast<int>(SendMessage(TBM_SETPAGESIZE, 0, size));
}

int CSliderCtrl::SetLineSize(int size)
{
    return static_cast<int>(SendMessage(TBM_SETLINESIZE, 0, size));
}
