/*
 * Runs the converter's main window. It binds the controls and stores the format, TV-mode and
 * aspect choices in the settings. It fills the file list by running the encoder in probe mode on
 * each chosen or dropped file, and it starts batch conversions. Settings load in the constructor
 * and save in the destructor, while the window position is written on destroy and restored on
 * init. A modeless progress dialog made in OnInitDialog is published through progressWindow and
 * receives the engine's status calls. While probing_ is set, adds, removes, moves and conversions
 * are refused, and batch_ points at a batch only while onConvert runs it.
 */
#include "ui/main/MainDialog.h"

#include "engine/BatchConversion.h"
#include "common/EncoderProtocol.h"
#include "engine/EncoderRun.h"
#include "engine/OutputFormat.h"
#include "engine/OutputPath.h"
#include "engine/ProgramDirectory.h"
#include "framework/AfxMessageBox.h"
#include "framework/CMenu.h"
#include "framework/CPaintDC.h"
#include "framework/CString.h"
#include "framework/CWinApp.h"
#include "platform/dialogs/FileDialogs.h"
#include "platform/dialogs/Menus.h"
#include "platform/shell/Shell.h"
#include "ui/main/UiHooks.h"
#include "ui/settings/AspectLabels.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

// Said once, on the terminal and on the desktop: the changes of this run are
// gone. When the program is being ended the box closes at once.
void reportUnsavedSettings(const std::string& failure)
{
    const std::string text = "The settings could not be saved (" + failure +
                             "). Changes made in this session are lost.";
    // The same text goes to stderr and to a message box with no owner window.
    std::fprintf(stderr, "lumo-converter: %s\n", text.c_str());
    MessageBoxA(nullptr, text.c_str(), "Lumo Video Converter", MB_OK | MB_ICONWARNING);
}

constexpr UINT IconId = 128;
constexpr UINT IconEraseBackground = 0x0027;

// This is the progress window the rest of the program reaches through progressWindow. It is set
// only after the modeless dialog was made and is cleared before that dialog is freed, so callers
// get null instead of a destroyed window.
ProgressDialog* currentProgressWindow = nullptr;

} // namespace

MainDialog::MainDialog(CWnd* parent)
    : CDialog(Template, parent)
{
    // The list view and the progress bar are common controls, whose
    // classes exist only once asked for.
    InitCommonControls();
    // Without an application object the icon stays null, and SetIcon and DrawIcon then receive
    // null.
    icon_ = AfxGetApp() ? AfxGetApp()->LoadIcon(IconId) : nullptr;
    // programDir_ must be filled before load, because load reads the settings from it; load also
    // fills outputFolder_.
    programDirectory(programDir_, sizeof programDir_);
    settings_.load(programDir_, outputFolder_);
}

MainDialog::~MainDialog()
{
    // The global pointer is cleared before the progress dialog it names is destroyed.
    if (progressDialog_) {
        if (currentProgressWindow == progressDialog_.get())
            currentProgressWindow = nullptr;
        progressDialog_.reset();
    }
    std::string failure;
    // The settings are saved whatever way the window ended. A failure is reported once, with the
    // reason save gave.
    if (!settings_.save(programDir_, outputFolder_, &failure))
        reportUnsavedSettings(failure);
    if (GetSafeHwnd())
        DestroyWindow();
}

ProgressDialog* MainDialog::progressWindow()
{
    return currentProgressWindow;
}

