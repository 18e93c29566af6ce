// The display for tests: a screen in memory. It shows the same pixels as
// the X11 display, takes synthetic mouse and keyboard input, and writes
// PNG snapshots of a window or the whole screen.
#pragma once

#include "platform/display/DisplayDriver.h"

#include <map>

namespace lumo::display {

class HeadlessDisplay final : public DisplayDriver {
public:
    // LUMO_SCREEN=WIDTHxHEIGHT sets the screen size; 1024 x 768 otherwise.
    HeadlessDisplay();
    explicit HeadlessDisplay(SIZE screen) : screen_(screen) {}

    const char* name() const override { return "headless"; }
    SIZE screenSize() const override { return screen_; }
    // Several monitors side by side, for placement tests; none: the whole screen.
    void setMonitors(std::vector<RECT> monitors) { monitors_ = std::move(monitors); }
    std::vector<RECT> monitors() const override { return monitors_.empty() ? DisplayDriver::monitors() : monitors_; }
    std::shared_ptr<gdi::Surface> createSurface(HWND window, SIZE size) override;
    void showWindow(HWND window, const RECT& rect, DWORD style, DWORD exStyle) override;
    void hideWindow(HWND window, bool minimized) override;
    void moveWindow(HWND, const RECT&) override {}
    void restack(const std::vector<HWND>&) override {}
    void setTitle(HWND, const std::string&) override {}
    void setUrgent(HWND window, bool urgent) override
    {
        urgent_[window] = urgent;
        urgencyRequests_ += urgent ? 1 : 0;
    }
    void destroyWindow(HWND window) override;
    void present(HWND, const RECT&) override { ++presents_; }
    void setSelectionText(Selection which, const std::string& text) override { selections_[static_cast<int>(which)] = text; }
    std::string selectionText(Selection which) override { return selections_[static_cast<int>(which)]; }
    void setCursor(HCURSOR cursor) override { cursor_ = cursor; }
    void warpPointer(POINT) override {}
    void beep() override { ++beeps_; }

    HCURSOR cursor() const { return cursor_; }
    int beeps() const { return beeps_; }
    long presents() const { return presents_; }
    bool isMinimized(HWND window) const;
    bool isUrgent(HWND window) const { return urgent_.count(window) && urgent_.at(window); }
    int urgencyRequests() const { return urgencyRequests_; }

private:
    SIZE screen_ {1024, 768};
    HCURSOR cursor_ = nullptr;
    int beeps_ = 0;
    long presents_ = 0;
    std::map<HWND, bool> minimized_;
    std::map<HWND, bool> urgent_;
    int urgencyRequests_ = 0;
    std::string selections_[2];
    std::vector<RECT> monitors_;
};

} // namespace lumo::display
