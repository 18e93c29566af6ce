// Where windows open when the program gives no position: in the middle of
// the monitor that holds the pointer; owned dialogs over their owner.
#include "tests/dialogs/DialogTestSupport.h"

#include <cstdlib>

namespace lumo::test {
namespace {

using display::Headless;

class PlacementTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // Two monitors side by side, the right one smaller and lower.
        Headless::driver().setMonitors({RECT {0, 0, 640, 768}, RECT {640, 200, 1024, 600}});
    }
    void TearDown() override
    {
        Headless::driver().setMonitors({});
        DialogTest::TearDown();
    }
    static void expectCentredIn(HWND window, const RECT& area)
    {
        const POINT c = centreOf(window);
        EXPECT_NEAR(c.x, (area.left + area.right) / 2, 1);
        EXPECT_NEAR(c.y, (area.top + area.bottom) / 2, 1);
    }
};

TEST_F(PlacementTest, UnplacedWindowsOpenOnThePointersMonitorAndOwnedOnesOverTheirOwner)
{
    const RECT left {0, 0, 640, 768}, right {640, 200, 1024, 600};
    struct Case {
        POINT pointer;
        RECT expected;
    };
    for (const Case& c : {Case {{900, 300}, right}, Case {{100, 700}, left}}) {
        SCOPED_TRACE(c.pointer.x);
        Headless::mouseMove(c.pointer.x, c.pointer.y);
        Headless::runUntilIdle();

        HWND window = CreateWindowExA(0, "DialogOwner", "Default", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT,
                                      0, 300, 200, nullptr, nullptr, nullptr, nullptr);
        made_.push_back(window);
        expectCentredIn(window, c.expected);

        // A dialog template at 0, 0 without an owner, as the main window's.
        auto t = dialogTemplate({});
        t.x = t.y = 0;
        expectCentredIn(modeless(t), c.expected);
        t.style |= DS_CENTER;
        expectCentredIn(modeless(t), c.expected);
    }

    // Owned and centred: over the owner, wherever the pointer is.
    HWND ownerWindow = owner();
    RECT ownerRect {};
    GetWindowRect(ownerWindow, &ownerRect);
    auto t = dialogTemplate({});
    t.style |= DS_CENTER;
    expectCentredIn(modeless(t, ownerWindow), ownerRect);
    // A given position stays as given (relative to the owner's client area).
    auto placed = dialogTemplate({});
    HWND dialog = modeless(placed);
    RECT r {};
    GetWindowRect(dialog, &r);
    RECT units {10, 10, 0, 0};
    MapDialogRect(dialog, &units);
    EXPECT_EQ(r.left, units.left);
    EXPECT_EQ(r.top, units.top);

    MONITORINFO info {sizeof info, {}, {}, 0};
    ASSERT_TRUE(GetMonitorInfoA(MonitorFromPoint(POINT {5000, 300}, MONITOR_DEFAULTTONEAREST), &info));
    EXPECT_EQ(info.rcMonitor.left, 640);
    EXPECT_EQ(info.dwFlags, 0u);
    EXPECT_EQ(MonitorFromPoint(POINT {5000, 300}, MONITOR_DEFAULTTONULL), nullptr);
}

} // namespace
} // namespace lumo::test
