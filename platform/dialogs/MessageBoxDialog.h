// The message box: a modal dialog made on the spot from the standard
// controls, with an icon, the text and the buttons its type asks for.
#pragma once

#include "platform/dialogs/Dialogs.h"

#include <string>
#include <vector>

namespace lumo {

class MessageBoxDialog {
public:
    static int run(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

private:
    struct ButtonSpec {
        int id;
        const char* label;
    };

    MessageBoxDialog(std::string text, UINT type);
    static INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR onInitDialog(HWND dialog);
    INT_PTR onCommand(HWND dialog, WPARAM wParam);
    SIZE measureText() const;
    int defaultButton() const;
    int cancelAnswer() const;

    static constexpr int Margin = 11;
    static constexpr int IconSize = 32;
    static constexpr int ButtonWidth = 75;
    static constexpr int ButtonHeight = 23;
    static constexpr int ButtonGap = 6;
    static constexpr int TextWidthLimit = 420;

    std::string text_;
    UINT type_;
    std::vector<ButtonSpec> buttons_;
};

} // namespace lumo
