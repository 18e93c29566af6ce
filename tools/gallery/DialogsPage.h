#pragma once

#include <string>

// Snapshots of a modal dialog, a message box, a popup menu with owner-drawn
// items and both file dialogs, each taken while it is open on the headless
// display and then closed with Esc or a key. False when the headless display
// cannot be had.
bool dialogsPage(const std::string& out);
