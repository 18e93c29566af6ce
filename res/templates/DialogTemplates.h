// The converter's dialog templates, menus and strings, declared as data.
// Each lives in its own file of this folder.
#pragma once

#include "platform/user/dialogs/DialogTemplate.h"
#include "platform/user/dialogs/Menus.h"

namespace lumo::res {

const DialogTemplate& dialog100(); // About box
const DialogTemplate& dialog102(); // main window
const DialogTemplate& dialog130(); // progress window
const DialogTemplate& dialog137(); // Tip of the Day
const DialogTemplate& dialog166(); // Output Settings

const MenuTemplate& menu136(); // Help menu
const MenuTemplate& menu144(); // file list context menu

} // namespace lumo::res
