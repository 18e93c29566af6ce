// Message maps driven through real windows: every message goes through
// SendMessageA to the framework's window procedure.
#include "FrameworkTestSupport.h"
#include "framework/CWnd.h"
#include "platform/controls/Controls.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using lumo::test::createChild;
using lumo::test::StandInControl;

namespace {

constexpr UINT IdOpen = 100;
constexpr UINT IdSave = 101;
constexpr UINT IdFormatCombo = 1066;
constexpr UINT IdList = 1006;
constexpr UINT SelChange = 1;
// Message number handled only through an On::Message entry, so it reaches the handler with its
// wParam and lParam untouched.
constexpr UINT EncoderMessage = 0x720;

class BaseWindow : public CWnd {
public:
    // Each class returns its own static map, and the virtual GetMessageMap makes dispatch start
    // from the most-derived class's map.
    static const MessageMap* messageMap();
    const MessageMap* GetMessageMap() const override { return messageMap(); }
    std::vector<std::string> log;

protected:
    void onOpen() { log.push_back("base open"); }
    void onSave() { log.push_back("base save"); }
    void onPreset(UINT id) { log.push_back("preset " + std::to_string(id)); }
    void onFormatChange() { log.push_back("format change"); }
    void onListRightClick(NMHDR* header, LRESULT* result)
    {
        log.push_back("right click " + std::to_string(header->idFrom));
        *result = 5;
    }
    LRESULT onEncoder(WPARAM kind, LPARAM value)
    {
        log.push_back("base encoder");
        // With kind 3 and value 42 this gives 3 * 1000 + 42 = 3042, which the inheritance test
        // expects from the base window.
        return static_cast<LRESULT>(kind) * 1000 + value;
    }
};

const MessageMap* BaseWindow::messageMap()
{
    static constexpr MessageMapEntry entries[] = {
        On::Command<&BaseWindow::onOpen>(IdOpen),
        On::Command<&BaseWindow::onSave>(IdSave),
        On::CommandRange<&BaseWindow::onPreset>(200, 209),
        On::Control<&BaseWindow::onFormatChange>(SelChange, IdFormatCombo),
        On::Notify<&BaseWindow::onListRightClick>(NM_RCLICK, IdList),
        On::Message<&BaseWindow::onEncoder>(EncoderMessage),
    };
    // Chaining to CWnd's map means ids with no entry here fall through to the framework's default
    // handling.
    static constexpr MessageMap map {&CWnd::messageMap, entries};
    return &map;
}

// Overrides one command and the encoder message, inherits the rest.
class DerivedWindow : public BaseWindow {
public:
    static const MessageMap* messageMap();
    const MessageMap* GetMessageMap() const override { return messageMap(); }

private:
    void onSave() { log.push_back("derived save"); }
    LRESULT onEncoder(WPARAM, LPARAM)
    {
        log.push_back("derived encoder");
        return -1;
    }
};

const MessageMap* DerivedWindow::messageMap()
{
    static constexpr MessageMapEntry entries[] = {
        On::Command<&DerivedWindow::onSave>(IdSave),
        On::Message<&DerivedWindow::onEncoder>(EncoderMessage),
    };
    // Entries here are searched before BaseWindow's, so IdSave and EncoderMessage reach the
    // derived handlers while IdOpen and the rest are found in the base map.
    static constexpr MessageMap map {&BaseWindow::messageMap, entries};
    return &map;
}

template <typename Window>
struct Created : Window {
    // Creating under HWND_MESSAGE gives a message-only window, so SendMessage runs the real window
    // procedure without any visible window.
    Created() { EXPECT_TRUE(this->CreateEx(0, nullptr, "map", 0, 0, 0, 100, 100, HWND_MESSAGE, nullptr)); }
};

std::vector<std::string> take(std::vector<std::string>& log)
{
    // Hands back everything logged so far and leaves the log empty, so each check sees only the
    // entries its own messages caused.
    return std::exchange(log, {});
}

using Log = std::vector<std::string>;

} // namespace

