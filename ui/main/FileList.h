// The main window's list of input files: the list view rows kept in step
// with the file table's slots and the list's total duration.
#pragma once

#include "common/ResourceIds.h"
#include "framework/CListCtrl.h"

#include <string>
#include <vector>

class FileTable;
struct ProgressState;

class FileList {
public:
    static constexpr int ListId = ids::main::FileList;
    static constexpr UINT ContextMenuId = ids::FileListMenu;

    FileList(CListCtrl& list, FileTable& files, ProgressState& progress);

    // Full-row select and the three columns.
    void setUp();

    // Runs the open dialog; the chosen full paths, in the dialog's order,
    // or nothing when it was not confirmed.
    static std::vector<std::string> chooseFiles(HWND owner);
    // The open dialog's filter list, '|' between the parts.
    static std::string filterText();

    // Appends the probed file whose facts are in the pending slot; false
    // when the table is full.
    bool appendPending(const char* path);
    void removeSelected();
    void moveSelectedUp() { moveSelected(-1); }
    void moveSelectedDown() { moveSelected(1); }
    // The context menu's first submenu at the screen point, owned by owner.
    void showContextMenu(HWND owner, POINT at);

    int selectedRow() const;
    // The file-path column of every row.
    std::vector<std::string> paths() const;

    static std::string durationText(double seconds);
    static std::string numberText(int row);

private:
    void moveSelected(int step);
    void renumberFrom(int row);

    CListCtrl& list_;
    FileTable& files_;
    ProgressState& progress_;
};
