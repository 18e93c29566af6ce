// The About box: the program's icon, its name with the version from
// version.ini, links to the home page and to technical support, and a
// legal notice. Made, run and destroyed on the spot.
#pragma once

#include "common/ResourceIds.h"
#include "framework/CDialog.h"
#include "ui/controls/HyperlinkLabel.h"
#include "ui/controls/TextLabel.h"

class ConversionSettings;

class AboutDialog : public CDialog {
public:
    static constexpr UINT Template = ids::AboutBoxTemplate;

    // The version text comes from the settings, which read version.ini.
    explicit AboutDialog(const ConversionSettings& settings, CWnd* parent = nullptr);
    ~AboutDialog() override;

    BOOL OnInitDialog() override;

    const TextLabel& productLine() const { return productLine_; }
    const HyperlinkLabel& homePageLink() const { return homePageLink_; }
    const HyperlinkLabel& supportLink() const { return supportLink_; }

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    const ConversionSettings& settings_;
    TextLabel productLine_;
    HyperlinkLabel homePageLink_;
    HyperlinkLabel supportLink_;
};