TEST(MessageMap, DerivedEntriesWinAndTheRestIsInherited)
{
    Created<BaseWindow> base;
    Created<DerivedWindow> derived;
    for (CWnd* window : {static_cast<CWnd*>(&base), static_cast<CWnd*>(&derived)}) {
        window->SendMessage(WM_COMMAND, MAKEWPARAM(IdOpen, 0), 0);
        window->SendMessage(WM_COMMAND, MAKEWPARAM(IdSave, 0), 0);
    }
    EXPECT_EQ(take(base.log), (Log {"base open", "base save"}));
    EXPECT_EQ(take(derived.log), (Log {"base open", "derived save"}));

    // 3042 is the base handler's 3 * 1000 + 42; the derived override returns -1 for the same
    // message.
    EXPECT_EQ(base.SendMessage(EncoderMessage, 3, 42), 3042);
    EXPECT_EQ(derived.SendMessage(EncoderMessage, 3, 42), -1);
    EXPECT_EQ(take(base.log), (Log {"base encoder"}));
    EXPECT_EQ(take(derived.log), (Log {"derived encoder"}));
}

TEST(MessageMap, CommandRangesAndNotificationCodes)
{
    Created<DerivedWindow> window;
    HWND combo = createChild(StandInControl::className(), window.m_hWnd, IdFormatCombo);
    ASSERT_TRUE(combo);
    // Real control notifications carry the sending control's handle in lParam, so the cases pass
    // it the same way.
    const LPARAM comboHandle = reinterpret_cast<LPARAM>(combo);

    struct Case {
        WPARAM wParam;
        LPARAM lParam;
        Log want;
    } cases[] = {
        {MAKEWPARAM(200, 0), 0, {"preset 200"}},
        {MAKEWPARAM(209, 0), 0, {"preset 209"}},
        {MAKEWPARAM(210, 0), 0, {}},                         // just past the range
        {MAKEWPARAM(IdOpen, 1), 0, {"base open"}},           // an accelerator is the menu command
        {MAKEWPARAM(IdFormatCombo, SelChange), comboHandle, {"format change"}},
        {MAKEWPARAM(IdFormatCombo, 0), comboHandle, {}},     // another code from the same control
        {MAKEWPARAM(IdOpen, SelChange), comboHandle, {}},    // the code from another id
    };
    for (const auto& c : cases) {
        window.SendMessage(WM_COMMAND, c.wParam, c.lParam);
        EXPECT_EQ(take(window.log), c.want) << "id " << LOWORD(c.wParam) << " code " << HIWORD(c.wParam);
    }
}

TEST(MessageMap, NotificationsByCodeAndIdWithTheirResult)
{
    Created<DerivedWindow> window;
    HWND list = createChild(StandInControl::className(), window.m_hWnd, IdList);
    // Fields are the sending window, its id and the notification code, in that order.
    NMHDR header {list, IdList, NM_RCLICK};
    EXPECT_EQ(window.SendMessage(WM_NOTIFY, IdList, reinterpret_cast<LPARAM>(&header)), 5);
    EXPECT_EQ(take(window.log), (Log {"right click 1006"}));

    header.code = NM_CLICK; // nobody listens for a left click
    // An unmatched notification gets 0 back, the default procedure's answer.
    EXPECT_EQ(window.SendMessage(WM_NOTIFY, IdList, reinterpret_cast<LPARAM>(&header)), 0);
    // Same code from id 1007: no entry matches, so nothing is logged.
    header = NMHDR {list, 1007, NM_RCLICK};
    window.SendMessage(WM_NOTIFY, 1007, reinterpret_cast<LPARAM>(&header));
    EXPECT_TRUE(take(window.log).empty());
}

TEST(MessageMap, UnhandledMessagesReachTheDefaultProcedure)
{
    Created<DerivedWindow> window;
    // The default procedure keeps the window text.
    window.SetWindowText("Lumo Video Converter");
    CString text;
    window.GetWindowText(text);
    EXPECT_STREQ(text, "Lumo Video Converter");
    // An empty log shows that no map entry fired for the text messages.
    EXPECT_TRUE(window.log.empty());
}
