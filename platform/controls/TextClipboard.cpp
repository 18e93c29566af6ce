/*
 * Keeps one process-wide clipboard string; setText and text lock the same mutex, and text returns
 * a copy.
 */
#include "platform/controls/TextClipboard.h"

namespace lumo::controls {

TextClipboard& TextClipboard::instance()
{
    static TextClipboard clipboard;
    return clipboard;
}

void TextClipboard::setText(std::string text)
{
    std::lock_guard lock(mutex_);
    text_ = std::move(text);
}

std::string TextClipboard::text() const
{
    std::lock_guard lock(mutex_);
    return text_;
}

} // namespace lumo::controls
