/*
 * Keeps the main window's list view in step with the file table, so that list row i always shows
 * table slot i as a one-based number, a file path and a duration. New rows come only through the
 * table's pending slot: a probe fills the slot, appendPending copies it into a row, and then the
 * slot is accepted. Removing and moving rows change the list rows and the table slots together,
 * and they adjust the progress state's total list duration. The open dialog's filter text and the
 * parsing of its result are static and need no instance.
 */
#include "ui/main/FileList.h"

#include "engine/FileTable.h"
#include "engine/ProgressState.h"
#include "platform/dialogs/FileDialogs.h"
#include "platform/dialogs/Menus.h"
#include "ui/main/SkinLibraryCalls.h"

#include <cstdio>

namespace {

struct Filter {
    const char* description;
    const char* patterns;
};

// The order matters: chooseFiles sets nFilterIndex to 1, and that index counts from one, so the
// first entry is the dialog's default filter.
constexpr Filter filters[] = {
    {"All support files", "*.avi;*.divx;*.div;*.xvid;*.mpeg;*.mpg;*.wmv;*.asf;*.asx;*.dat;*.rm;*.rmvb;*.mov;*.qt;"
                          "*.3gp;*.3g2;*.mp4;*.m4v;*.flv"},
    {"AVI file (*.AVI,*.DivX,*.div,*.Xvid)", "*.avi;*.divx;*.div;*.xvid"},
    {"MPEG file (*.MPEG,*.MPG,*.DAT)", "*.mpeg;*.mpg;*.dat"},
    {"WMV file (*.WMV,*.ASF,*.ASX)", "*.wmv;*.asf;*.asx"},
    {"RealMedia file (*.RM,*.RMVB)", "*.rm;*.rmvb"},
    {"QuickTime file (*.MOV,*.QT)", "*.mov;*.qt"},
    {"3GP file (*.3GP,*.3G2)", "*.3gp;*.3g2"},
    {"MP4 file (*.MP4,*.M4V)", "*.mp4;*.m4v"},
    {"Flash video file (*.FLV)", "*.flv"},
    {"All files (*.*)", "*.*"},
};

// These are column indexes in the order setUp inserts the columns; column 0 holds the row number.
constexpr int PathColumn = 1;
constexpr int DurationColumn = 2;
// The open dialog fills this many chars. With multiple selection the folder and every name share
// the buffer, and a selection too long for it makes GetOpenFileNameA return false, so chooseFiles
// then returns nothing.
constexpr int NameBufferSize = 2048;

} // namespace

FileList::FileList(CListCtrl& list, FileTable& files, ProgressState& progress)
    : list_(list)
    , files_(files)
    , progress_(progress)
{
}