const MessageMap* MainDialog::messageMap()
{
    // Buttons and menu commands for the same action share one handler.
    static constexpr MessageMapEntry entries[] = {
        On::SysCommand<&MainDialog::onSysCommand>(),
        On::Paint<&MainDialog::onPaint>(),
        On::Destroy<&MainDialog::onDestroy>(),
        On::Message<&MainDialog::onMove>(WM_MOVE),
        On::Message<&MainDialog::onQueryDragIcon>(WM_QUERYDRAGICON),
        On::Command<&MainDialog::onAdd>(ids::main::Add),
        On::Command<&MainDialog::onAdd>(ids::main::AddSmall),
        On::Command<&MainDialog::onAdd>(ids::command::AddFiles),
        On::Command<&MainDialog::onRemove>(ids::main::RemoveSmall),
        On::Command<&MainDialog::onRemove>(ids::command::RemoveFile),
        On::Command<&MainDialog::onMoveUp>(ids::main::MoveUpSmall),
        On::Command<&MainDialog::onMoveUp>(ids::command::MoveUp),
        On::Command<&MainDialog::onMoveDown>(ids::main::MoveDownSmall),
        On::Command<&MainDialog::onMoveDown>(ids::command::MoveDown),
        On::Notify<&MainDialog::onListRightClick>(NM_RCLICK, ids::main::FileList),
        On::Command<&MainDialog::onConvert>(ids::main::Convert),
        On::Command<&MainDialog::onConvert>(ids::main::ConvertSmall),
        On::Command<&MainDialog::onSettings>(ids::main::Settings),
        On::Command<&MainDialog::onSettings>(ids::main::SettingsSmall),
        On::Command<&MainDialog::onHelpMenu>(ids::main::Help),
        On::Command<&MainDialog::onChangeFolder>(ids::main::ChangeFolder),
        On::Command<&MainDialog::onHelpContent>(ids::command::HelpContent),
        On::Command<&MainDialog::onAbout>(ids::command::About),
        On::Command<&MainDialog::onHomePage>(ids::command::HomePage),
        On::Command<&MainDialog::onTip>(ids::command::TipOfTheDay),
        On::Control<&MainDialog::onFormatChange>(CBN_SELCHANGE, ids::main::FormatList),
        On::Control<&MainDialog::onTvModeChange>(CBN_SELCHANGE, ids::main::TvModeList),
        On::Control<&MainDialog::onAspectChange>(CBN_SELCHANGE, ids::main::AspectList),
        On::Message<&MainDialog::onEncoderMessage>(EncoderMessage),
        On::Message<&MainDialog::onDropFiles>(WM_DROPFILES),
    };
    // Messages with no entry here go on to CDialog's map.
    static constexpr MessageMap map {&CDialog::messageMap, entries};
    return &map;
}

void MainDialog::DoDataExchange(CDataExchange* dx)
{
    // DDX_Control binds each dialog control to the member object the handlers below use.
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, ids::main::AspectList, aspectCombo_);
    DDX_Control(dx, ids::main::TvModeList, tvModeCombo_);
    DDX_Control(dx, ids::main::FormatList, formatCombo_);
    DDX_Control(dx, ids::main::FolderEdit, folderEdit_);
    DDX_Control(dx, ids::main::ChangeFolder, changeButton_);
    DDX_Control(dx, ids::main::MoveUpSmall, moveUpButton_);
    DDX_Control(dx, ids::main::RemoveSmall, removeButton_);
    DDX_Control(dx, ids::main::MoveDownSmall, moveDownButton_);
    DDX_Control(dx, ids::main::AddSmall, addSmallButton_);
    DDX_Control(dx, ids::main::Help, helpButton_);
    DDX_Control(dx, ids::main::Add, addButton_);
    DDX_Control(dx, ids::main::Convert, convertButton_);
    DDX_Control(dx, ids::main::Settings, settingsButton_);
    DDX_Control(dx, ids::main::FileList, listCtrl_);
}

BOOL MainDialog::OnInitDialog()
{
    CDialog::OnInitDialog();

    CString about;
    about.LoadString(101);
    // When string 101 is empty, no item is added to the system menu. AboutCommand is routed to
    // onAbout by onSysCommand.
    if (CMenu* systemMenu = GetSystemMenu(FALSE); systemMenu && !about.IsEmpty()) {
        systemMenu->AppendMenu(MF_SEPARATOR);
        systemMenu->AppendMenu(MF_STRING, AboutCommand, about);
    }
    // TRUE sets the big icon and FALSE the small one.
    SetIcon(icon_, TRUE);
    SetIcon(icon_, FALSE);

    fileList_.setUp();
    configureToolButtons();
    DragAcceptFiles(m_hWnd, TRUE);
    restorePlacement();
    folderEdit_.SetWindowText(outputFolder_);
    // The list starts empty, so the total duration starts at zero.
    progress_.listDuration = 0;

    // If the modeless window cannot be made, the pointer is dropped. Each progress call below
    // tests progressDialog_, so they then do nothing.
    progressDialog_ = std::make_unique<ProgressDialog>(progress_);
    if (progressDialog_->createModeless(this)) {
        progressDialog_->CenterWindow();
        progressDialog_->ShowWindow(SW_HIDE);
        currentProgressWindow = progressDialog_.get();
    } else {
        progressDialog_.reset();
    }

    // This runs last, after the controls are bound and set up.
    selectFormat();
    return TRUE;
}

