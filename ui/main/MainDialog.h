// The program's main window: the file list, the output folder, the format,
// TV mode and aspect choices, and the commands that add, convert and set.
// Loads the settings when made and saves them when destroyed; owns the
// progress window; takes the encoder's reports.
#pragma once

#include "common/ResourceIds.h"
#include "engine/BatchView.h"
#include "engine/ConversionSettings.h"
#include "engine/EncoderMessageHandler.h"
#include "engine/FileTable.h"
#include "engine/OutputGeometry.h"
#include "engine/ProgressState.h"
#include "framework/CComboBox.h"
#include "framework/CDialog.h"
#include "framework/CEdit.h"
#include "framework/CListCtrl.h"
#include "ui/controls/HoverButton.h"
#include "ui/main/FileList.h"
#include "ui/main/ProgressDialog.h"

#include <memory>

class BatchConversion;

class MainDialog : public CDialog, private BatchView {
public:
    static constexpr UINT Template = ids::MainWindowTemplate;
    static constexpr UINT AboutCommand = 16;

    explicit MainDialog(CWnd* parent = nullptr);
    ~MainDialog() override;

    static const MessageMap* messageMap();
    const MessageMap* GetMessageMap() const override { return messageMap(); }

    BOOL OnInitDialog() override;

    // The process's one progress window, while a main dialog has it.
    static ProgressDialog* progressWindow();

    const ConversionSettings& settings() const { return settings_; }
    const FileTable& files() const { return files_; }
    const ProgressState& progress() const { return progress_; }
    const char* outputFolder() const { return outputFolder_; }
    // True while a probe runs: the list and the batch are not to be touched.
    bool probing() const { return probing_; }

    // Commands, one per button or menu entry.
    void onAdd();
    LRESULT onDropFiles(WPARAM wParam, LPARAM lParam);
    void onRemove();
    void onMoveUp();
    void onMoveDown();
    void onConvert();
    void onSettings();
    void onHelpMenu();
    void onChangeFolder();
    void onHelpContent();
    void onAbout();
    void onHomePage();
    void onTip();
    void onFormatChange();
    void onTvModeChange();
    void onAspectChange();
    void onListRightClick(NMHDR* header, LRESULT* result);
    LRESULT onEncoderMessage(WPARAM wParam, LPARAM lParam);
    void onSysCommand(UINT command, LPARAM lParam);
    void onPaint();
    void onDestroy();
    LRESULT onMove(WPARAM wParam, LPARAM lParam);
    LRESULT onQueryDragIcon(WPARAM wParam, LPARAM lParam);

    // The file count the Add command refuses beyond.
    static constexpr const char* ListFullText =
        "The list holds at most 99 files. Remove some before adding more.";
    static constexpr const char* LoadFailedText = "Load file %s failed.";
    // Where the window was when the program last ended, in the application profile.
    static constexpr const char* PlacementSection = "Main window";
    // The desktop notification at the end of a batch.
    static constexpr const char* BatchEndedSummary = "Conversion finished";
    static constexpr const char* BatchEndedText = "%d files converted, %d failed.";
    // Dropped items that are no video file to add.
    static constexpr const char* DropFolderText = "%s is a folder. Drop the video files themselves.";
    static constexpr const char* DropNotLocalText = "%s is not a file on this computer and cannot be added.";

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    void refreshTvMode();
    void refreshAspect();
    void selectFormat();
    void configureToolButtons();
    void restorePlacement();
    void announceBatchEnd();
    BatchConversion* batch_ = nullptr; // the batch running now
    RECT placement_ {};
    bool placed_ = false;
    // Probes and lists files chosen with Add or dropped on the window.
    void addFiles(const std::vector<std::string>& chosen);

    // BatchView and ProgressView: the windows the engine drives.
    int showMessage(const char* text, UINT type) override;
    void setStatusText(const char* text) override;
    void setBarPosition(int position) override;
    void readOutputFolder(char* buffer, std::size_t size) override;
    void readRowPath(int row, char* buffer, std::size_t size) override;
    HWND reportWindow() override;
    void enableMainWindow(bool enable) override;
    void setBarRange(int low, int high) override;
    void showProgressWindow(bool show) override;

    OutputGeometry geometry_;
    char outputFolder_[ConversionSettings::TextSize] = "";
    CComboBox aspectCombo_;
    CComboBox tvModeCombo_;
    CComboBox formatCombo_;
    CEdit folderEdit_;
    HoverButton changeButton_;
    HoverButton moveUpButton_;
    HoverButton removeButton_;
    HoverButton moveDownButton_;
    HoverButton addSmallButton_;
    HoverButton helpButton_;
    HoverButton addButton_;
    HoverButton convertButton_;
    HoverButton settingsButton_;
    CListCtrl listCtrl_;
    HICON icon_ = nullptr;

    char programDir_[ConversionSettings::TextSize] = "";
    ConversionSettings settings_;
    FileTable files_;
    ProgressState progress_;
    FileList fileList_ {listCtrl_, files_, progress_};
    EncoderMessageHandler encoderMessages_ {files_, progress_, *this};
    std::unique_ptr<ProgressDialog> progressDialog_;
    bool probing_ = false;
};
