#include "ui/main/UiHooks.h"

#include "engine/ConversionSettings.h"
#include "framework/DialogTable.h"
#include "platform/user/User.h"
#include "ui/controls/HyperlinkLabel.h"
#include "ui/dialogs/AboutDialog.h"
#include "ui/dialogs/AboutDialogTemplate.h"
#include "ui/dialogs/HtmlHelpBinding.h"
#include "ui/dialogs/ProductLinks.h"
#include "ui/settings/SettingsDialog.h"

namespace UiHooks {

bool runSettingsDialog(ConversionSettings& settings, CWnd* parent)
{
    SettingsDialog dialog(settings, parent);
    return dialog.DoModal() == IDOK;
}

void runAboutBox(const ConversionSettings& settings, CWnd* parent)
{
    // FIXME: the About box's template is not in the program's table yet.
    if (!AfxFindDialog(AboutDialogIds::Template))
        return;
    AboutDialog about(settings, parent);
    about.DoModal();
}

void runTipDialog()
{
    // FIXME: the Tip of the Day dialog is not written yet.
}

void runTipAtStartup()
{
    // FIXME: the Tip of the Day dialog is not written yet.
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
