// A scripted user inside a real converter process, loaded with LD_PRELOAD:
// it logs the output folder the main window shows, then (LUMO_DRIVER_MODE
// "convert") adds LUMO_DRIVER_INPUT, types LUMO_DRIVER_OUTPUT as the output folder,
// presses Convert, answers every message box and closes the main window
// when the batch has ended (after Help > Contents when LUMO_DRIVER_HELP is
// set). Mode "look" closes the window at once, mode "idle" leaves it open.
// Each step is appended to LUMO_DRIVER_LOG.
// It calls the platform functions the converter exports to its modules, on
// the converter's own thread, through a thread timer.
#include "common/ResourceIds.h"
#include "platform/controls/Controls.h"
#include "platform/user/User.h"
#include "platform/dialogs/FileDialogs.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

constexpr int ListId = ids::main::FileList;
constexpr int FolderEditId = ids::main::FolderEdit;
constexpr int ProgressCancelId = ids::progress::Cancel;
constexpr WPARAM AddCommand = ids::main::Add;
constexpr WPARAM ConvertCommand = ids::main::Convert;
constexpr WPARAM HelpContentCommand = ids::command::HelpContent;

enum class Step { Start, Adding, Converting, Converted, HelpAsked, Closed };
Step step = Step::Start;

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

void log(const std::string& line)
{
    if (FILE* file = std::fopen(environment("LUMO_DRIVER_LOG").c_str(), "a")) {
        std::fprintf(file, "%s\n", line.c_str());
        std::fclose(file);
    }
}

std::string text(HWND window)
{
    char buffer[1024] = {};
    GetWindowTextA(window, buffer, sizeof buffer);
    return buffer;
}

bool isDialog(HWND window)
{
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return std::string(name) == "#32770";
}

std::string staticTexts(HWND dialog)
{
    std::string joined;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[64] = {};
        GetClassNameA(child, name, sizeof name);
        if (std::string(name) == "Static")
            joined += text(child);
    }
    return joined;
}

// Each window is answered once; its loop takes the posted command later.
bool firstTime(HWND window)
{
    if (GetPropA(window, "driven"))
        return false;
    SetPropA(window, "driven", reinterpret_cast<HANDLE>(1));
    return true;
}

void onMainWindow(HWND main)
{
    if (firstTime(main)) {
        log("main window");
        char folder[1024] = {};
        GetDlgItemTextA(main, FolderEditId, folder, sizeof folder);
        log(std::string("folder ") + folder);
    }
    const std::string mode = environment("LUMO_DRIVER_MODE");
    if (mode == "idle")
        return;
    if (mode == "look" && step == Step::Start) {
        step = Step::Converted;
        return;
    }
    switch (step) {
    case Step::Start:
        SetDlgItemTextA(main, FolderEditId, environment("LUMO_DRIVER_OUTPUT").c_str());
        PostMessageA(main, WM_COMMAND, AddCommand, 0);
        step = Step::Adding;
        break;
    case Step::Adding:
        if (SendMessageA(GetDlgItem(main, ListId), LVM_GETITEMCOUNT, 0, 0) > 0) {
            log("added");
            PostMessageA(main, WM_COMMAND, ConvertCommand, 0);
            step = Step::Converting;
        }
        break;
    case Step::Converted:
        if (!environment("LUMO_DRIVER_HELP").empty()) {
            log("help");
            PostMessageA(main, WM_COMMAND, HelpContentCommand, 0);
            step = Step::HelpAsked;
            break;
        }
        [[fallthrough]];
    case Step::HelpAsked: {
        // As the close box, the Esc key and an OK button end the window.
        const std::string how = environment("LUMO_DRIVER_CLOSE");
        log("closing");
        if (how == "escape")
            PostMessageA(GetFocus() ? GetFocus() : main, WM_KEYDOWN, VK_ESCAPE, 0);
        else if (how == "ok")
            PostMessageA(main, WM_COMMAND, IDOK, 0);
        else
            PostMessageA(main, WM_CLOSE, 0, 0);
        step = Step::Closed;
        break;
    }
    default:
        break;
    }
}

void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD)
{
    HWND active = GetActiveWindow();
    if (!active || !isDialog(active) || !IsWindowVisible(active))
        return;
    if (GetDlgItem(active, ListId)) {
        if (IsWindowEnabled(active))
            onMainWindow(active);
        return;
    }
    if (GetDlgItem(active, ProgressCancelId)) {
        if (firstTime(active))
            log("progress window");
        return;
    }
    if (!firstTime(active))
        return;
    if (GetDlgItem(active, LUMO_OFN_NAME)) {
        log("open dialog");
        SetDlgItemTextA(active, LUMO_OFN_NAME, environment("LUMO_DRIVER_INPUT").c_str());
        PostMessageA(active, WM_COMMAND, IDOK, 0);
        return;
    }
    const std::string box = text(active) + ": " + staticTexts(active);
    log("box " + box);
    if (step == Step::Converting)
        step = Step::Converted;
    PostMessageA(active, WM_COMMAND, GetDlgItem(active, IDYES) ? IDYES : IDOK, 0);
}

void CALLBACK begin(HWND, UINT, UINT_PTR, DWORD)
{
    log("started");
    SetTimer(nullptr, 0, 20, &tick);
}

// Runs before the program's own static objects exist, so it waits for the
// program's thread to have a message queue before it posts to it.
__attribute__((constructor)) void load()
{
    // Programs that start the converter (a shell, unshare) load it too.
    char self[4096] = {};
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    const std::string program(self, n > 0 ? static_cast<std::size_t>(n) : 0);
    if (environment("LUMO_DRIVER_LOG").empty() || program.substr(program.find_last_of('/') + 1) != "lumo-converter")
        return;
    std::thread([] {
        const DWORD programThread = static_cast<DWORD>(::getpid());
        for (int attempt = 0; attempt < 1500; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (attempt >= 10 &&
                PostThreadMessageA(programThread, WM_TIMER, 0, reinterpret_cast<LPARAM>(&begin)))
                return;
        }
    }).detach();
}

} // namespace
