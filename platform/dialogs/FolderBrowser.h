// The folder browser: the folder at hand in an edit field, its subfolders
// in a list view, OK and Cancel. A click picks a subfolder, a double click
// (or Enter in the list) opens it, and a path typed into the field with
// Enter is taken when it names a folder. Items handed out are file-system
// paths in blocks of the shell's allocator.
#pragma once

#include "platform/dialogs/FileDialogs.h"
#include "platform/dialogs/OwnedDialog.h"

#include <string>
#include <vector>

namespace lumo {

class FolderBrowser : private OwnedDialog<FolderBrowser> {
public:
    static LPITEMIDLIST run(BROWSEINFOA& info);
    static IMalloc& allocator();
    // The path an item names, or empty when it is not one of ours.
    static std::string pathOf(LPCITEMIDLIST item);
    static LPITEMIDLIST makeItem(const std::string& path);

private:
    explicit FolderBrowser(BROWSEINFOA& info);
    friend class OwnedDialog<FolderBrowser>;

    static DialogTemplate makeTemplate(const BROWSEINFOA& info);

    INT_PTR onInitDialog();
    INT_PTR onCommand(WPARAM wParam);
    INT_PTR onNotify(const NMHDR& header);
    void onOk();
    void onSelectionChanged();
    void openSelected();
    void navigate(const std::string& folder);
    int selectedEntry() const;

    BROWSEINFOA& info_;
    std::string root_;
    std::string folder_;
    std::vector<std::string> entries_; // ".." or subfolder names
    std::string chosen_;
};

} // namespace lumo
