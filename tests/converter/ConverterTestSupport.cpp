/*
 * Answers modal windows for tests from a thread timer. The constructor puts the live ScriptedUser
 * in a file-level pointer and starts a 10 ms timer whose callback calls tick, so answers arrive
 * while the code under test runs its own nested modal loop. Each tick handles at most one active
 * dialog: the open dialog by title, the folder browser by its path control, or a message box by
 * its buttons. It marks that dialog with a window property so later ticks leave it alone. Only one
 * ScriptedUser works at a time, because a new one replaces the pointer and destroying any one
 * clears it.
 */
#include "tests/converter/ConverterTestSupport.h"

#include "platform/display/Headless.h"
#include "platform/user/User.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/FileDialogs.h"

using lumo::display::Headless;

namespace converter_test {

namespace {

// The instance the timer forwards to; null outside a ScriptedUser's lifetime, so a late tick does
// nothing.
ScriptedUser* current = nullptr;

void CALLBACK onTimer(HWND, UINT, UINT_PTR, DWORD)
{
    if (current)
        current->tick();
}

bool isDialog(HWND window)
{
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    return std::string(className) == "#32770";
}

bool hasControl(HWND dialog, int id)
{
    return GetDlgItem(dialog, id) != nullptr;
}

} // namespace

std::string windowText(HWND window)
{
    char text[1024] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string staticTexts(HWND dialog)
{
    std::string joined;
    // Walks only the direct children in window order, so the texts are joined in that order with
    // no separator.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char className[64] = {};
        GetClassNameA(child, className, sizeof className);
        if (std::string(className) == "Static")
            joined += windowText(child);
    }
    return joined;
}

HWND visiblePopupMenu()
{
    // Scans the top-level windows from the top of the z-order and returns the first visible match.
    for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT)) {
        char className[64] = {};
        GetClassNameA(window, className, sizeof className);
        if (std::string(className) == "#32768" && IsWindowVisible(window))
            return window;
    }
    return nullptr;
}

ScriptedUser::ScriptedUser()
{
    current = this;
    // With a null window, the system picks the timer id; timer_ keeps it for KillTimer.
    timer_ = SetTimer(nullptr, 0, 10, &onTimer);
}

ScriptedUser::~ScriptedUser()
{
    KillTimer(nullptr, timer_);
    current = nullptr;
}

void ScriptedUser::tick()
{
    HWND active = GetActiveWindow();
    if (active && isDialog(active) && windowText(active) == "Import video files") {
        // Answer each open dialog once; the typed keys reach it when its
        // loop takes them.
        if (GetPropA(active, "scripted"))
            return;
        // The mark lives on the window, so a later dialog with the same title is answered afresh
        // while this one is left alone.
        SetPropA(active, "scripted", reinterpret_cast<HANDLE>(1));
        ++openDialogsSeen;
        // With no input set, the dialog is dismissed with Esc.
        if (openDialogInput.empty()) {
            Headless::pressKey(VK_ESCAPE);
            return;
        }
        Headless::typeText(openDialogInput);
        Headless::pressKey(VK_RETURN);
        return;
    }
    if (active && isDialog(active) && hasControl(active, LUMO_BFF_PATH)) {
        if (GetPropA(active, "scripted"))
            return;
        SetPropA(active, "scripted", reinterpret_cast<HANDLE>(1));
        folderBrowserTitle = windowText(GetDlgItem(active, LUMO_BFF_TITLE));
        // The field is cleared first so the typed path replaces any text already in it.
        SetDlgItemTextA(active, LUMO_BFF_PATH, "");
        Headless::typeText(folderBrowserInput);
        Headless::pressKey(VK_RETURN);
        return;
    }
    // A message box: a dialog with a static text and an OK or Yes button,
    // and none of the converter's own controls.
    if (active && isDialog(active) && !hasControl(active, 1006) && !hasControl(active, 1034) &&
        (hasControl(active, IDOK) || hasControl(active, IDYES))) {
        if (GetPropA(active, "scripted"))
            return;
        SetPropA(active, "scripted", reinterpret_cast<HANDLE>(1));
        boxes.push_back({windowText(active), staticTexts(active)});
        // Posted rather than sent, so the box closes from its own loop; a box with a Yes button
        // gets questionAnswer, any other gets OK.
        PostMessageA(active, WM_COMMAND, hasControl(active, IDYES) ? questionAnswer : IDOK, 0);
        return;
    }
    if (onTick)
        onTick();
}

} // namespace converter_test
