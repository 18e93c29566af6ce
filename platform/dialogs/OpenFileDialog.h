// The open-file dialog: the folder, its entries in a list view, the name
// field, the file types and OK and Cancel, usable with the mouse and with
// the keyboard alone (type a name, a folder or a full path, Enter).
#pragma once

#include "platform/dialogs/FileDialogs.h"
#include "platform/dialogs/OwnedDialog.h"

#include <string>
#include <vector>

namespace lumo {

class OpenFileDialog : private OwnedDialog<OpenFileDialog> {
public:
    static BOOL run(OPENFILENAMEA& ofn);
    static DWORD& lastError();

private:
    struct Filter {
        std::string description;
        std::vector<std::string> patterns;
    };
    struct Entry {
        std::string name;
        bool folder;
    };

    explicit OpenFileDialog(OPENFILENAMEA& ofn);
    friend class OwnedDialog<OpenFileDialog>;

    static DialogTemplate makeTemplate(const OPENFILENAMEA& ofn);

    INT_PTR onInitDialog();
    INT_PTR onCommand(WPARAM wParam);
    INT_PTR onNotify(const NMHDR& header);
    void onOk();
    void onSelectionChanged();
    void onActivateEntry();

    void readFilters();
    void navigate(const std::string& folder);
    void refill();
    bool matches(const std::string& name) const;
    std::vector<std::string> typedNames() const;
    std::string resolve(const std::string& name) const;
    bool finish(const std::vector<std::string>& names);
    int selectedEntry() const;

    OPENFILENAMEA& ofn_;
    std::vector<Filter> filters_;
    std::size_t filterIndex_ = 0;
    std::string typedPattern_;
    std::string folder_;
    std::vector<Entry> entries_;
    bool multi_;
};

} // namespace lumo
