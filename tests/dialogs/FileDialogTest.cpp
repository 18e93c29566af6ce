// The open-file dialog over a temporary folder, answered by typing and by
// the mouse.
#include "tests/dialogs/DialogTestSupport.h"

#include "platform/dialogs/FileDialogs.h"
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace lumo::test {
namespace {

using display::Headless;

// Each filter is a display text and a pattern, each ended by a NUL, with one more NUL closing the
// list. With no filter index set, the first pair applies, so .avi and .mpg files are listed and
// c.txt is not.
const char kFilter[] = "Video (*.avi,*.mpg)\0*.avi;*.mpg\0All files (*.*)\0*.*\0";

class FileDialogTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // Each test gets a fresh folder holding two files the first filter matches, one it does
        // not, and a subfolder with its own .avi.
        folder_ = temp_.path();
        for (const char* name : {"clip one.avi", "b.mpg", "c.txt"})
            std::ofstream(folder_ + "/" + name) << "x";
        ::mkdir((folder_ + "/sub").c_str(), 0700);
        std::ofstream(folder_ + "/sub/d.avi") << "x";
    }

    // Runs the dialog; `onIdle` gets the dialog at each wait until it
    // returns false, which cancels.
    BOOL open(DWORD maxFile, std::function<bool(HWND)> onIdle, DWORD flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER |
                                                                            OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT)
    {
        HWND window = owner();
        int turns = 0;
        // The owner gets WM_ENTERIDLE with MSGF_DIALOGBOX each time the modal dialog waits, and
        // lParam is the dialog. The hook records whether the owner was disabled, then calls
        // onIdle. After 30 turns, or when onIdle returns false, it ends the dialog with IDCANCEL
        // so a stuck test cannot hang. Returning false lets the owner handle the message as usual.
        reaction() = [&](HWND w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
            if (w == window && message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX) {
                HWND dialog = reinterpret_cast<HWND>(lParam);
                ownerEnabled_ = IsWindowEnabled(window);
                if (++turns > 30 || !onIdle(dialog))
                    EndDialog(dialog, IDCANCEL);
            }
            return false;
        };
        // The buffer always holds 4096 zeroed bytes whatever maxFile says, so the dialog starts
        // with no initial name. A small nMaxFile can then be tested without writing past real
        // storage.
        buffer_.assign(4096, '\0');
        ofn_ = OPENFILENAMEA {};
        ofn_.lStructSize = sizeof ofn_;
        ofn_.hwndOwner = window;
        ofn_.lpstrFilter = kFilter;
        ofn_.lpstrFile = buffer_.data();
        ofn_.nMaxFile = maxFile;
        ofn_.lpstrInitialDir = folder_.c_str();
        ofn_.lpstrTitle = "Import video files";
        ofn_.Flags = flags;
        const BOOL result = GetOpenFileNameA(&ofn_);
        // The hook captures `window` and `turns` by reference, so it must be cleared before they
        // go out of scope.
        reaction() = nullptr;
        return result;
    }

    // Types a line into the focused control and presses Enter, one step per wait.
    static std::function<bool(HWND)> typeLines(std::vector<std::string> lines)
    {
        // The lambda is not mutable, so a plain captured counter could not be incremented. The
        // shared counter also keeps progress common to every copy of the returned std::function.
        auto next = std::make_shared<std::size_t>(0);
        return [lines, next](HWND) {
            // Once every line is typed, returning false cancels. If the last line did not close
            // the dialog, open returns FALSE.
            if (*next >= lines.size())
                return false;
            Headless::typeText(lines[(*next)++]);
            Headless::pressKey(VK_RETURN);
            return true;
        };
    }

    lumo::test::TempFolder temp_;
    std::string folder_;
    std::string buffer_;
    OPENFILENAMEA ofn_ {};
    int ownerEnabled_ = -1;
};

