// The Help button's menu and the file list's context menu; each is shown as
// its first submenu.
#include "res/templates/DialogTemplates.h"

namespace lumo::res {

namespace {

MenuTemplateItem entry(UINT id, const char* text)
{
    return {MF_STRING, id, text, {}};
}

MenuTemplateItem popup(const char* text, std::vector<MenuTemplateItem> items)
{
    return {MF_POPUP, 0, text, std::move(items)};
}

} // namespace

const MenuTemplate& menu136()
{
    static const MenuTemplate help {{popup("Help", {
                                                       entry(32771, "Content"),
                                                       {MF_SEPARATOR, 0, "", {}},
                                                       entry(32772, "About"),
                                                       entry(32773, "Home page"),
                                                       entry(32774, "Tip of the Day..."),
                                                   })}};
    return help;
}

const MenuTemplate& menu144()
{
    static const MenuTemplate fileList {{popup("List", {
                                                          entry(32775, "Add video files to list"),
                                                          entry(32776, "Remove video file from list"),
                                                          entry(32777, "Move up"),
                                                          entry(32778, "Move down"),
                                                      })}};
    return fileList;
}

} // namespace lumo::res
