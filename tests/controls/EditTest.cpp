// The single-line edit: typing, caret movement, selection by keys and by
// mouse, cut/copy/paste, limits, and horizontal scrolling.
#include "ControlsTestSupport.h"

#include "platform/kernel/Kernel.h"

using lumo::display::Headless;

namespace lumo::test {
namespace {

class EditControl : public ControlsTest {
protected:
    // Creates the edit with id 1018 at (10,10), 22 pixels high, with WS_TABSTOP added to the given
    // style. It then clicks at client point (2,10) so the edit has the focus and the caret sits at
    // the start of its text. The default exStyle gives a client edge; tests that count ink pass 0
    // so that the only dark pixels are text and caret.
    HWND makeEdit(DWORD style = ES_AUTOHSCROLL, int width = 200, const char* text = "", DWORD exStyle = WS_EX_CLIENTEDGE)
    {
        HWND edit = make(WC_EDITA, text, style | WS_TABSTOP, 10, 10, width, 22, 1018, exStyle);
        clickAt(edit, 2, 10);
        return edit;
    }

    // EM_GETSEL writes the start and end of the selection into the two DWORDs whose addresses it
    // is given; with no selection both hold the caret position.
    static std::pair<DWORD, DWORD> selection(HWND edit)
    {
        DWORD start = 0, end = 0;
        SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }

