// The Help button's menu and the file list's context menu; each is shown as
// its first submenu.
#include "res/templates/DialogTemplates.h"

#include "common/ResourceIds.h"

namespace lumo::res {

namespace {

// A plain command item; string items carry no children.
MenuTemplateItem entry(UINT id, const char* text)
{
    return {MF_STRING, id, text, {}};
}

// A submenu has id 0, since choosing it opens its items rather than sending a command.
MenuTemplateItem popup(const char* text, std::vector<MenuTemplateItem> items)
{
    return {MF_POPUP, 0, text, std::move(items)};
}

} // namespace

const MenuTemplate& helpMenuTemplate()
{
    // One top-level popup holds the items. The separator is written out because entry only makes
    // string items. Built once, on the first call, and kept for the program's life.
    static const MenuTemplate help {{popup("Help", {
                                                       entry(ids::command::HelpContent, "Content"),
                                                       {MF_SEPARATOR, 0, "", {}},
                                                       entry(ids::command::About, "About"),
                                                       entry(ids::command::HomePage, "Home page"),
                                                       entry(ids::command::TipOfTheDay, "Tip of the Day..."),
                                                   })}};
    return help;
}

const MenuTemplate& fileListMenuTemplate()
{
    // Same shape as the Help menu, with the four list commands in the order of the main window's
    // side buttons.
    static const MenuTemplate fileList {{popup("List", {
                                                          entry(ids::command::AddFiles, "Add video files to list"),
                                                          entry(ids::command::RemoveFile, "Remove video file from list"),
                                                          entry(ids::command::MoveUp, "Move up"),
                                                          entry(ids::command::MoveDown, "Move down"),
                                                      })}};
    return fileList;
}

} // namespace lumo::res
