/*
 * Keeps the text of the two selections. Each call goes to the window observer first and falls back
 * to process-local strings, guarded by a mutex, when there is no observer or it declines.
 */
#include "platform/user/Clipboard.h"

#include "platform/user/Window.h"

#include <mutex>

namespace lumo {

namespace {

struct Local {
    std::mutex mutex;
    // One string per Selection, indexed by its enum value.
    std::string text[2];
};

Local& local()
{
    static Local l;
    return l;
}

} // namespace

void Clipboard::setText(Selection which, const std::string& text)
{
    if (auto* observer = windowObserver(); observer && observer->setSelectionText(which, text))
        return;
    std::lock_guard lock(local().mutex);
    local().text[static_cast<int>(which)] = text;
}

std::string Clipboard::text(Selection which)
{
    std::string text;
    if (auto* observer = windowObserver(); observer && observer->selectionText(which, text))
        return text;
    std::lock_guard lock(local().mutex);
    return local().text[static_cast<int>(which)];
}

} // namespace lumo