    // Holds the modifier down only around the one key press, so the key arrives with that
    // modifier. It then runs until idle so the result is ready before the test checks it.
    static void withKey(UINT modifier, UINT key)
    {
        Headless::keyDown(modifier);
        Headless::pressKey(key);
        Headless::keyUp(modifier);
        Headless::runUntilIdle();
    }
};

TEST_F(EditControl, TypingInsertsAtTheCaretAndNotifiesChange)
{
    HWND edit = makeEdit();
    EXPECT_EQ(GetFocus(), edit);
    Headless::typeText("/home/videos");
    Headless::runUntilIdle();
    EXPECT_EQ(textOf(edit), "/home/videos");
    // One EN_CHANGE for each of the 12 characters typed.
    EXPECT_EQ(heardOf(WM_COMMAND, EN_CHANGE).size(), 12u);

    // Trace: Home then Right puts the caret at 1, and "X" makes "/Xhome/videos". End then Back
    // drops the final 's'. Home then Delete removes the '/', leaving "Xhome/video" with the caret
    // at 0.
    press(VK_HOME);
    press(VK_RIGHT);
    Headless::typeText("X");
    press(VK_END);
    press(VK_BACK);
    press(VK_HOME);
    press(VK_DELETE);
    Headless::runUntilIdle();
    EXPECT_EQ(textOf(edit), "Xhome/video");
    EXPECT_EQ(selection(edit), std::make_pair(DWORD {0}, DWORD {0}));
    // Typing sets the modified flag.
    EXPECT_EQ(SendMessageA(edit, EM_GETMODIFY, 0, 0), TRUE);
}

TEST_F(EditControl, CaretBlinksOnlyWithTheFocus)
{
    HWND edit = makeEdit(ES_AUTOHSCROLL, 200, "", 0);
    // With exStyle 0 there is no dark frame, so any dark pixels here are the caret.
    EXPECT_GT(darkPixels(edit), 5) << "the caret of an empty, focused edit";
    // It goes out after a while (waiting in real time for the timer)...
    const DWORD start = GetTickCount();
    // The blink timer runs on real time rather than on the headless clock, so this waits up to
    // 3000 ms of tick count, 20 ms at a time, for the caret to go dark.
    while (darkPixels(edit) > 0 && GetTickCount() - start < 3000)
        MsgWaitForInput(20);
    EXPECT_EQ(darkPixels(edit), 0);
    // ...and comes back at once when the caret moves.
    press(VK_HOME);
    Headless::typeText("a");
    Headless::runUntilIdle();
    press(VK_HOME);
    EXPECT_GT(darkPixels(edit), 5);
    // Once the focus is on the parent, typed keys no longer reach the edit, so the text stays "a".
    SetFocus(parent_);
    Headless::typeText("b");
    EXPECT_EQ(textOf(edit), "a");
    // With the text emptied, any dark pixel left would have to be a caret.
    SetWindowTextA(edit, "");
    EXPECT_EQ(darkPixels(edit), 0) << "no caret without the focus";
}

TEST_F(EditControl, ShiftArrowsSelectAndTypingReplacesTheSelection)
{
    HWND edit = makeEdit(ES_AUTOHSCROLL, 200, "output video");
    // "output video" has 12 characters; End followed by five Shift+Left selects 7..12, which is
    // "video".
    press(VK_END);
    for (int i = 0; i < 5; ++i)
        withKey(VK_SHIFT, VK_LEFT);
    EXPECT_EQ(selection(edit), std::make_pair(DWORD {7}, DWORD {12}));
    Headless::typeText("clips");
    Headless::runUntilIdle();
    EXPECT_EQ(textOf(edit), "output clips");
    // Left without shift collapses to the start of a selection.
    withKey(VK_SHIFT, VK_HOME);
    press(VK_LEFT);
    EXPECT_EQ(selection(edit), std::make_pair(DWORD {0}, DWORD {0}));
}

TEST_F(EditControl, MouseDragSelectsAndSelectionIsDrawnHighlighted)
{
    HWND edit = makeEdit(ES_AUTOHSCROLL, 300, "abcdefghijklmnop");
    // The drag runs from the left edge across all 16 letters to x=290, inside the 300-pixel-wide
    // edit, so the whole text, 0..16, is selected.
    Headless::drag(screenOf(edit, 1, 10), screenOf(edit, 290, 10));
    Headless::runUntilIdle();
    EXPECT_EQ(selection(edit), std::make_pair(DWORD {0}, DWORD {16}));
    EXPECT_GT(pixelsOf(edit, GetSysColor(COLOR_HIGHLIGHT)), 100);
    // A plain click at the far end collapses the selection to the caret, and nothing is left drawn
    // in the highlight colour.
    clickAt(edit, 290, 10);
    EXPECT_EQ(selection(edit), std::make_pair(DWORD {16}, DWORD {16}));
    EXPECT_EQ(pixelsOf(edit, GetSysColor(COLOR_HIGHLIGHT)), 0);
}

TEST_F(EditControl, CopyCutAndPasteThroughTheClipboard)
{
    HWND source = makeEdit(ES_AUTOHSCROLL, 200, "first second");
    // Ctrl+A selects the whole text and Ctrl+C puts it on the clipboard; the target edit, id 1019,
    // is then focused by a click.
    withKey(VK_CONTROL, 'A');
    withKey(VK_CONTROL, 'C');
    HWND target = make(WC_EDITA, "", ES_AUTOHSCROLL, 10, 50, 200, 22, 1019);
    clickAt(target, 2, 10);
    withKey(VK_CONTROL, 'V');
    EXPECT_EQ(textOf(target), "first second");

    // Cut the last word of the target, paste it at the start of the source.
    for (int i = 0; i < 6; ++i)
        withKey(VK_SHIFT, VK_LEFT);
    // The caret was at 12 after the paste; six Shift+Left select "second" (6..12), which Ctrl+X
    // removes and puts on the clipboard.
    withKey(VK_CONTROL, 'X');
    EXPECT_EQ(textOf(target), "first ");
    clickAt(source, 1, 10);
    press(VK_HOME);
    // Shift+Insert pastes just like Ctrl+V; it inserts at position 0 of "first second".
    withKey(VK_SHIFT, VK_INSERT);
    EXPECT_EQ(textOf(source), "secondfirst second");

    // A read-only edit copies but never changes.
    SendMessageA(target, EM_SETREADONLY, TRUE, 0);
    clickAt(target, 2, 10);
    // Neither paste nor typing changes a read-only edit.
    withKey(VK_CONTROL, 'V');
    Headless::typeText("zz");
    Headless::runUntilIdle();
    EXPECT_EQ(textOf(target), "first ");
}

TEST_F(EditControl, UndoTakesBackTheLastChangeAndAgainRedoesIt)
{
    HWND edit = makeEdit(ES_AUTOHSCROLL, 200, "clip.avi");
    // Text given at creation leaves nothing to undo.
    EXPECT_EQ(SendMessageA(edit, EM_CANUNDO, 0, 0), FALSE) << "setting the text is no edit";
    press(VK_END);
    // From the end of "clip.avi", three Shift+Left select 5..8, "avi", which the typed "m" then
    // replaces.
    withKey(VK_SHIFT, VK_LEFT);
    withKey(VK_SHIFT, VK_LEFT);
    withKey(VK_SHIFT, VK_LEFT);
    Headless::typeText("m");
    Headless::runUntilIdle();
    EXPECT_EQ(textOf(edit), "clip.m");
    withKey(VK_CONTROL, 'Z');
    EXPECT_EQ(textOf(edit), "clip.avi");
    EXPECT_EQ(selection(edit), std::make_pair(DWORD {5}, DWORD {8})) << "the selection comes back too";
    // A second undo reverts the undo itself, bringing back "clip.m".
    EXPECT_TRUE(SendMessageA(edit, EM_UNDO, 0, 0));
    EXPECT_EQ(textOf(edit), "clip.m");
    SendMessageA(edit, EM_EMPTYUNDOBUFFER, 0, 0);
    // Once the undo buffer is emptied, EM_UNDO returns FALSE and leaves the text alone.
    EXPECT_FALSE(SendMessageA(edit, EM_UNDO, 0, 0));
    EXPECT_EQ(textOf(edit), "clip.m");
}

TEST_F(EditControl, LongTextScrollsWithAutoScrollAndIsRefusedWithout)
{
    // Letters first, blanks last: which part shows is told by how much ink
    // there is.
    const std::string longText = std::string(40, 'i') + std::string(30, ' ');
    // No border, so the ink is only text.
    HWND scrolling = makeEdit(ES_AUTOHSCROLL, 80, "", 0);
    // 70 characters in an 80-pixel edit: with the caret at the end, mostly blanks are in view, so
    // there is little ink compared with the view after Home, where the 'i's show.
    Headless::typeText(longText);
    Headless::runUntilIdle();
    EXPECT_EQ(textOf(scrolling), longText);
    const int inkAtEnd = darkPixels(scrolling);
    press(VK_HOME);
    const int inkAtStart = darkPixels(scrolling);
    EXPECT_GT(inkAtStart, 2 * inkAtEnd) << "the caret's end of the text was in view";

    // Style 0 lacks ES_AUTOHSCROLL, so input stops once the line is full. What is kept is a
    // non-empty prefix of the text, and the edit sends EN_MAXTEXT.
    HWND fixed = make(WC_EDITA, "", 0, 10, 60, 80, 22, 1020);
    clickAt(fixed, 2, 10);
    Headless::typeText(longText);
    Headless::runUntilIdle();
    const std::string kept = textOf(fixed);
    EXPECT_FALSE(kept.empty());
    EXPECT_LT(kept.size(), longText.size());
    EXPECT_EQ(kept.substr(0, 10), longText.substr(0, 10));
    EXPECT_FALSE(heardOf(WM_COMMAND, EN_MAXTEXT).empty());
}

TEST_F(EditControl, PasswordIsMaskedAndNeverCopied)
{
    // Both edits have no border, so their ink counts are comparable. The parent takes the focus
    // first so that no caret adds ink to the masked one.
    HWND plain = makeEdit(ES_AUTOHSCROLL, 200, "", 0);
    Headless::typeText("secret");
    Headless::runUntilIdle();
    HWND masked = make(WC_EDITA, "", ES_AUTOHSCROLL | ES_PASSWORD, 10, 50, 200, 22, 1021);
    clickAt(masked, 2, 10);
    Headless::typeText("secret");
    Headless::runUntilIdle();
    EXPECT_EQ(textOf(masked), "secret");
    SetFocus(parent_);
    EXPECT_NE(darkPixels(masked), darkPixels(plain)) << "stars, not letters";

    SetFocus(plain);
    withKey(VK_CONTROL, 'A');
    withKey(VK_CONTROL, 'C');
    SetFocus(masked);
    withKey(VK_CONTROL, 'A');
    withKey(VK_CONTROL, 'C');
    // A third edit, id 1022, receives the paste to show what the clipboard holds after both
    // copies.
    HWND target = make(WC_EDITA, "", ES_AUTOHSCROLL, 10, 90, 200, 22, 1022);
    clickAt(target, 2, 10);
    withKey(VK_CONTROL, 'V');
    EXPECT_EQ(textOf(target), "secret") << "the plain edit's copy stands";
    SetWindowTextA(plain, "other");
    SetFocus(masked);
    withKey(VK_CONTROL, 'X');
    // Ctrl+X leaves the masked text in place.
    EXPECT_EQ(textOf(masked), "secret") << "a password is not cut either";
}

TEST_F(EditControl, LimitAndSetSelMessages)
{
    HWND edit = makeEdit(ES_AUTOHSCROLL, 200, "12345");
    // The limit is 6 characters; of "678" typed after "12345", only "6" fits.
    SendMessageA(edit, EM_LIMITTEXT, 6, 0);
    press(VK_END);
    Headless::typeText("678");
    Headless::runUntilIdle();
    EXPECT_EQ(textOf(edit), "123456");

    struct Case {
        int start, end;
        DWORD wantStart, wantEnd;
    };
    // Each case is sent to EM_SETSEL and then read back. Trace: 0,-1 selects everything, 0..6. A
    // reversed 4,2 reads back as 2..4. An end of 100 is clamped to the length, giving 3..6. A
    // start of -1 leaves an empty selection at 6.
    const Case cases[] = {{0, -1, 0, 6}, {2, 4, 2, 4}, {4, 2, 2, 4}, {3, 100, 3, 6}, {-1, 0, 6, 6}};
    for (const auto& c : cases) {
        SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(c.start), c.end);
        EXPECT_EQ(selection(edit), std::make_pair(c.wantStart, c.wantEnd)) << c.start << "," << c.end;
    }
    SendMessageA(edit, EM_SETSEL, 1, 3);
    // Selecting 1..3 covers "23", which "ab" replaces. FALSE is the flag that says the replacement
    // cannot be undone.
    SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("ab"));
    EXPECT_EQ(textOf(edit), "1ab456");
    SetWindowTextA(edit, "reset");
    EXPECT_EQ(GetWindowTextLengthA(edit), 5);
    // Setting new text resets the selection to 0,0.
    EXPECT_EQ(selection(edit), std::make_pair(DWORD {0}, DWORD {0}));
}

} // namespace
} // namespace lumo::test
