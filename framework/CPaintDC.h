// The context of a WM_PAINT handler: BeginPaint when made, EndPaint when gone.
#pragma once

#include "framework/CDC.h"
#include "platform/user/User.h"

class CWnd;

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* window);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps {};

protected:
    HWND m_hWnd;
};
