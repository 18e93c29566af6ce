/*
 * Opens the program's other dialogs for the main window. Each dialog is made on the stack and
 * shown modally, so it is gone when its function returns. Help and the home page go through their
 * own helpers.
 */
#include "ui/main/UiHooks.h"

#include "engine/ConversionSettings.h"
#include "framework/DialogTable.h"
#include "platform/user/User.h"
#include "ui/controls/HyperlinkLabel.h"
#include "ui/dialogs/AboutDialog.h"
#include "ui/dialogs/HtmlHelpBinding.h"
#include "ui/dialogs/ProductLinks.h"
#include "ui/dialogs/TipDialog.h"
#include "ui/settings/SettingsDialog.h"

namespace UiHooks {

bool runSettingsDialog(ConversionSettings& settings, CWnd* parent)
{
    SettingsDialog dialog(settings, parent);
    // Only OK counts. The dialog writes the settings only from its OnOK, so any other ending
    // leaves them as they were.
    return dialog.DoModal() == IDOK;
}

void runAboutBox(const ConversionSettings& settings, CWnd* parent)
{
    // Without its template (a program that never registered it) there is
    // no box to show.
    if (!AfxFindDialog(AboutDialog::Template))
        return;
    AboutDialog about(settings, parent);
    about.DoModal();
}

void runTipDialog()
{
    TipDialog tip;
    tip.DoModal();
}

void runTipAtStartup()
{
    TipDialog tip;
    // showAtStartup is read from the dialog as made, before anything is shown.
    if (tip.showAtStartup)
        tip.DoModal();
}

void showHelpContent()
{
    ShowHelpContent();
}

void openHomePage()
{
    OpenLink(ProductLinks::HomePage, SW_SHOWNORMAL);
}

} // namespace UiHooks
