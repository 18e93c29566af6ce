/*
 * Keeps one span of dialog templates for the whole process, replaced whole by
 * AfxSetResourceDialogs; AfxFindDialog scans it in order, and the first matching id wins.
 */
#include "framework/DialogTable.h"

namespace {

std::span<const DialogResource>& resourceDialogs()
{
    static std::span<const DialogResource> table;
    return table;
}

} // namespace

void AfxSetResourceDialogs(std::span<const DialogResource> table)
{
    resourceDialogs() = table;
}

LPCDLGTEMPLATE AfxFindDialog(UINT id)
{
    for (const auto& entry : resourceDialogs())
        if (entry.id == id)
            return entry.dialogTemplate;
    return nullptr;
}
