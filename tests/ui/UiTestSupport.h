// Helpers for the converter's window tests: temporary folders, an
// environment of their own (registry store, PATH), a stand-in browser that
// records its arguments, and a reader for modal message boxes.
#pragma once

#include "platform/base/Types.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace lumo::test {

void writeFile(const std::string& path, const std::string& text);
std::optional<std::string> readFile(const std::string& path);
void makeFolders(const std::string& path);

// Sets environment variables for its lifetime and puts the old values back.
class ScopedEnvironment {
public:
    ~ScopedEnvironment();
    void set(const std::string& name, const std::string& value);

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// A program that records the arguments of each of its runs.
class RecordingProgram {
public:
    RecordingProgram(const std::string& folder, const std::string& name);
    const std::string& path() const { return path_; }
    // The arguments of the first run, once it has written them (messages
    // are pumped meanwhile); nothing when no run came within a few seconds.
    std::optional<std::vector<std::string>> waitForArguments() const;
    // Every finished run so far, in order.
    std::vector<std::vector<std::string>> runs() const;
    bool ran() const;

private:
    std::string path_;
    std::string record_;
};

// Calls `visit` for every screen pixel of the window, left to right per
// column when `byColumn`, else row by row; one snapshot of the screen.
void forEachPixel(HWND window, const std::function<void(int x, int y, COLORREF colour)>& visit, bool byColumn = false);

// Pumps the display's messages until the condition holds or a few seconds
// pass; the condition's last answer.
bool pumpUntil(const std::function<bool()>& condition, int milliseconds = 3000);

// What a modal box (message box or dialog) showed before it was answered
// with OK.
struct ShownBox {
    std::string caption;
    std::string text;
};
// Runs `action`, which is expected to show one modal box, reads the box
// and presses its OK button. Nothing when no box came up.
std::optional<ShownBox> answerModalBox(const std::function<void()>& action);

} // namespace lumo::test
