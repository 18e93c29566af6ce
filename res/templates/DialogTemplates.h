// The converter's dialog templates, menus and strings, declared as data.
// Each lives in its own file of this folder.
#pragma once

#include "platform/dialogs/DialogTemplate.h"
#include "platform/dialogs/Menus.h"

namespace lumo::res {

const DialogTemplate& aboutBoxTemplate();
const DialogTemplate& mainWindowTemplate();
const DialogTemplate& progressWindowTemplate();
const DialogTemplate& tipOfTheDayTemplate();
const DialogTemplate& outputSettingsTemplate();

const MenuTemplate& helpMenuTemplate();
// The file list's context menu.
const MenuTemplate& fileListMenuTemplate();

} // namespace lumo::res
