/*
 * Binds the product line and both link labels to their template controls through data exchange. On
 * initialisation it writes the product line with the version text from the settings, sets each
 * link's target and sets underline mode 1. The settings are held by reference, so they must
 * outlive the dialog.
 */
#include "ui/dialogs/AboutDialog.h"

#include "engine/ConversionSettings.h"
#include "ui/dialogs/ProductLinks.h"

AboutDialog::AboutDialog(const ConversionSettings& settings, CWnd* parent)
    : CDialog(Template, parent)
    , settings_(settings)
{
}

AboutDialog::~AboutDialog() = default;

void AboutDialog::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, ids::about::TechnicalSupport, supportLink_);
    DDX_Control(dx, ids::about::HomePage, homePageLink_);
    DDX_Control(dx, ids::about::ProductLine, productLine_);
}

BOOL AboutDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    CString line;
    line.Format("Lumo Video Converter %s", settings_.versionText());
    SetDlgItemText(ids::about::ProductLine, line);

    homePageLink_.SetTarget(ProductLinks::HomePage);
    homePageLink_.SetUnderlineMode(1);
    supportLink_.SetTarget(ProductLinks::TechnicalSupport);
    supportLink_.SetUnderlineMode(1);
    // FIXME: the skin library's per-window entry (export 7) should get both
    // link windows here, once the skin binding exists.
    return TRUE;
}
