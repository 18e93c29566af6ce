// The main window's commands that open the other dialogs of the program,
// one function each, so that the main window does not depend on how they
// are made.
#pragma once

class CWnd;
class ConversionSettings;

namespace UiHooks {

// The Output Settings dialog on a copy of the settings; true when it ended
// with OK and the copy was taken over.
bool runSettingsDialog(ConversionSettings& settings, CWnd* parent);
void runAboutBox(const ConversionSettings& settings, CWnd* parent);
// The Tip of the Day, modal, without a parent.
void runTipDialog();
// The same at start-up, only when the user still wants it then.
void runTipAtStartup();
void showHelpContent();
void openHomePage();

} // namespace UiHooks
