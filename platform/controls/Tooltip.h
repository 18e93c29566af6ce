// The tooltip: tools (a window, or a rectangle of one) with their texts.
// The owner relays its mouse messages (TTM_RELAYEVENT), or the tooltip
// subclasses the tool's window (TTF_SUBCLASS); after the hover delay over
// a tool the tip shows as a popup of the display under the pointer, and
// hides on a click, when the pointer leaves the tool, or after a while.
#pragma once

#include "platform/controls/Control.h"

#include <string>
#include <vector>

namespace lumo::controls {

class Tooltip final : public Control {
public:
    explicit Tooltip(HWND window) : Control(window) {}
    LRESULT dispatch(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Tool {
        UINT flags = 0;
        HWND window = nullptr;
        UINT_PTR id = 0;
        RECT rect {};
        std::string text;
        bool callback = false; // the text is asked for when the tip shows
        LPARAM param = 0;
    };

    LRESULT onPaint();
    LRESULT onDestroy();
    LRESULT onTimer(WPARAM id);
    LRESULT onActivate(WPARAM active);
    LRESULT onSetDelayTime(WPARAM kind, LPARAM milliseconds);
    LRESULT onAddTool(LPARAM info);
    LRESULT onDelTool(LPARAM info);
    LRESULT onNewToolRect(LPARAM info);
    LRESULT onRelayEvent(LPARAM message);
    LRESULT onGetToolInfo(LPARAM info) const;
    LRESULT onGetText(LPARAM info) const;
    LRESULT onUpdateTipText(LPARAM info);
    LRESULT onSetMaxTipWidth(LPARAM width);
    LRESULT onPop();

    Tool* find(const TOOLINFOA* info);
    const Tool* find(const TOOLINFOA* info) const;
    // The tool under a point of a window's client area, or -1.
    int toolAt(HWND window, POINT point) const;
    // Whether the pointer is still over the current tool: relayed messages
    // stop when it moves to another window.
    bool pointerOverCurrentTool() const;
    void subclass(HWND window);
    void unsubclass(HWND window);
    void show();
    void hide();
    SIZE tipSize(const std::string& text) const;
    // The text to show now: the tool's own, or its window's answer.
    std::string textOf(const Tool& tool) const;

    std::vector<Tool> tools_;
    std::vector<HWND> subclassed_;
    bool active_ = true;
    int maxWidth_ = -1;
    UINT initialDelay_ = 0; // 0: the double-click time
    UINT autoPopDelay_ = 0; // 0: ten times the initial delay
    UINT reshowDelay_ = 0;  // 0: a fifth of the initial delay
    int current_ = -1;      // the tool under the pointer
    bool showing_ = false;
    bool clicked_ = false;  // a click hid the tip: wait until the pointer leaves the tool
    POINT anchor_ {};       // screen point the tip shows under
    std::string shown_;     // the text of the tip on show
};

} // namespace lumo::controls