void MainDialog::configureToolButtons()
{
    const struct {
        HoverButton& button;
        int icon;
        int size;
        const char* hint;
    } tools[] = {
        {convertButton_, 162, 48, "Start converting"},
        {settingsButton_, 165, 48, "Settings..."},
        {addButton_, 160, 48, "Add video files to the list"},
        {helpButton_, 150, 0, "About,help,home page,tip of the day."},
        {addSmallButton_, 145, 0, "Add video files to the list"},
        {removeButton_, 146, 0, "Remove the selected video file"},
        {moveUpButton_, 147, 0, "Move the selected video file up"},
        {moveDownButton_, 148, 0, "Move the selected video file down"},
    };
    // Each button gets its icon and size, its hint text, its own background and an icon placement
    // in one pass.
    for (const auto& tool : tools) {
        tool.button.AssignIcon(tool.icon, tool.size, tool.size);
        tool.button.SetHintText(tool.hint, TRUE);
        tool.button.UseParentBackground(FALSE);
        tool.button.SetIconPlacement(1, TRUE);
    }
}

void MainDialog::selectFormat()
{
    // The stored format index selects the combo entry directly, so the order of the settings
    // values and of the combo entries must match.
    formatCombo_.SetCurSel(settings_.outputFormat);
    refreshTvMode();
    refreshAspect();
}

void MainDialog::refreshTvMode()
{
    tvModeCombo_.SetCurSel(settings_.tvMode);
    // TV mode can be changed only for formats in the disc group.
    tvModeCombo_.EnableWindow(isDiscGroup(settings_.outputFormat));
}

void MainDialog::refreshAspect()
{
    // The combo is refilled on each call, because the MPEG group and the other formats use
    // different lists with separately stored choices. A format in neither group shows the disc
    // list, disabled.
    aspectCombo_.ResetContent();
    if (isMpegGroup(settings_.outputFormat)) {
        for (const char* text : MpegAspects)
            aspectCombo_.AddString(text);
        aspectCombo_.SetCurSel(settings_.mpegAspect);
        aspectCombo_.EnableWindow(TRUE);
        return;
    }
    for (const char* text : DiscAspects)
        aspectCombo_.AddString(text);
    aspectCombo_.SetCurSel(settings_.dvdAspect);
    aspectCombo_.EnableWindow(isDiscGroup(settings_.outputFormat));
}

void MainDialog::onFormatChange()
{
    settings_.outputFormat = formatCombo_.GetCurSel();
    refreshTvMode();
    refreshAspect();
}

void MainDialog::onTvModeChange()
{
    settings_.tvMode = tvModeCombo_.GetCurSel();
}

void MainDialog::onAspectChange()
{
    // The choice goes to whichever stored field's list refreshAspect is showing, decided by the
    // same group test.
    if (isMpegGroup(settings_.outputFormat))
        settings_.mpegAspect = aspectCombo_.GetCurSel();
    else
        settings_.dvdAspect = aspectCombo_.GetCurSel();
}

// ------------------------------------------------------------- file list

