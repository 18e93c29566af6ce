// The program's dialog templates by number. The templates are data the
// resource folder declares; the program hands them over once at start-up.
#pragma once

#include "platform/dialogs/DialogTemplate.h"

#include <span>

struct DialogResource {
    UINT id;
    LPCDLGTEMPLATE dialogTemplate;
};

// The table must outlive every lookup (it is static data in practice).
void AfxSetResourceDialogs(std::span<const DialogResource> table);
// The template of that number, or null.
LPCDLGTEMPLATE AfxFindDialog(UINT id);
