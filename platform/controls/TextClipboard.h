// The text the edit controls cut, copy and paste. One per process.
// FIXME: move behind the window layer's clipboard functions (and the X11
// selection) once they exist; until then copying stays in this process.
#pragma once

#include <mutex>
#include <string>

namespace lumo::controls {

class TextClipboard {
public:
    static TextClipboard& instance();
    void setText(std::string text);
    std::string text() const;

private:
    mutable std::mutex mutex_;
    std::string text_;
};

} // namespace lumo::controls
