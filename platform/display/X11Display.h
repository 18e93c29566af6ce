// The display for people: each top-level window is an X window without
// the window manager's decorations (we draw the frames), its pixels sent
// as shared-memory images where the server allows, plain images otherwise.
// Xlib stays inside the .cpp files.
#pragma once

#include "platform/display/DisplayDriver.h"

#include <memory>

namespace lumo::display {

class X11Display final : public DisplayDriver {
public:
    // Null when the display cannot be opened or has no true-colour visual.
    static std::unique_ptr<X11Display> open(const char* name);
    ~X11Display() override;

    const char* name() const override { return "x11"; }
    SIZE screenSize() const override;
    std::vector<RECT> monitors() const override;
    std::shared_ptr<gdi::Surface> createSurface(HWND window, SIZE size) override;
    void showWindow(HWND window, const RECT& rect, DWORD style, DWORD exStyle) override;
    void hideWindow(HWND window, bool minimized) override;
    void moveWindow(HWND window, const RECT& rect) override;
    void restack(const std::vector<HWND>& order) override;
    void setTitle(HWND window, const std::string& title) override;
    void setIcons(HWND window, HICON big, HICON small) override;
    void setUrgent(HWND window, bool urgent) override;
    void activate(HWND window) override;
    void destroyWindow(HWND window) override;
    void present(HWND window, const RECT& dirty) override;
    void beforeDrawing(HWND window) override;
    void setSelectionText(Selection which, const std::string& text) override;
    std::string selectionText(Selection which) override;
    void setCursor(HCURSOR cursor) override;
    void warpPointer(POINT screen) override;
    bool pointerPosition(POINT& screen) const override;
    void beep() override;
    int eventDescriptor() const override;
    void processEvents() override;
    void flush() override;

    // Whether window pixels travel through shared memory.
    bool usesSharedMemory() const;

    struct Impl;

private:
    explicit X11Display(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// The virtual key of an X key symbol, 0 for keys we do not know.
UINT virtualKeyFromKeysym(unsigned long keysym);

} // namespace lumo::display