void MainDialog::restorePlacement()
{
    CWinApp* app = AfxGetApp();
    // Only a position that onDestroy marked with Saved = 1 is used.
    if (!app || app->GetProfileInt(PlacementSection, "Saved", 0) != 1)
        return;
    const int left = static_cast<int>(app->GetProfileInt(PlacementSection, "Left", 0));
    const int top = static_cast<int>(app->GetProfileInt(PlacementSection, "Top", 0));
    // A monitor unplugged since would leave the window out of reach.
    if (!MonitorFromPoint(POINT {left + 40, top + 10}, MONITOR_DEFAULTTONULL))
        return;
    // Only the position changes; the size and the z-order stay as they are.
    SetWindowPos(nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT MainDialog::onMove(WPARAM, LPARAM)
{
    // Kept as it changes: a window being destroyed no longer tells.
    if (!IsIconic()) {
        // The rectangle is taken only when the window is not minimized, so onDestroy saves the
        // last position on screen.
        GetWindowRect(&placement_);
        placed_ = true;
    }
    return 0;
}

void MainDialog::onDestroy()
{
    CWinApp* app = AfxGetApp();
    // A window that never received a move has nothing to save.
    if (!app || !placed_)
        return;
    app->WriteProfileInt(PlacementSection, "Left", placement_.left);
    app->WriteProfileInt(PlacementSection, "Top", placement_.top);
    app->WriteProfileInt(PlacementSection, "Saved", 1);
}

void MainDialog::onAdd()
{
    // Every probe writes to the one pending slot: a second Add while one
    // runs would mix the facts of two files.
    if (!probing_)
        addFiles(FileList::chooseFiles(GetSafeHwnd()));
}

LRESULT MainDialog::onDropFiles(WPARAM wParam, LPARAM)
{
    const auto drop = reinterpret_cast<HDROP>(wParam);
    std::vector<std::string> dropped;
    // Index 0xFFFFFFFF asks for the number of dropped files.
    const UINT count = DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // The first query returns the name's length without its NUL, so the string is sized to
        // that and +1 is passed for the terminator.
        std::string path(DragQueryFileA(drop, i, nullptr, 0), '\0');
        DragQueryFileA(drop, i, path.data(), static_cast<UINT>(path.size() + 1));
        dropped.push_back(std::move(path));
    }
    // The drop handle is released only after every name has been copied out.
    DragFinish(drop);
    // Dropped files take Add's path; what Add could never have chosen is refused by name.
    std::vector<std::string> files;
    for (const std::string& path : dropped) {
        struct stat info {};
        const char* refusal = nullptr;
        // A name not starting with '/' is refused as not local, and an existing folder is refused
        // too. A path stat cannot read passes through, and its probe reports it.
        if (path.empty() || path[0] != '/')
            refusal = DropNotLocalText;
        else if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            refusal = DropFolderText;
        if (!refusal) {
            files.push_back(path);
            continue;
        }
        // The format's length plus the path's length is enough room for the text, and the string
        // is then cut to the length snprintf printed.
        std::string text(std::strlen(refusal) + path.size(), '\0');
        text.resize(static_cast<std::size_t>(std::snprintf(text.data(), text.size() + 1, refusal, path.c_str())));
        AfxMessageBox(text.c_str(), MB_OK);
    }
    // While a probe runs, accepted drops are discarded, but any refusal boxes have already been
    // shown.
    if (!probing_)
        addFiles(files);
    return 0;
}

void MainDialog::addFiles(const std::vector<std::string>& chosen)
{
    if (probing_ || chosen.empty())
        return;

    // Files are probed one at a time. A non-zero result from runEncoder ends the loop, and no
    // later file is tried. Every box is shown only after probing_ is cleared.
    probing_ = true;
    // Each failed file with the encoder's reason, when it gave one.
    std::vector<std::pair<std::string, std::string>> failed;
    std::size_t refused = 0;
    bool encoderMissing = false;
    for (const std::string& chosenPath : chosen) {
        // Files beyond the table's capacity are only counted, and ListFullText is shown once
        // however many there are.
        if (files_.isFull()) {
            ++refused;
            continue;
        }
        char path[ConversionSettings::TextSize];
        // A path longer than TextSize - 1 chars is cut here before it is probed and listed.
        std::snprintf(path, sizeof path, "%s", chosenPath.c_str());
        char output[OutputPathSize];
        outputPathFor(path, output, outputFolder_, settings_.outputFormat);
        // probeFailed is reset before each probe, so each file is judged by its own probe.
        progress_.probeFailed = false;
        EncoderJob job;
        job.inputPath = path;
        job.outputPath = output;
        job.mode = EncoderRunMode::Probe;
        std::string reason;
        if (runEncoder(settings_, geometry_, 0, job, GetSafeHwnd(), nullptr, &reason) != 0) {
            encoderMissing = true;
            break;
        }
        // A successful probe leaves the file's facts in the pending slot, and appendPending moves
        // them into a list row.
        if (progress_.probeFailed)
            failed.emplace_back(path, reason);
        else
            fileList_.appendPending(path);
    }
    probing_ = false;

    if (encoderMissing) {
        std::string text = "Cannot start the encoder ";
        text += programDir_;
        text += "lumoenc. No file was added.";
        AfxMessageBox(text.c_str(), MB_OK);
        return;
    }
    // One box is shown per failed file, with the encoder's reason on a second line when it gave
    // one.
    for (const auto& [path, reason] : failed) {
        char text[2 * ConversionSettings::TextSize];
        std::snprintf(text, sizeof text, LoadFailedText, path.c_str());
        std::string shown = text;
        if (!reason.empty())
            shown += "\n" + reason;
        AfxMessageBox(shown.c_str(), MB_OK);
    }
    if (refused > 0)
        AfxMessageBox(ListFullText, MB_OK);
}

void MainDialog::onRemove()
{
    if (!probing_)
        fileList_.removeSelected();
}

void MainDialog::onMoveUp()
{
    if (!probing_)
        fileList_.moveSelectedUp();
}

void MainDialog::onMoveDown()
{
    if (!probing_)
        fileList_.moveSelectedDown();
}

void MainDialog::onListRightClick(NMHDR*, LRESULT* result)
{
    POINT at {};
    GetCursorPos(&at);
    CWnd* top = GetTopLevelParent();
    // The menu opens at the cursor and is owned by the top-level parent, or by this window when
    // there is none.
    fileList_.showContextMenu(top ? top->GetSafeHwnd() : GetSafeHwnd(), at);
    *result = 0;
}

// ------------------------------------------------------------- commands

void MainDialog::onConvert()
{
    if (probing_)
        return;
    // The batch lives on this stack frame. batch_ points at it only while runConversion runs, for
    // showMessage and announceBatchEnd, and is cleared before the batch is destroyed.
    BatchConversion batch(settings_, geometry_, files_, progress_, outputFolder_, *this);
    batch_ = &batch;
    batch.runConversion();
    batch_ = nullptr;
}

void MainDialog::onSettings()
{
    // The combos are reselected only when the settings dialog reports a change.
    if (UiHooks::runSettingsDialog(settings_, this))
        selectFormat();
}

void MainDialog::onHelpMenu()
{
    POINT at {};
    GetCursorPos(&at);
    CMenu menu;
    if (!menu.LoadMenu(ids::HelpMenu))
        return;
    if (CMenu* popup = menu.GetSubMenu(0)) {
        CWnd* top = GetTopLevelParent();
        popup->TrackPopupMenu(TPM_RIGHTBUTTON, at.x, at.y, top ? top : this);
    }
    menu.DestroyMenu();
}

void MainDialog::onChangeFolder()
{
    // The shell allocator frees the item list that SHBrowseForFolderA returns, and it is released
    // on every path after it was obtained.
    LPMALLOC allocator = nullptr;
    if (SHGetMalloc(&allocator) != S_OK || !allocator)
        return;
    char name[MAX_PATH] = "";
    BROWSEINFOA info {};
    info.hwndOwner = GetSafeHwnd();
    info.pszDisplayName = name;
    info.lpszTitle = "Select a temporary folder";
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_RETURNFSANCESTORS;
    if (LPITEMIDLIST item = SHBrowseForFolderA(&info)) {
        char path[MAX_PATH] = "";
        if (SHGetPathFromIDListA(item, path)) {
            std::string folder = path;
            // A trailing '/' is ensured, so output names can be appended directly.
            if (folder.empty() || folder.back() != '/')
                folder += '/';
            // A folder too long for outputFolder_ is ignored, and both the edit box and
            // outputFolder_ stay as they were.
            if (folder.size() < sizeof outputFolder_) {
                folderEdit_.SetWindowText(folder.c_str());
                std::snprintf(outputFolder_, sizeof outputFolder_, "%s", folder.c_str());
            }
        }
        allocator->Free(item);
    }
    allocator->Release();
}

void MainDialog::onHelpContent()
{
    UiHooks::showHelpContent();
}

void MainDialog::onAbout()
{
    UiHooks::runAboutBox(settings_, this);
}

void MainDialog::onHomePage()
{
    UiHooks::openHomePage();
}

void MainDialog::onTip()
{
    UiHooks::runTipDialog();
}

void MainDialog::onSysCommand(UINT command, LPARAM)
{
    // The low four bits of a system command are used by the system, so they are masked off before
    // the comparison.
    if ((command & 0xFFF0) == AboutCommand)
        onAbout();
    else
        Default();
}

void MainDialog::onPaint()
{
    // Only a minimized window draws here; it draws its icon centred. With a 36-pixel client and a
    // 32-pixel icon, (36 - 32 + 1) / 2 = 2.
    if (!IsIconic()) {
        Default();
        return;
    }
    CPaintDC dc(this);
    // The dialog is first asked to erase the background behind the minimized icon.
    SendMessage(IconEraseBackground, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    RECT client {};
    GetClientRect(&client);
    const int iconWidth = GetSystemMetrics(SM_CXICON);
    const int iconHeight = GetSystemMetrics(SM_CYICON);
    const int x = (client.right - client.left - iconWidth + 1) / 2;
    const int y = (client.bottom - client.top - iconHeight + 1) / 2;
    dc.DrawIcon(x, y, icon_);
}

LRESULT MainDialog::onQueryDragIcon(WPARAM, LPARAM)
{
    // This is the icon shown while a minimized window is dragged.
    return reinterpret_cast<LRESULT>(icon_);
}

LRESULT MainDialog::onEncoderMessage(WPARAM wParam, LPARAM lParam)
{
    return encoderMessages_.onEncoderMessage(wParam, lParam);
}

// ------------------------------------------------- the engine's windows

int MainDialog::showMessage(const char* text, UINT type)
{
    // The closing report of a batch: a user who went elsewhere meanwhile
    // hears of it from the desktop.
    if (batch_ && (type == ProgressView::InformationBox || type == ProgressView::WarningBox))
        announceBatchEnd();
    // The box returns the button chosen, and that becomes the engine's answer.
    return AfxMessageBox(text, type);
}

void MainDialog::announceBatchEnd()
{
    // An active window of ours means the user is here.
    if (::GetActiveWindow())
        return;
    // Successes are the table count minus failedCount, so 10 files with 2 failed report 8 and 2.
    const int failed = batch_->failedCount();
    char text[96];
    std::snprintf(text, sizeof text, BatchEndedText, files_.count - failed, failed);
    lumo::shell::notify(BatchEndedSummary, text);
    // Besides the desktop notice, the taskbar entry flashes to draw the user back.
    FlashWindow(m_hWnd, TRUE);
}

void MainDialog::setStatusText(const char* text)
{
    // Each of these progress calls does nothing when the modeless progress window could not be
    // made.
    if (progressDialog_)
        progressDialog_->setStatusText(text);
}

void MainDialog::setBarPosition(int position)
{
    if (progressDialog_)
        progressDialog_->setBarPosition(position);
}

void MainDialog::setBarRange(int low, int high)
{
    if (progressDialog_)
        progressDialog_->setBarRange(low, high);
}

void MainDialog::showProgressWindow(bool show)
{
    if (progressDialog_)
        progressDialog_->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void MainDialog::readOutputFolder(char* buffer, std::size_t size)
{
    // The path is read from the edit box, not from outputFolder_.
    folderEdit_.GetWindowText(buffer, static_cast<int>(size));
}

void MainDialog::readRowPath(int row, char* buffer, std::size_t size)
{
    // Column 1 is the file-path column that FileList fills.
    listCtrl_.GetItemText(row, 1, buffer, static_cast<int>(size));
}

HWND MainDialog::reportWindow()
{
    return GetSafeHwnd();
}

void MainDialog::enableMainWindow(bool enable)
{
    // This enables or disables input to the whole main dialog, its controls included.
    EnableWindow(enable ? TRUE : FALSE);
}
