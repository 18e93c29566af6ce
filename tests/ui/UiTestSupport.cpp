/*
 * Gives the window tests file helpers, environment overrides that undo themselves, a shell-script
 * program that logs each run's arguments to a file, a screen pixel walker and a message pump that
 * waits on a condition. Modal boxes are read by a thread timer that answerModalBox starts before
 * calling the action. The box's own modal loop dispatches that timer to readAndAnswer, which fills
 * the shared shownBox slot and posts OK. answerModalBox clears that slot and the attempt count
 * before each use, and stops the timer afterwards.
 */
#include "UiTestSupport.h"

#include "platform/display/Headless.h"
#include "platform/user/User.h"
#include "platform/dialogs/Dialogs.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace lumo::test {

void writeFile(const std::string& path, const std::string& text)
{
    // Truncates any earlier content; failing to open the file is silent.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::optional<std::string> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A missing file gives nothing, which runs() reads as no runs yet.
    if (!in)
        return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void makeFolders(const std::string& path)
{
    std::filesystem::create_directories(path);
}

ScopedEnvironment::~ScopedEnvironment()
{
    // Only names passed to set() are touched; one that was unset before is unset again rather than
    // set to an empty value.
    for (const auto& [name, value] : saved_) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
}

void ScopedEnvironment::set(const std::string& name, const std::string& value)
{
    // Only the first set() of a name saves the value, so repeated sets still restore the value
    // from before the first.
    if (!saved_.count(name)) {
        const char* old = std::getenv(name.c_str());
        saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    ::setenv(name.c_str(), value.c_str(), 1);
}

RecordingProgram::RecordingProgram(const std::string& folder, const std::string& name)
    : path_(folder + "/" + name)
    , record_(folder + "/" + name + ".runs")
{
    // One line per run, arguments separated by tabs, appended in a single
    // write. Only shell built-ins: PATH may name nothing else.
    writeFile(path_, "#!/bin/sh\nline=''\nfor a in \"$@\"; do line=\"$line$a\t\"; done\n"
                     "printf '%s\\n' \"$line\" >> '" + record_ + "'\n");
    // owner_all adds execute permission; the record file does not exist until the first run
    // appends to it.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all);
}

std::vector<std::vector<std::string>> RecordingProgram::runs() const
{
    std::vector<std::vector<std::string>> all;
    const std::string text = readFile(record_).value_or("");
    std::size_t start = 0;
    // Only lines ending in a newline count, so a run still being written is ignored until it
    // finishes.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        std::vector<std::string> arguments;
        const std::string line = text.substr(start, end - start);
        // Each argument ends with a tab, so "a\tb\t" gives {"a", "b"}, and a run without arguments
        // gives an empty list.
        for (std::size_t at = 0, tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1)
            arguments.push_back(line.substr(at, tab - at));
        all.push_back(arguments);
    }
    return all;
}

bool RecordingProgram::ran() const
{
    return !runs().empty();
}

std::optional<std::vector<std::string>> RecordingProgram::waitForArguments() const
{
    // Polls for a recorded run every few milliseconds, pumping display messages, for up to 5000
    // ms.
    if (!pumpUntil([this] { return ran(); }, 5000))
        return std::nullopt;
    // Only the first run is returned, even if later runs have been recorded.
    return runs().front();
}

void forEachPixel(HWND window, const std::function<void(int x, int y, COLORREF colour)>& visit, bool byColumn)
{
    RECT area {};
    // The window rectangle is in screen coordinates, which matches the screen snapshot; points off
    // the screen are skipped.
    GetWindowRect(window, &area);
    const auto screen = display::Headless::screen();
    auto at = [&](int x, int y) {
        if (screen.contains(x, y))
            visit(x, y, gdi::colorFromPixel(screen.pixel(x, y)));
    };
    if (byColumn) {
        for (int x = area.left; x < area.right; ++x)
            for (int y = area.top; y < area.bottom; ++y)
                at(x, y);
    } else {
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                at(x, y);
    }
}

bool pumpUntil(const std::function<bool()>& condition, int milliseconds)
{
    // The condition is tested before the deadline, so it is checked at least once even with zero
    // milliseconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        display::Headless::runUntilIdle();
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

namespace {

std::optional<ShownBox>& shownBox()
{
    // One slot shared by the timer callback and answerModalBox; only the latest box read is kept.
    static std::optional<ShownBox> box;
    return box;
}

std::string textOf(HWND window)
{
    char text[1024] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

bool isBox(HWND window)
{
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    // A box is a visible dialog-class window that has an OK child; a null handle fails the check.
    return window && std::string(className) == WC_DIALOG && IsWindowVisible(window) && GetDlgItem(window, IDOK);
}

// A modal box is the active window of its thread while it waits.
HWND findBox()
{
    for (HWND candidate : {GetActiveWindow(), GetForegroundWindow(), GetTopWindow(nullptr)})
        if (isBox(candidate))
            return candidate;
    return nullptr;
}

int& attempts()
{
    // Counts timer ticks that found no box; answerModalBox resets it.
    static int count = 0;
    return count;
}

void readAndAnswer(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND box = findBox();
    if (!box) {
        // A box this reader cannot find would wait for ever: answer it by
        // key, leaving nothing read.
        if (++attempts() == 300) {
            KillTimer(nullptr, id);
            display::Headless::pressKey(VK_RETURN);
        }
        return;
    }
    // The timer is stopped before reading, so the same box is never read twice.
    KillTimer(nullptr, id);
    ShownBox shown;
    shown.caption = textOf(box);
    // The texts of all non-empty static children are joined in window order with no separator.
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char className[64] = {};
        GetClassNameA(child, className, sizeof className);
        const std::string text = textOf(child);
        if (std::string(className) == "Static" && !text.empty())
            shown.text += text;
    }
    shownBox() = shown;
    // Posted rather than sent, so the box closes from its own loop once this callback has
    // returned.
    PostMessageA(box, WM_COMMAND, IDOK, 0);
}

} // namespace

std::optional<ShownBox> answerModalBox(const std::function<void()>& action)
{
    shownBox().reset();
    attempts() = 0;
    // A thread timer with no window fires every 10 ms, but only while messages are dispatched, for
    // example inside the action's modal loop.
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, &readAndAnswer);
    action();
    // Stops the timer when the action returned without a box having been read.
    KillTimer(nullptr, timer);
    return shownBox();
}

} // namespace lumo::test
