// The modal "Output Settings" dialog. It edits a private copy of the
// settings: a format change rebuilds the other lists and shows that
// format's own stored choices, and only "Ok" copies the whole set back.
#pragma once

#include "common/ResourceIds.h"
#include "framework/CButton.h"
#include "framework/CComboBox.h"
#include "framework/CDialog.h"
#include "framework/CSliderCtrl.h"
#include "framework/CStatic.h"

#include "engine/ConversionSettings.h"

#include <cstdint>
#include <span>

class SettingsDialog : public CDialog {
public:
    static constexpr UINT Template = ids::OutputSettingsTemplate;

    // The settings to edit (written only by "Ok") and the dialog's parent.
    explicit SettingsDialog(ConversionSettings& settings, CWnd* parent = nullptr);
    ~SettingsDialog() override;

    static const MessageMap* messageMap();
    const MessageMap* GetMessageMap() const override { return messageMap(); }

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    // What one list offers for the current format: its items, the copy
    // field that holds its choice (null: the single item is selected and
    // there is nothing to remember) and whether the user may change it.
    struct ListContent {
        std::span<const char* const> items;
        std::int32_t* field;
        bool enabled;
    };

    ListContent qualityContent();
    ListContent videoCodecContent();
    ListContent audioCodecContent();
    ListContent tvModeContent();
    ListContent resolutionContent();
    ListContent frameRateContent();
    ListContent aspectContent();

    static void fill(CComboBox& combo, const ListContent& content);
    // Stores the list's selection into its field while the list is one the
    // user may change.
    static void remember(const CComboBox& combo, const ListContent& content);
    void fillFormatLists();
    void showVolume();

    void onFormatChanged();
    void onQualityChanged();
    void onVideoCodecChanged();
    void onAudioCodecChanged();
    void onTvModeChanged();
    void onResolutionChanged();
    void onFrameRateChanged();
    void onAspectChanged();
    void onVolumeScroll(UINT code, UINT position, CWnd* control);

    ConversionSettings& settings_;
    ConversionSettings copy_;

    CComboBox format_;
    CComboBox quality_;
    CComboBox videoCodec_;
    CComboBox audioCodec_;
    CComboBox resolution_;
    CComboBox frameRate_;
    CComboBox tvMode_;
    CComboBox aspect_;
    CSliderCtrl volume_;
    CStatic volumeText_;
    CButton letterbox_;
};
