#include "engine/MessagePump.h"

#include "platform/user/User.h"

void pumpOneMessage()
{
    MSG msg;
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
        return;
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == -1)
        return;
    if (got == 0) {
        // The quit request belongs to the program's own message loop; put it
        // back so that the loop still ends when this wait is over.
        PostQuitMessage(static_cast<int>(msg.wParam));
        return;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
}

bool quitPending()
{
    MSG msg;
    return PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) && msg.message == WM_QUIT;
}
