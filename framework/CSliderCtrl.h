// The trackbar control.
#pragma once

#include "framework/CWnd.h"

// A trackbar window; Create must make the window before the other methods send their messages to
// it.
class CSliderCtrl : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetRange(int minimum, int maximum, BOOL redraw = FALSE);
    int GetRangeMin() const;
    int GetRangeMax() const;
    void SetPos(int position);
    int GetPos() const;
    int SetPageSize(int size);
    int SetLineSize(int size);
};
