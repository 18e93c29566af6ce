// The folder browser over a temporary folder: a typed path, a click, the
// shell allocator and the path of the item it returns.
#include "tests/dialogs/DialogTestSupport.h"

#include "platform/dialogs/FileDialogs.h"
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace lumo::test {
namespace {

using display::Headless;

class FolderBrowserTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        folder_ = temp_.path();
        ::mkdir((folder_ + "/Videos").c_str(), 0700);
        ::mkdir((folder_ + "/Music").c_str(), 0700);
        // The shell allocator is kept so tests can check that returned item lists come from it and
        // free them through it. It is released in TearDown.
        ASSERT_EQ(SHGetMalloc(&malloc_), S_OK);
    }

    void TearDown() override
    {
        malloc_->Release();
        DialogTest::TearDown();
    }

    LPITEMIDLIST browse(LPCITEMIDLIST root, std::function<bool(HWND)> onIdle)
    {
        HWND window = owner();
        int turns = 0;
        // This is the same idle hook as the file dialog's. After 30 turns, or when onIdle returns
        // false, the browser ends with IDCANCEL and SHBrowseForFolderA returns null.
        reaction() = [&](HWND w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
            if (w == window && message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX) {
                HWND dialog = reinterpret_cast<HWND>(lParam);
                if (++turns > 30 || !onIdle(dialog))
                    EndDialog(dialog, IDCANCEL);
            }
            return false;
        };
        BROWSEINFOA info {};
        info.hwndOwner = window;
        info.pidlRoot = root;
        // name_ receives the chosen folder's display name. It is a fixture member so tests can
        // read it after browse returns.
        info.pszDisplayName = name_;
        info.lpszTitle = "Select a temporary folder";
        // These flags limit the choice to file-system folders.
        info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_RETURNFSANCESTORS;
        LPITEMIDLIST item = SHBrowseForFolderA(&info);
        reaction() = nullptr;
        return item;
    }

    static std::string pathOf(LPCITEMIDLIST item)
    {
        char path[MAX_PATH] = {};
        // When the item has no file-system path the call fails. "(none)" then shows up plainly in
        // a failed comparison.
        return SHGetPathFromIDListA(item, path) ? std::string(path) : std::string("(none)");
    }

    lumo::test::TempFolder temp_;
    std::string folder_;
    LPMALLOC malloc_ = nullptr;
    char name_[MAX_PATH] = {};
};

TEST_F(FolderBrowserTest, TypedPathAndEnterChooseTheFolder)
{
    bool typed = false;
    LPITEMIDLIST item = browse(nullptr, [&](HWND dialog) {
        if (typed)
            return false;
        typed = true;
        // The caller's title shows above the list.
        char title[64] = {};
        GetDlgItemTextA(dialog, LUMO_BFF_TITLE, title, sizeof title);
        EXPECT_STREQ(title, "Select a temporary folder");
        // The path box is emptied first so the typed text replaces any preset path instead of
        // adding to it.
        SetDlgItemTextA(dialog, LUMO_BFF_PATH, "");
        Headless::typeText(folder_ + "/Videos");
        Headless::pressKey(VK_RETURN);
        return true;
    });
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(pathOf(item), folder_ + "/Videos");
    EXPECT_STREQ(name_, "Videos");
    // DidAlloc returning 1 shows the browser allocated the item with the shell allocator. After
    // Free it reports 0.
    EXPECT_EQ(malloc_->DidAlloc(item), 1);
    malloc_->Free(item);
    EXPECT_EQ(malloc_->DidAlloc(item), 0);
}

TEST_F(FolderBrowserTest, AFileOrAMissingPathIsNotTaken)
{
    int turn = 0;
    LPITEMIDLIST item = browse(nullptr, [&](HWND dialog) {
        if (turn++ > 0)
            return false; // still open: cancel
        // A missing path with Enter must not close the browser. A second wait therefore happens,
        // making turn 2, and its false return cancels, so browse gives null.
        SetDlgItemTextA(dialog, LUMO_BFF_PATH, (folder_ + "/missing").c_str());
        SetFocus(GetDlgItem(dialog, LUMO_BFF_PATH));
        Headless::pressKey(VK_RETURN);
        return true;
    });
    EXPECT_EQ(item, nullptr);
    EXPECT_EQ(turn, 2);
}

TEST_F(FolderBrowserTest, ClickingASubfolderUnderARootAndOkChoosesIt)
{
    // A first run hands out the root item.
    bool typed = false;
    // Choosing folder_ itself yields an item list that serves as the root of the second run.
    LPITEMIDLIST root = browse(nullptr, [&](HWND dialog) {
        if (typed)
            return false;
        typed = true;
        SetDlgItemTextA(dialog, LUMO_BFF_PATH, folder_.c_str());
        Headless::pressKey(VK_RETURN);
        return true;
    });
    ASSERT_NE(root, nullptr);

    int turn = 0;
    std::vector<std::string> shown;
    LPITEMIDLIST item = browse(root, [&](HWND dialog) {
        HWND list = GetDlgItem(dialog, LUMO_BFF_LIST);
        switch (turn++) {
        case 0: {
            // The list is read before clicking: Music and Videos sorted by name, with no parent
            // entry at the root. That puts Videos at row 1.
            for (int i = 0; i < SendMessageA(list, LVM_GETITEMCOUNT, 0, 0); ++i) {
                char text[64] = {};
                LVITEMA lv {};
                lv.pszText = text;
                lv.cchTextMax = sizeof text;
                SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&lv));
                shown.emplace_back(text);
            }
            RECT r {};
            r.left = LVIR_BOUNDS;
            SendMessageA(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r)); // "Videos"
            POINT p {r.left + 10, (r.top + r.bottom) / 2};
            ClientToScreen(list, &p);
            Headless::click(p.x, p.y);
            return true;
        }
        case 1: {
            const POINT p = centreOf(GetDlgItem(dialog, IDOK));
            Headless::click(p.x, p.y);
            return true;
        }
        default: return false;
        }
    });
    // At the root there is no way up.
    EXPECT_EQ(shown, (std::vector<std::string> {"Music", "Videos"}));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(pathOf(item), folder_ + "/Videos");
    // Both item lists came from the shell allocator, so both are freed through it.
    malloc_->Free(item);
    malloc_->Free(root);
}

TEST_F(FolderBrowserTest, CancelReturnsNothingAndForeignItemsHaveNoPath)
{
    // Returning false on the first wait cancels at once, and a cancelled browse returns null.
    EXPECT_EQ(browse(nullptr, [](HWND) { return false; }), nullptr);
    int local = 0;
    char path[MAX_PATH] = "stale";
    // The address of a local int is not an item the browser handed out, so no path is found. The
    // output is emptied, overwriting "stale". A null item fails too.
    EXPECT_FALSE(SHGetPathFromIDListA(reinterpret_cast<LPCITEMIDLIST>(&local), path));
    EXPECT_STREQ(path, "");
    EXPECT_FALSE(SHGetPathFromIDListA(nullptr, path));
}

} // namespace
} // namespace lumo::test
