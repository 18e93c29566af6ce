// Message boxes answered by keys and by the mouse, with their owner
// disabled while they wait.
#include "tests/dialogs/DialogTestSupport.h"

#include <string>

namespace lumo::test {
namespace {

using display::Headless;

// One row of the key table: a trace name, the MessageBoxA style flags, the keys pressed in order,
// and the value the box must return.
struct Answer {
    const char* name;
    UINT type;
    std::vector<UINT> keys; // pressed one per idle turn of the box
    int result;
};

// runBox installs a reaction on the owner before MessageBoxA blocks; the reaction fills box_,
// ownerEnabled_, title_ and turns_, which the tests read after the box has returned.
class MessageBoxTest : public DialogTest {
protected:
    // Runs a box owned by a fresh window, answering with one key per idle
    // turn; gives back the result and what was seen while it waited.
    int runBox(UINT type, const std::vector<UINT>& keys, const char* caption = "lumo-converter")
    {
        HWND window = owner();
        // Counts the keys pressed so far; it is captured by reference, so the reaction must be
        // cleared before runBox returns.
        std::size_t next = 0;
        reaction() = [&, window](HWND w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
            // The modal loop sends WM_ENTERIDLE to the owner, with MSGF_DIALOGBOX and the box's
            // handle in lParam, whenever the box's queue runs empty, so each such message is one
            // turn.
            if (w != window || message != WM_ENTERIDLE || wParam != MSGF_DIALOGBOX)
                return false;
            box_ = reinterpret_cast<HWND>(lParam);
            // Recorded only on the first turn, before any key can close the box, so the owner's
            // state and the caption are those of the open box.
            if (next == 0) {
                ownerEnabled_ = IsWindowEnabled(window);
                char title[64] = {};
                GetWindowTextA(box_, title, sizeof title);
                title_ = title;
            }
            // One key per turn lets each key be handled before the next one arrives; for {VK_TAB,
            // VK_RETURN}, turn one moves focus to No and turn two presses it, giving IDNO.
            if (next < keys.size())
                Headless::pressKey(keys[next++]);
            else
                SendMessageA(box_, WM_COMMAND, IDABORT, 0); // not a button of these boxes: stays open
            // turns_ is never reset here; after 21 turns EndDialog makes MessageBoxA return -2,
            // which fails the result check.
            if (++turns_ > 20)
                EndDialog(box_, -2); // a box that never answers fails instead of hanging
            return false;
        };
        const int result = MessageBoxA(window, "Do you really want to stop?", caption, type);
        // Cleared while next and keys, which the lambda holds by reference, are still alive.
        reaction() = nullptr;
        ownerEnabledAfter_ = IsWindowEnabled(window);
        return result;
    }

    HWND box_ = nullptr;
    // -1 means not recorded: a box that never idles leaves it at -1, which fails the check against
    // FALSE.
    int ownerEnabled_ = -1;
    int ownerEnabledAfter_ = -1;
    int turns_ = 0;
    std::string title_;
};

TEST_F(MessageBoxTest, KeysAnswerTheBoxesTheConverterShows)
{
    const Answer answers[] = {
        {"Y answers Yes", MB_YESNO | MB_ICONQUESTION, {'Y'}, IDYES},
        {"N answers No", MB_YESNO | MB_ICONQUESTION, {'N'}, IDNO},
        {"Enter takes the first button", MB_YESNO | MB_ICONQUESTION, {VK_RETURN}, IDYES},
        {"Esc does nothing without Cancel", MB_YESNO | MB_ICONQUESTION, {VK_ESCAPE, 'N'}, IDNO},
        {"Tab then Enter takes No", MB_YESNO | MB_ICONQUESTION, {VK_TAB, VK_RETURN}, IDNO},
        {"Enter closes an OK box", MB_OK, {VK_RETURN}, IDOK},
        {"Esc closes an OK box with OK", MB_ICONINFORMATION, {VK_ESCAPE}, IDOK},
        {"Esc closes an exclamation box with OK", MB_ICONEXCLAMATION, {VK_ESCAPE}, IDOK},
        {"the second button as the default", MB_YESNO | MB_DEFBUTTON2, {VK_RETURN}, IDNO},
    };
    for (const auto& a : answers) {
        SCOPED_TRACE(a.name);
        // Reset for each row, so the 20-turn limit counts turns of this box alone.
        turns_ = 0;
        EXPECT_EQ(runBox(a.type, a.keys), a.result);
        EXPECT_EQ(ownerEnabled_, FALSE);
        EXPECT_EQ(ownerEnabledAfter_, TRUE);
        // box_ still holds the handle seen on the last turn; the box must already be destroyed.
        EXPECT_FALSE(IsWindow(box_));
        EXPECT_EQ(title_, "lumo-converter");
    }
}

TEST_F(MessageBoxTest, NullCaptionSaysError)
{
    EXPECT_EQ(runBox(MB_OK, {VK_RETURN}, nullptr), IDOK);
    EXPECT_EQ(title_, "Error");
}

TEST_F(MessageBoxTest, ClickingNoAnswersNo)
{
    HWND window = owner();
    bool clicked = false;
    HWND noButton = nullptr;
    reaction() = [&](HWND w, UINT message, WPARAM, LPARAM lParam, LRESULT&) {
        // The clicked flag keeps it to a single click; any later idle turn ends the box with -2,
        // so the result check fails rather than hangs.
        if (w == window && message == WM_ENTERIDLE && !clicked) {
            clicked = true;
            noButton = GetDlgItem(reinterpret_cast<HWND>(lParam), IDNO);
            const POINT p = centreOf(noButton);
            Headless::click(p.x, p.y);
        } else if (w == window && message == WM_ENTERIDLE) {
            EndDialog(reinterpret_cast<HWND>(lParam), -2);
        }
        return false;
    };
    EXPECT_EQ(MessageBoxA(window, "Do you really want to stop?", "lumo-converter", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_NE(noButton, nullptr);
}

TEST_F(MessageBoxTest, TextAndIconShowInTheBox)
{
    HWND window = owner();
    std::string text;
    bool hasIcon = false;
    reaction() = [&](HWND w, UINT message, WPARAM, LPARAM lParam, LRESULT&) {
        if (w != window || message != WM_ENTERIDLE)
            return false;
        HWND box = reinterpret_cast<HWND>(lParam);
        // Walks the box's direct children in z-order.
        for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            char buffer[128] = {};
            GetWindowTextA(child, buffer, sizeof buffer);
            // find returning 0 means the text begins with "Mission".
            if (std::string(buffer).find("Mission") == 0)
                text = buffer;
            // A static control with the SS_ICON type counts only once an icon is set in it, that
            // is, when STM_GETICON returns non-null.
            if ((GetWindowLongPtrA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
                SendMessageA(child, STM_GETICON, 0, 0))
                hasIcon = true;
        }
        Headless::pressKey(VK_RETURN);
        return false;
    };
    EXPECT_EQ(MessageBoxA(window, "Mission accomplished! Total Time:00:00:07", "lumo-converter", MB_ICONINFORMATION),
              IDOK);
    EXPECT_EQ(text, "Mission accomplished! Total Time:00:00:07");
    EXPECT_TRUE(hasIcon);
}

TEST_F(MessageBoxTest, RejectsAnUnknownOwner)
{
    // MessageBoxA returns 0 when it fails; this owner is a handle value that no CreateWindowEx
    // call in this test produced, and no box is shown.
    EXPECT_EQ(MessageBoxA(reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x7ffffff0)), "x", "y", MB_OK), 0);
}

} // namespace
} // namespace lumo::test