void FileList::setUp()
{
    // Full-row select lets a click anywhere on a row select it, and selectedRow reads that
    // selection.
    list_.SetExtendedStyle(list_.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    list_.InsertColumn(0, " Number", LVCFMT_LEFT, 90);
    list_.InsertColumn(1, "  File path", LVCFMT_LEFT, 360);
    list_.InsertColumn(2, "   Duration", LVCFMT_CENTER, 122);
}

// Each filter adds "description|patterns|", and one more '|' ends the list. Two filters give
// "A|*.a|B|*.b||". chooseFiles turns every '|' into a NUL, so the list ends in the double NUL the
// dialog expects.
std::string FileList::filterText()
{
    std::string text;
    for (const Filter& filter : filters) {
        text += filter.description;
        text += '|';
        text += filter.patterns;
        text += '|';
    }
    return text + '|';
}

std::vector<std::string> FileList::chooseFiles(HWND owner)
{
    std::string filter = filterText();
    for (char& c : filter)
        if (c == '|')
            c = '\0';
    // The buffer is zero-filled, so the parse below finds an empty string after the last name.
    std::vector<char> names(NameBufferSize, '\0');
    OPENFILENAMEA ofn {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = names.data();
    ofn.nMaxFile = NameBufferSize;
    ofn.lpstrTitle = "Import video files";
    ofn.Flags = OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER;
    if (!GetOpenFileNameA(&ofn))
        return {};

    // One name: the full path. Several: the folder, then each name.
    std::vector<std::string> parts;
    // The dialog returns strings separated by NULs, with an empty string at the end. Each step
    // skips one string and its NUL, and the bound keeps the walk inside the buffer.
    for (const char* p = names.data(); *p && p < names.data() + NameBufferSize; p += parts.back().size() + 1)
        parts.emplace_back(p);
    // A single part is the full path of a file chosen alone, and it is returned unchanged.
    if (parts.size() <= 1)
        return parts;
    // With several parts the first is the folder. A missing '/' is added, so "d" and "a.avi" give
    // "d/a.avi".
    std::string folder = parts.front();
    if (folder.back() != '/')
        folder += '/';
    std::vector<std::string> paths;
    for (std::size_t i = 1; i < parts.size(); ++i)
        paths.push_back(!parts[i].empty() && parts[i][0] == '/' ? parts[i] : folder + parts[i]);
    return paths;
}

// Only whole seconds count, and hours are not wrapped. For example, 3725.9 gives 3725, which shows
// as "01:02:05", and 100 hours shows as "100:00:00".
std::string FileList::durationText(double seconds)
{
    const int s = static_cast<int>(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", s / 60 / 60, s / 60 % 60, s % 60);
    return text;
}

std::string FileList::numberText(int row)
{
    char text[32];
    // The leading spaces pad the number in the left-aligned column. Row 0 shows 1.
    std::snprintf(text, sizeof text, "          %d", row + 1);
    return text;
}

bool FileList::appendPending(const char* path)
{
    // A negative slot means the table is full. The duration joins the list total, and the row is
    // inserted at the slot's index. acceptPending is called only after the row is fully filled.
    const int slot = files_.pendingSlot();
    if (slot < 0)
        return false;
    const double duration = files_.durations[slot];
    progress_.listDuration += duration;
    const int row = list_.InsertItem(slot, numberText(slot).c_str());
    list_.SetItemText(row, PathColumn, path);
    list_.SetItemText(row, DurationColumn, durationText(duration).c_str());
    files_.acceptPending();
    return true;
}

int FileList::selectedRow() const
{
    return list_.GetNextItem(-1, LVNI_SELECTED);
}

std::vector<std::string> FileList::paths() const
{
    std::vector<std::string> result;
    for (int row = 0; row < list_.GetItemCount(); ++row)
        result.emplace_back(static_cast<LPCSTR>(list_.GetItemText(row, PathColumn)));
    return result;
}

void FileList::removeSelected()
{
    const int sel = selectedRow();
    // This guard ensures the duration read and removeSlot below get a slot that exists.
    if (files_.count == 0 || sel < 0 || sel >= files_.count)
        return;
    list_.DeleteItem(sel);
    // The duration must be read before removeSlot, because removeSlot shifts the later slots down
    // into sel.
    progress_.listDuration -= files_.durations[sel];
    files_.removeSlot(sel);
    // Every row after sel moved up by one, so those rows get new numbers.
    renumberFrom(sel);
    // The row that took the removed one's place becomes selected and focused, so pressing Remove
    // again goes on down the list. Nothing is selected when the last row was removed.
    if (sel < list_.GetItemCount()) {
        list_.SetItemState(sel, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        list_.SetFocus();
    }
}

void FileList::renumberFrom(int row)
{
    // The loop uses the table's count as the row count, so it must run after the table has
    // changed.
    for (int i = row; i < files_.count; ++i)
        list_.SetItemText(i, 0, numberText(i).c_str());
}

void FileList::moveSelected(int step)
{
    if (files_.count < 2)
        return;
    const int sel = selectedRow();
    if (sel < 0) {
        MessageBoxA(GetParent(list_.GetSafeHwnd()), "No item was selected!", "Warning", MB_OK);
        return;
    }
    // step is -1 or +1. A target outside the list only refocuses the list and moves nothing.
    const int target = sel + step;
    if (target < 0 || target >= files_.count) {
        list_.SetFocus();
        return;
    }
    // Only the path and duration texts swap; the number column stays where it is, so no
    // renumbering is needed. A text longer than 1023 chars is cut when it is read.
    for (int column : {PathColumn, DurationColumn}) {
        char mine[1024];
        char theirs[1024];
        list_.GetItemText(sel, column, mine, sizeof mine);
        list_.GetItemText(target, column, theirs, sizeof theirs);
        list_.SetItemText(sel, column, theirs);
        list_.SetItemText(target, column, mine);
    }
    // Selection and focus follow the moved file, so pressing Move again goes on from the target
    // row.
    list_.SetItemState(target, LVIS_SELECTED, LVIS_SELECTED);
    list_.EnsureVisible(target, FALSE);
    list_.SetItemState(sel, 0, LVIS_SELECTED);
    list_.SetItemState(target, LVIS_FOCUSED, LVIS_FOCUSED);
    list_.SetFocus();
    // The table slots swap last, so the durations follow the rows they belong to.
    files_.swapSlots(sel, target);
}

void FileList::showContextMenu(HWND owner, POINT at)
{
    HMENU menu = LoadMenuA(nullptr, MAKEINTRESOURCEA(ContextMenuId));
    if (!menu)
        return;
    if (HMENU popup = GetSubMenu(menu, 0))
        SkinLibraryCalls::trackPopupMenu(popup, TPM_RIGHTBUTTON, at.x, at.y, owner);
    // The popup is part of the loaded menu, so this single call frees both once tracking returns.
    DestroyMenu(menu);
}
