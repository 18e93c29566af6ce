// A scripted user for the converter's windows: while a command runs its
// nested modal loops, a thread timer answers what comes up (the open
// dialog, message boxes) and can act on the progress window.
#pragma once

#include "platform/base/Types.h"

#include <functional>
#include <string>
#include <vector>

namespace converter_test {

struct SeenBox {
    std::string caption;
    std::string text;
};

class ScriptedUser {
public:
    ScriptedUser();
    ~ScriptedUser();
    ScriptedUser(const ScriptedUser&) = delete;
    ScriptedUser& operator=(const ScriptedUser&) = delete;

    // What to type into the next open dialog's name field before Enter.
    std::string openDialogInput;
    // What to type into the next folder browser's path field before Enter.
    std::string folderBrowserInput;
    // The folder browser's title line, as last seen.
    std::string folderBrowserTitle;
    // The button a message box is answered with (IDOK; IDYES for questions).
    int questionAnswer = 6;
    // Called at each tick while no modal window is up.
    std::function<void()> onTick;

    std::vector<SeenBox> boxes;
    int openDialogsSeen = 0;

    void tick();

private:
    UINT_PTR timer_ = 0;
};

// The texts of a dialog's static controls, joined.
std::string staticTexts(HWND dialog);
std::string windowText(HWND window);
// A popup menu shown now, or null.
HWND visiblePopupMenu();

} // namespace converter_test
