/*
 * Implements GetOpenFileNameA as a modal dialog built from a template of standard controls and
 * driven through OwnedDialog. run checks the OPENFILENAMEA, builds the template and runs the
 * dialog with an OpenFileDialog that refers to the caller's structure. onInitDialog parses the
 * filters and opens the start folder. navigate and refill keep folder_, entries_ and the list view
 * in step, with entries_ in list-item order. onOk reads the name field as a folder, a wildcard or
 * file names, and finish writes the answer into the caller's buffer; errors are kept per thread in
 * lastError, which CommDlgExtendedError returns.
 */
#include "platform/dialogs/OpenFileDialog.h"

#include "platform/kernel/Kernel.h"
#include "platform/dialogs/Dialog.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumo {

namespace {

// stat follows symbolic links, so a link to a folder counts as a folder.
bool isFolder(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Ensures a trailing slash so that names can be appended directly.
std::string withSlash(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// Gives the folder above, with a trailing slash: "/home/user/" becomes "/home/", and "/home/" or
// "/" becomes "/".
std::string parentOf(const std::string& folder)
{
    std::string f = folder;
    while (f.size() > 1 && f.back() == '/')
        f.pop_back();
    const auto slash = f.rfind('/');
    return slash == std::string::npos || slash == 0 ? "/" : f.substr(0, slash + 1);
}

std::string windowText(HWND window)
{
    const int length = GetWindowTextLengthA(window);
    // The buffer has room for the terminator. The resize drops everything from the first NUL, so
    // the length matches the text actually copied.
    std::string text(static_cast<std::size_t>(std::max(0, length)) + 1, '\0');
    GetWindowTextA(window, text.data(), length + 1);
    text.resize(std::strlen(text.c_str()));
    return text;
}

// Strips only spaces and tabs from both ends; all-blank input gives an empty string.
std::string trimmed(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

} // namespace

DWORD& OpenFileDialog::lastError()
{
    // The common dialogs' own last error, per thread as on the original.
    thread_local DWORD error = 0;
    return error;
}

OpenFileDialog::OpenFileDialog(OPENFILENAMEA& ofn) : ofn_(ofn), multi_((ofn.Flags & OFN_ALLOWMULTISELECT) != 0)
{
}

BOOL OpenFileDialog::run(OPENFILENAMEA& ofn)
{
    // Clearing first means a cancelled dialog reports 0. Failed checks or a failed dialog creation
    // report CDERR_* codes.
    lastError() = 0;
    if (ofn.lStructSize < sizeof(OPENFILENAMEA)) {
        lastError() = CDERR_STRUCTSIZE;
        return FALSE;
    }
    if (!ofn.lpstrFile || ofn.nMaxFile == 0 || (ofn.hwndOwner && !IsWindow(ofn.hwndOwner))) {
        lastError() = CDERR_INITIALIZATION;
        return FALSE;
    }
    RegisterStandardControls();
    // FIXME: hook procedures (OFN_ENABLEHOOK) and custom templates are not called or used.
    OpenFileDialog dialog(ofn);
    const DialogTemplate t = makeTemplate(ofn);
    const INT_PTR result =
        DialogBoxIndirectParamA(ofn.hInstance, &t, ofn.hwndOwner, procedure, reinterpret_cast<LPARAM>(&dialog));
    if (result < 0) {
        lastError() = CDERR_INITIALIZATION;
        return FALSE;
    }
    // IDCANCEL and IDABORT both give FALSE. IDABORT comes from onOk when finish could not fit the
    // answer, and then lastError already holds FNERR_BUFFERTOOSMALL.
    return result == IDOK ? TRUE : FALSE;
}

// Sizes and positions are in dialog units. The list view allows a single selection unless the
// caller allows several files.
DialogTemplate OpenFileDialog::makeTemplate(const OPENFILENAMEA& ofn)
{
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    t.title = ofn.lpstrTitle ? ofn.lpstrTitle : "Open";
    t.cx = 280;
    t.cy = 168;
    const DWORD list = LVS_REPORT | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | WS_BORDER | WS_TABSTOP |
                       ((ofn.Flags & OFN_ALLOWMULTISELECT) ? 0 : LVS_SINGLESEL);
    t.controls = {
        dialogItem(WC_STATICA, "File &name:", -1, 5, 132, 52, 8, SS_LEFT),
        dialogItem(WC_EDITA, "", LUMO_OFN_NAME, 60, 130, 160, 12, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | WS_GROUP),
        dialogItem(WC_STATICA, "Files of &type:", -1, 5, 150, 52, 8, SS_LEFT),
        dialogItem(WC_COMBOBOXA, "", LUMO_OFN_TYPES, 60, 148, 160, 100, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        dialogItem(WC_BUTTONA, "&Open", IDOK, 225, 129, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
        dialogItem(WC_BUTTONA, "Cancel", IDCANCEL, 225, 147, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
        dialogItem(WC_STATICA, "Look &in:", -1, 5, 7, 40, 8, SS_LEFT),
        dialogItem(WC_EDITA, "", LUMO_OFN_FOLDER, 48, 5, 227, 12, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | WS_GROUP),
        dialogItem(WC_LISTVIEWA, "", LUMO_OFN_LIST, 5, 22, 270, 102, list),
    };
    return t;
}

INT_PTR OpenFileDialog::onInitDialog()
{
    readFilters();
    HWND types = GetDlgItem(dialog_, LUMO_OFN_TYPES);
    for (const auto& f : filters_)
        SendMessageA(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.description.c_str()));
    // nFilterIndex is one-based. Zero, or a value past the last filter, selects the first filter.
    filterIndex_ = ofn_.nFilterIndex > 0 && ofn_.nFilterIndex <= filters_.size() ? ofn_.nFilterIndex - 1 : 0;
    SendMessageA(types, CB_SETCURSEL, filterIndex_, 0);

    LVCOLUMNA column {};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 420;
    column.pszText = const_cast<LPSTR>("Name");
    SendDlgItemMessageA(dialog_, LUMO_OFN_LIST, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    SendDlgItemMessageA(dialog_, LUMO_OFN_LIST, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT,
                        LVS_EX_FULLROWSELECT);

    std::string start;
    // Starts in the initial directory when it is a folder, otherwise in the working directory,
    // otherwise at the root.
    if (ofn_.lpstrInitialDir && isFolder(ofn_.lpstrInitialDir))
        start = ofn_.lpstrInitialDir;
    else if (char cwd[4096]; ::getcwd(cwd, sizeof cwd))
        start = cwd;
    else
        start = "/";
    // A name given in the buffer starts in the name field.
    if (ofn_.lpstrFile[0])
        SetDlgItemTextA(dialog_, LUMO_OFN_NAME, ofn_.lpstrFile);
    navigate(start);
    // Focus goes to the name field, and returning FALSE keeps the dialog manager from moving it.
    SendMessageA(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog_, LUMO_OFN_NAME)), TRUE);
    return FALSE;
}

// Parses lpstrFilter as pairs of NUL-terminated description and pattern strings, ended by an empty
// string: "Text\0*.txt;*.log\0\0" gives one filter with patterns "*.txt" and "*.log". Without
// filters, one "All files" filter is added, so matches and the type list always have an entry to
// use.
void OpenFileDialog::readFilters()
{
    filters_.clear();
    for (const char* p = ofn_.lpstrFilter; p && *p;) {
        Filter f;
        f.description = p;
        p += f.description.size() + 1;
        const std::string patterns = p;
        p += patterns.size() + 1;
        std::size_t start = 0;
        // The loop runs once past the last semicolon so the final piece is taken. end is clamped
        // to the size when no semicolon follows, and empty pieces between semicolons are skipped.
        while (start <= patterns.size()) {
            const auto end = std::min(patterns.find(';', start), patterns.size());
            if (end > start)
                f.patterns.push_back(trimmed(patterns.substr(start, end - start)));
            start = end + 1;
        }
        filters_.push_back(std::move(f));
    }
    if (filters_.empty())
        filters_.push_back(Filter {"All files", {"*"}});
}

bool OpenFileDialog::matches(const std::string& name) const
{
    // A pattern typed into the name field replaces the chosen filter until the file type changes.
    // Matching ignores case.
    if (!typedPattern_.empty())
        return ::fnmatch(typedPattern_.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
    for (const auto& pattern : filters_[filterIndex_].patterns) {
        // "*.*" means every file, also those without an extension.
        if (pattern == "*.*" || ::fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0)
            return true;
    }
    return false;
}

void OpenFileDialog::navigate(const std::string& folder)
{
    folder_ = withSlash(folder);
    SetDlgItemTextA(dialog_, LUMO_OFN_FOLDER, folder_.c_str());
    refill();
}

// Rebuilds entries_ and the list view together, so list item i is entries_[i], which
// onSelectionChanged and onActivateEntry rely on. Names beginning with '.' are hidden, folders are
// listed whatever the filter, and a folder that cannot be opened shows at most "..".
void OpenFileDialog::refill()
{
    entries_.clear();
    std::vector<Entry> folders, files;
    if (DIR* dir = ::opendir(folder_.c_str())) {
        while (const dirent* e = ::readdir(dir)) {
            const std::string name = e->d_name;
            if (name.empty() || name[0] == '.')
                continue;
            if (isFolder(folder_ + name))
                folders.push_back({name, true});
            else if (matches(name))
                files.push_back({name, false});
        }
        ::closedir(dir);
    }
    const auto byName = [](const Entry& a, const Entry& b) { return a.name < b.name; };
    // Sorts by byte value, so uppercase names come before lowercase ones.
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    // The root gets no ".." entry. Elsewhere ".." comes first, then the folders, then the files.
    if (folder_ != "/")
        entries_.push_back({"..", true});
    entries_.insert(entries_.end(), folders.begin(), folders.end());
    entries_.insert(entries_.end(), files.begin(), files.end());

    HWND list = GetDlgItem(dialog_, LUMO_OFN_LIST);
    SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const std::string shown = entries_[i].folder ? entries_[i].name + "/" : entries_[i].name;
        LVITEMA item {};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(i);
        item.pszText = const_cast<LPSTR>(shown.c_str());
        SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
}

int OpenFileDialog::selectedEntry() const
{
    return static_cast<int>(
        SendDlgItemMessageA(dialog_, LUMO_OFN_LIST, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

INT_PTR OpenFileDialog::onCommand(WPARAM wParam)
{
    switch (LOWORD(wParam)) {
    case IDOK: onOk(); return TRUE;
    case IDCANCEL: EndDialog(dialog_, IDCANCEL); return TRUE;
    // A new file type discards any typed pattern and relists the current folder.
    case LUMO_OFN_TYPES:
        if (HIWORD(wParam) == CBN_SELCHANGE) {
            const LRESULT chosen = SendDlgItemMessageA(dialog_, LUMO_OFN_TYPES, CB_GETCURSEL, 0, 0);
            if (chosen >= 0 && static_cast<std::size_t>(chosen) < filters_.size()) {
                filterIndex_ = static_cast<std::size_t>(chosen);
                typedPattern_.clear();
                refill();
            }
        }
        return TRUE;
    default: return FALSE;
    }
}

INT_PTR OpenFileDialog::onNotify(const NMHDR& header)
{
    if (header.idFrom != LUMO_OFN_LIST)
        return FALSE;
    if (header.code == LVN_ITEMCHANGED)
        onSelectionChanged();
    else if (header.code == NM_DBLCLK || header.code == NM_RETURN)
        onActivateEntry();
    return FALSE;
}

// Copies the selected files, but not folders, into the name field: one name as it is, several each
// in quotes, in the form typedNames reads back. When only folders are selected, the field is left
// as it was.
void OpenFileDialog::onSelectionChanged()
{
    std::vector<std::string> names;
    HWND list = GetDlgItem(dialog_, LUMO_OFN_LIST);
    for (int i = static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
         i >= 0; i = static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED)))
        if (static_cast<std::size_t>(i) < entries_.size() && !entries_[static_cast<std::size_t>(i)].folder)
            names.push_back(entries_[static_cast<std::size_t>(i)].name);
    if (names.empty())
        return;
    std::string text;
    if (names.size() == 1) {
        text = names[0];
    } else {
        for (const auto& n : names)
            text += (text.empty() ? "\"" : " \"") + n + "\"";
    }
    SetDlgItemTextA(dialog_, LUMO_OFN_NAME, text.c_str());
}

// Double-click or Enter on a folder opens it, with ".." going to the parent; on a file it acts as
// OK.
void OpenFileDialog::onActivateEntry()
{
    const int index = selectedEntry();
    if (index < 0 || static_cast<std::size_t>(index) >= entries_.size())
        return;
    const Entry& e = entries_[static_cast<std::size_t>(index)];
    if (e.folder)
        navigate(e.name == ".." ? parentOf(folder_) : folder_ + e.name);
    else
        onOk();
}

// Text that does not start with a quote is one name, spaces included. Otherwise each quoted piece
// is a name: "\"a\" \"b\"" gives a and b, empty quotes are skipped, and an unclosed last quote
// takes the rest of the text.
std::vector<std::string> OpenFileDialog::typedNames() const
{
    const std::string text = trimmed(windowText(GetDlgItem(dialog_, LUMO_OFN_NAME)));
    std::vector<std::string> names;
    if (text.empty() || text[0] != '"') {
        if (!text.empty())
            names.push_back(text);
        return names;
    }
    // Several names, each in double quotes.
    for (std::size_t i = 0; i < text.size();) {
        const auto open = text.find('"', i);
        if (open == std::string::npos)
            break;
        const auto close = text.find('"', open + 1);
        if (close == std::string::npos) {
            names.push_back(text.substr(open + 1));
            break;
        }
        if (close > open + 1)
            names.push_back(text.substr(open + 1, close - open - 1));
        i = close + 1;
    }
    return names;
}

std::string OpenFileDialog::resolve(const std::string& name) const
{
    // Absolute paths are kept. Anything else, "../x" included, is taken relative to the current
    // folder.
    return !name.empty() && name[0] == '/' ? name : folder_ + name;
}

// Decides what Enter or Open means, in this order: go to the folder typed in the folder field, act
// on the list when the name field is empty, enter a single typed folder, apply a single wildcard
// as a filter, and finally accept the file names.
void OpenFileDialog::onOk()
{
    // Enter in the folder field goes to that folder.
    if (GetFocus() == GetDlgItem(dialog_, LUMO_OFN_FOLDER)) {
        const std::string typed = trimmed(windowText(GetDlgItem(dialog_, LUMO_OFN_FOLDER)));
        if (isFolder(resolve(typed)))
            navigate(resolve(typed));
        else
            MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    const auto names = typedNames();
    // With the name field empty, Enter in the list opens the selected entry; anywhere else nothing
    // happens.
    if (names.empty()) {
        if (GetFocus() == GetDlgItem(dialog_, LUMO_OFN_LIST))
            onActivateEntry();
        return;
    }
    if (names.size() == 1) {
        const std::string path = resolve(names[0]);
        if (isFolder(path)) {
            navigate(path);
            // Clearing the name stops a second Enter from trying it again relative to the new
            // folder.
            SetDlgItemTextA(dialog_, LUMO_OFN_NAME, "");
            return;
        }
        if (names[0].find_first_of("*?") != std::string::npos) {
            typedPattern_ = names[0];
            refill();
            return;
        }
    }
    // Several names where the caller allows only one give a beep instead of closing the dialog.
    if (names.size() > 1 && !multi_) {
        MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    // With OFN_FILEMUSTEXIST, the first missing name is reported in a message box and the dialog
    // stays open.
    if (ofn_.Flags & OFN_FILEMUSTEXIST)
        for (const auto& n : names)
            if (!exists(resolve(n))) {
                const std::string text = n + "\nFile not found.\nPlease verify the correct file name was given.";
                MessageBoxA(dialog_, text.c_str(), ofn_.lpstrTitle ? ofn_.lpstrTitle : "Open",
                            MB_OK | MB_ICONEXCLAMATION);
                return;
            }
    // An answer that does not fit ends the dialog with IDABORT, which run turns into FALSE.
    EndDialog(dialog_, finish(names) ? IDOK : IDABORT);
}

// Writes the choice into the caller's buffer; false when it does not fit.
bool OpenFileDialog::finish(const std::vector<std::string>& names)
{
    std::string out;
    std::size_t offset = 0;
    // One name gives the full path and a NUL. offset is where the file name starts, found by
    // searching back from before the terminator: "/tmp/a.txt\0" gives offset 5.
    if (names.size() == 1) {
        out = resolve(names[0]);
        out += '\0';
        offset = out.rfind('/', out.size() - 2) + 1;
    } else {
        // Several names give the folder without its trailing slash (the root stays "/"), then the
        // names, separated by NUL with OFN_EXPLORER or by spaces otherwise, ending in two NULs.
        // For "/tmp" with a and b this is "/tmp\0a\0b\0\0" with offset 5.
        std::string folder = folder_;
        if (folder.size() > 1)
            folder.pop_back();
        const char separator = (ofn_.Flags & OFN_EXPLORER) ? '\0' : ' ';
        out = folder;
        out += separator;
        offset = out.size();
        for (const auto& n : names) {
            out += n;
            out += separator;
        }
        if (separator == ' ')
            out.back() = '\0';
        out += '\0';
    }
    // nMaxFile counts characters, and out.size() includes the terminators.
    if (out.size() > ofn_.nMaxFile) {
        lastError() = FNERR_BUFFERTOOSMALL;
        // The size needed goes in the first two bytes, as on the original.
        if (ofn_.nMaxFile >= 2) {
            const auto needed = static_cast<WORD>(std::min<std::size_t>(out.size(), 0xFFFF));
            std::memcpy(ofn_.lpstrFile, &needed, sizeof needed);
        }
        return false;
    }
    std::memcpy(ofn_.lpstrFile, out.data(), out.size());
    ofn_.nFileOffset = static_cast<WORD>(offset);
    ofn_.nFileExtension = 0;
    if (names.size() == 1) {
        const std::string name = out.substr(offset, out.size() - 1 - offset);
        const auto dot = name.rfind('.');
        // nFileExtension points just past the last dot of the file name, or at its terminator when
        // there is no dot: "a.txt" at offset 5 gives 7.
        ofn_.nFileExtension = static_cast<WORD>(offset + (dot == std::string::npos ? name.size() : dot + 1));
        // The bare name goes into lpstrFileTitle only when it fits with its terminator; otherwise
        // that buffer is left untouched.
        if (ofn_.lpstrFileTitle && ofn_.nMaxFileTitle > name.size()) {
            std::memcpy(ofn_.lpstrFileTitle, name.c_str(), name.size() + 1);
        }
    }
    // The filter in use goes back to the caller as a one-based index.
    ofn_.nFilterIndex = static_cast<DWORD>(filterIndex_ + 1);
    return true;
}

} // namespace lumo

BOOL GetOpenFileNameA(LPOPENFILENAMEA ofn)
{
    // A null structure fails with CDERR_INITIALIZATION before any dialog state is touched.
    if (!ofn) {
        lumo::OpenFileDialog::lastError() = CDERR_INITIALIZATION;
        return FALSE;
    }
    return lumo::OpenFileDialog::run(*ofn);
}

DWORD CommDlgExtendedError()
{
    // Returns the calling thread's error from its last GetOpenFileNameA, which is 0 after success
    // or cancel.
    return lumo::OpenFileDialog::lastError();
}
