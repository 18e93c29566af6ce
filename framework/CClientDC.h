// The client area's context of a window (or the screen's, for no window),
// released when the object goes.
#pragma once

#include "framework/CDC.h"

class CWnd;

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* window);
    ~CClientDC() override;

protected:
    HWND m_hWnd;
};
