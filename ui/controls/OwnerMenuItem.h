// The record behind one owner-drawn menu item: its caption, its image and
// the flags it was given to the system with. The system menu carries a
// pointer to it as the item's data.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/dialogs/Menus.h"

#include <string>

class OwnerMenuItem {
public:
    std::u16string text;
    int ownImageIndex = -1;
    int sharedImageIndex = -1;
    int ownImageMark = -1;
    UINT flags = 0;
    UINT_PTR commandId = 0;
    // Not owned: whoever sets a list of its own keeps it alive.
    HIMAGELIST ownImages = nullptr;
    void* context = nullptr;

    bool IsSeparator() const { return (flags & MF_SEPARATOR) != 0; }
    bool IsPopup() const { return (flags & MF_POPUP) != 0; }
    bool HasTab() const { return text.find(u'\t') != std::u16string::npos; }
    // The part before the first tab.
    std::u16string Label() const;
    // The part after the last tab; empty without a tab.
    std::u16string Shortcut() const;

    // There is no wide text drawing yet, so captions are drawn and
    // measured as UTF-8.
    static std::string ToUtf8(const std::u16string& text);
    static std::u16string FromUtf8(const std::string& text);
};