TEST_F(FileDialogTest, TypedNamesReturnTheFolderThenEachName)
{
    ASSERT_TRUE(open(2048, typeLines({"\"clip one.avi\" \"b.mpg\""})));
    // With multiple selection the result is the directory, a NUL, each name NUL-ended, then one
    // more NUL. nFileOffset points just past the directory's NUL, at the first name.
    const std::string expected = folder_ + '\0' + "clip one.avi" + '\0' + "b.mpg" + '\0' + '\0';
    EXPECT_EQ(buffer_.substr(0, expected.size()), expected);
    EXPECT_EQ(ofn_.nFileOffset, folder_.size() + 1);
    // FALSE shows the owner was disabled while the dialog ran, as a modal dialog requires.
    EXPECT_EQ(ownerEnabled_, FALSE);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(FileDialogTest, TypingAFolderGoesThereAndAFullPathIsTakenAsIs)
{
    // "sub" names a folder, so the dialog moves into it instead of returning. The second line then
    // chooses d.avi there. A single choice comes back as one full path, with nFileOffset at the
    // name and nFileExtension just after the dot.
    ASSERT_TRUE(open(2048, typeLines({"sub", "d.avi"})));
    const std::string path = folder_ + "/sub/d.avi";
    EXPECT_STREQ(buffer_.c_str(), path.c_str());
    EXPECT_STREQ(buffer_.c_str() + ofn_.nFileOffset, "d.avi");
    EXPECT_STREQ(buffer_.c_str() + ofn_.nFileExtension, "avi");

    // A second run on the same fixture checks that a typed full path is returned unchanged.
    ASSERT_TRUE(open(2048, typeLines({folder_ + "/c.txt"})));
    EXPECT_EQ(std::string(buffer_.c_str()), folder_ + "/c.txt");
}

TEST_F(FileDialogTest, TheFilterDecidesWhichFilesAreListed)
{
    std::vector<std::string> shown;
    // The list is read on the first wait, then false cancels. The dialog's result does not matter
    // here.
    open(2048, [&](HWND dialog) {
        HWND list = GetDlgItem(dialog, LUMO_OFN_LIST);
        const auto count = SendMessageA(list, LVM_GETITEMCOUNT, 0, 0);
        for (int i = 0; i < count; ++i) {
            char text[64] = {};
            LVITEMA item {};
            item.iSubItem = 0;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
            shown.emplace_back(text);
        }
        return false;
    });
    // The order is the parent entry, folders with a trailing slash, then files sorted by name.
    // c.txt is left out by the filter.
    const std::vector<std::string> expected {"../", "sub/", "b.mpg", "clip one.avi"};
    EXPECT_EQ(shown, expected);
}

TEST_F(FileDialogTest, TooSmallABufferEndsWithoutOk)
{
    // Worked size: the folder length plus its NUL, "clip one.avi" (12 + 1 = 13), "b.mpg" (5 + 1 =
    // 6), and the closing NUL. For a 10-character folder that is 10 + 1 + 13 + 6 + 1 = 31, well
    // over 12. The dialog fails and puts the needed size in the buffer's first two bytes.
    EXPECT_FALSE(open(12, typeLines({"\"clip one.avi\" \"b.mpg\""})));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
    WORD needed = 0;
    // memcpy reads the WORD without assuming the char buffer is aligned for it.
    std::memcpy(&needed, buffer_.data(), sizeof needed);
    EXPECT_EQ(needed, folder_.size() + 1 + 13 + 6 + 1);
}

TEST_F(FileDialogTest, EscapeCancels)
{
    bool pressed = false;
    // The first wait presses Escape. If the dialog waits again, returning false cancels it anyway.
    // Either way no extended error is expected, since cancelling is not a failure.
    EXPECT_FALSE(open(2048, [&](HWND) {
        if (pressed)
            return false;
        pressed = true;
        Headless::pressKey(VK_ESCAPE);
        return true;
    }));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_TRUE(pressed);
}

TEST_F(FileDialogTest, ClickingARowAndOpenReturnsIt)
{
    int turn = 0;
    ASSERT_TRUE(open(2048, [&](HWND dialog) {
        HWND list = GetDlgItem(dialog, LUMO_OFN_LIST);
        switch (turn++) {
        case 0: {
            RECT r {};
            r.left = LVIR_BOUNDS;
            // Row 2 is b.mpg because "../" and "sub/" come first in the listing. Ten pixels in
            // from the left edge lands on the name. The click takes screen coordinates, so the
            // point is converted from list-client coordinates.
            SendMessageA(list, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r)); // "b.mpg"
            POINT p {r.left + 10, (r.top + r.bottom) / 2};
            ClientToScreen(list, &p);
            Headless::click(p.x, p.y);
            return true;
        }
        case 1: {
            // The second wait presses Open. A third wait only happens if the dialog is still open,
            // and it then cancels.
            const POINT p = centreOf(GetDlgItem(dialog, IDOK));
            Headless::click(p.x, p.y);
            return true;
        }
        default: return false;
        }
    }));
    EXPECT_EQ(std::string(buffer_.c_str()), folder_ + "/b.mpg");
}

TEST_F(FileDialogTest, RejectsBadRecords)
{
    OPENFILENAMEA ofn {};
    // A size smaller than the record is refused with CDERR_STRUCTSIZE. With the right size but no
    // name buffer, the call fails with CDERR_INITIALIZATION instead.
    ofn.lStructSize = 4;
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
    ofn.lStructSize = sizeof ofn;
    EXPECT_FALSE(GetOpenFileNameA(&ofn)); // no name buffer
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_INITIALIZATION));
}

} // namespace
} // namespace lumo::test
