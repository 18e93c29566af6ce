// A popup menu on the screen: a top-level window of the display that lays
// out and paints the items (owner-drawn ones through the owner), and the
// loop that tracks the mouse and the keyboard until an item is chosen or
// the menu is dismissed.
#pragma once

#include "platform/dialogs/Menu.h"

namespace lumo {

class PopupMenu {
public:
    // Shows the menu and returns the chosen command with TPM_RETURNCMD (0
    // when dismissed); otherwise posts the command to the owner and returns 1.
    static UINT_PTR track(HMENU menu, UINT flags, POINT at, HWND owner, const RECT* exclude, bool system);
    // Dismisses the menu this thread tracks; false when there is none.
    static bool cancelActive();
    // Where an item of the menu this thread shows lies on the screen.
    static bool itemScreenRect(HMENU menu, int index, RECT& rect);

private:
    PopupMenu(std::shared_ptr<Menu> menu, UINT flags, HWND owner, bool system);
    static bool registerClass();
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    void measure();
    POINT place(POINT at, const RECT* exclude) const;
    bool show(POINT at, const RECT* exclude);
    void run();
    void finish();

    LRESULT onPaint();
    void onKeyDown(UINT key);
    void onCharacter(char character);
    void onMouse(const MSG& msg);

    int itemAt(POINT client) const;
    RECT itemRect(int index) const;
    void select(int index);
    void step(int direction);
    void choose(int index);
    void cancel();
    void notify(UINT message, WPARAM wParam, LPARAM lParam);

    static constexpr int Border = 3;

    std::shared_ptr<Menu> menu_;
    UINT flags_;
    HWND owner_;
    bool system_;
    HWND window_ = nullptr;
    SIZE size_ {};
    int selected_ = -1;
    bool done_ = false;
    UINT_PTR chosen_ = 0;
};

} // namespace lumo
