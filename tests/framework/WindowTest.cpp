// Windows bound to framework objects: subclassing, reflection of a
// parent's notifications back to the child control, the handle map's
// lifetimes and the PreTranslateMessage chain.
#include "FrameworkTestSupport.h"
#include "framework/CDC.h"
#include "framework/CWinApp.h"
#include "framework/CWnd.h"
#include "platform/controls/Controls.h"

#include <algorithm>
#include <future>
#include <gtest/gtest.h>
#include <thread>
#include <string>
#include <vector>

using lumo::test::createChild;
using lumo::test::createMessageOnlyWindow;
using lumo::test::StandInControl;

namespace {

using Log = std::vector<std::string>;

constexpr int IdLink = 1050;
constexpr int IdButton = 1002;
// Notification code for a click, carried in the high word of WM_COMMAND's wParam.
constexpr UINT Clicked = 0;
// The control type the colour handler is given for WM_CTLCOLORSTATIC, checked in the colour test.
constexpr UINT CtlColorStatic = 6;

// The parent: records its own command and notification handling.
class ParentWindow : public CWnd {
public:
    static const MessageMap* messageMap();
    const MessageMap* GetMessageMap() const override { return messageMap(); }
    Log log;

private:
    void onLink() { log.push_back("parent link"); }
    void onButton() { log.push_back("parent button"); }
    void onLinkNotify(NMHDR*, LRESULT*) { log.push_back("parent notify"); }
};

const MessageMap* ParentWindow::messageMap()
{
    static constexpr MessageMapEntry entries[] = {
        On::Command<&ParentWindow::onLink>(IdLink),
        On::Command<&ParentWindow::onButton>(IdButton),
        On::Notify<&ParentWindow::onLinkNotify>(NM_CLICK, IdLink),
    };
    static constexpr MessageMap map {&CWnd::messageMap, entries};
    return &map;
}

// A label that takes its click away from the parent and picks its own
// colours, like the hyperlink label.
class LinkLabel : public CWnd {
public:
    static const MessageMap* messageMap();
    const MessageMap* GetMessageMap() const override { return messageMap(); }
    Log log;
    bool procedureWasOriginalInPreSubclass = false;

protected:
    void PreSubclassWindow() override
    {
        log.push_back("pre-subclass");
        procedureWasOriginalInPreSubclass =
            reinterpret_cast<WNDPROC>(GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC)) == StandInControl::procedure();
    }

private:
    void onClicked() { log.push_back("link clicked"); }
    void onNotify(NMHDR*, LRESULT* result)
    {
        log.push_back("link notify");
        *result = 9;
    }
    // Runs on the parent's WM_CTLCOLOR messages for this control; it sets colours on the parent's
    // device context and returns the brush as the parent's answer.
    HBRUSH ctlColor(CDC* dc, UINT ctlType)
    {
        log.push_back("colour " + std::to_string(ctlType));
        dc->SetTextColor(RGB(0, 0, 238));
        dc->SetBkMode(TRANSPARENT);
        // A stock brush, so nothing has to free it after it is handed back.
        return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    }
    LRESULT onDrawItem(WPARAM, LPARAM item)
    {
        // The logged itemState is ODS_FOCUS, 16, in the owner-draw test.
        log.push_back("draw item " + std::to_string(reinterpret_cast<DRAWITEMSTRUCT*>(item)->itemState));
        return TRUE;
    }
    LRESULT onMeasureItem(WPARAM, LPARAM item)
    {
        reinterpret_cast<MEASUREITEMSTRUCT*>(item)->itemHeight = 31;
        return TRUE;
    }
};

const MessageMap* LinkLabel::messageMap()
{
    static constexpr MessageMapEntry entries[] = {
        On::ReflectedCommand<&LinkLabel::onClicked>(Clicked),
        On::ReflectedNotify<&LinkLabel::onNotify>(NM_CLICK),
        On::ReflectedCtlColor<&LinkLabel::ctlColor>(),
        On::Message<&LinkLabel::onDrawItem>(ReflectedMessage(WM_DRAWITEM)),
        On::Message<&LinkLabel::onMeasureItem>(ReflectedMessage(WM_MEASUREITEM)),
    };
    static constexpr MessageMap map {&CWnd::messageMap, entries};
    return &map;
}

// A button that sees its click and lets the parent see it too, like the
// hover button.
class SharingButton : public CWnd {
public:
    static const MessageMap* messageMap();
    const MessageMap* GetMessageMap() const override { return messageMap(); }
    Log log;

private:
    // Returning FALSE lets the parent's entry for the same command run after this one.
    BOOL onClicked()
    {
        log.push_back("button clicked");
        return FALSE;
    }
};

const MessageMap* SharingButton::messageMap()
{
    static constexpr MessageMapEntry entries[] = {
        On::ReflectedCommand<&SharingButton::onClicked>(Clicked),
    };
    static constexpr MessageMap map {&CWnd::messageMap, entries};
    return &map;
}

class ReflectionTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", 0, 0, 0, 200, 100, HWND_MESSAGE, nullptr));
        linkHandle = createChild(StandInControl::className(), parent.m_hWnd, IdLink);
        buttonHandle = createChild(StandInControl::className(), parent.m_hWnd, IdButton);
        // Binding both controls makes the parent's notifications reflect back to these objects.
        ASSERT_TRUE(link.SubclassWindow(linkHandle));
        ASSERT_TRUE(button.SubclassWindow(buttonHandle));
        // Drops the pre-subclass entry so the tests see only what their own messages log.
        link.log.clear();
    }

    // Builds WM_COMMAND the way a control sends it, with id and code in wParam and its handle in
    // lParam, and delivers it to the parent.
    LRESULT command(HWND control, int id, UINT code)
    {
        return parent.SendMessage(WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
    }

    ParentWindow parent;
    LinkLabel link;
    SharingButton button;
    HWND linkHandle = nullptr;
    HWND buttonHandle = nullptr;
};

} // namespace

TEST_F(ReflectionTest, CommandGoesToTheChildFirst)
{
    command(linkHandle, IdLink, Clicked);
    EXPECT_EQ(link.log, (Log {"link clicked"}));
    // Neither "parent link" nor anything else reaches the parent log, because the void reflected
    // handler took the command.
    EXPECT_TRUE(parent.log.empty()) << "a void reflected handler keeps the command from the parent";

    command(buttonHandle, IdButton, Clicked);
    EXPECT_EQ(button.log, (Log {"button clicked"}));
    // The button logs first and then the parent's entry runs, because the child returned FALSE.
    EXPECT_EQ(parent.log, (Log {"parent button"})) << "FALSE from the child lets the parent have it";

    // A code the child has no entry for is the parent's alone.
    link.log.clear();
    parent.log.clear();
    // Code 5 has no reflected entry in LinkLabel, so the link logs nothing.
    command(linkHandle, IdLink, 5);
    EXPECT_TRUE(link.log.empty());
}

TEST_F(ReflectionTest, NotifyIsTakenByTheChildWithItsResult)
{
    NMHDR header {linkHandle, IdLink, NM_CLICK};
    // The parent's result is the 9 the child stored, and the parent's own NM_CLICK entry does not
    // run.
    EXPECT_EQ(parent.SendMessage(WM_NOTIFY, IdLink, reinterpret_cast<LPARAM>(&header)), 9);
    EXPECT_EQ(link.log, (Log {"link notify"}));
    EXPECT_TRUE(parent.log.empty());

    // From a control without a framework object, the parent's entry runs.
    HWND plain = createChild(StandInControl::className(), parent.m_hWnd, IdLink);
    header.hwndFrom = plain;
    parent.SendMessage(WM_NOTIFY, IdLink, reinterpret_cast<LPARAM>(&header));
    EXPECT_EQ(parent.log, (Log {"parent notify"}));
}

TEST_F(ReflectionTest, ControlColourComesFromTheChild)
{
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_TRUE(dc);
    SetTextColor(dc, RGB(0, 0, 0));
    // For WM_CTLCOLORSTATIC the device context travels in wParam and the control's handle in
    // lParam; the handle is what selects the child.
    const LRESULT brush = parent.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                             reinterpret_cast<LPARAM>(linkHandle));
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(brush), GetStockObject(NULL_BRUSH));
    EXPECT_EQ(link.log, (Log {"colour " + std::to_string(CtlColorStatic)}));
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 238)) << "the child's handler drew on the parent's context";
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);

    // The button has no colour entry: the parent's default answers.
    EXPECT_EQ(parent.SendMessage(WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc),
                                 reinterpret_cast<LPARAM>(buttonHandle)),
              0);
    DeleteDC(dc);
}

TEST_F(ReflectionTest, OwnerDrawRecordsReachTheControl)
{
    // Fields in order: control type, id, item, action, state ODS_FOCUS, the control's handle, no
    // device context, the item rectangle and no item data.
    DRAWITEMSTRUCT draw {ODT_BUTTON, IdLink, 0, ODA_DRAWENTIRE, ODS_FOCUS, linkHandle, nullptr, {0, 0, 50, 20}, 0};
    EXPECT_EQ(parent.SendMessage(WM_DRAWITEM, IdLink, reinterpret_cast<LPARAM>(&draw)), TRUE);
    EXPECT_EQ(link.log, (Log {"draw item 16"}));

    // The measure record names its control only by id.
    MEASUREITEMSTRUCT measure {ODT_BUTTON, IdLink, 0, 0, 0, 0};
    // The record carries only IdLink, so the framework must find the control by that id; it
    // reaches LinkLabel, which sets the height to 31.
    parent.SendMessage(WM_MEASUREITEM, IdLink, reinterpret_cast<LPARAM>(&measure));
    EXPECT_EQ(measure.itemHeight, 31u);
    measure = MEASUREITEMSTRUCT {ODT_BUTTON, IdButton, 0, 0, 0, 0};
    parent.SendMessage(WM_MEASUREITEM, IdButton, reinterpret_cast<LPARAM>(&measure));
    // The button has no measure entry, so the height keeps its initial 0.
    EXPECT_EQ(measure.itemHeight, 0u);
}

TEST_F(ReflectionTest, ReflectedNumbersSentAsMessagesAreNotReflections)
{
    // Any process may send numbers in this range; the records they would
    // point to do not exist.
    const LPARAM bogus = 0x10;
    for (UINT message : {ReflectedMessage(WM_CTLCOLOR_FAMILY), ReflectedMessage(WM_DRAWITEM),
                         ReflectedMessage(WM_MEASUREITEM), ReflectedMessage(WM_COMMAND)})
        EXPECT_EQ(link.SendMessage(message, 0, bogus), 0);
    EXPECT_TRUE(link.log.empty());
}

TEST_F(ReflectionTest, SubclassedControlKeepsItsOwnProcedure)
{
    EXPECT_TRUE(link.procedureWasOriginalInPreSubclass);
    EXPECT_EQ(CWnd::FromHandlePermanent(linkHandle), &link);

    StandInControl::seen().clear();
    EXPECT_EQ(link.SendMessage(StandInControl::Probe), StandInControl::ProbeAnswer);
    link.SetWindowText("http://www.example.com/");
    CString text;
    link.GetWindowText(text);
    EXPECT_STREQ(text, "http://www.example.com/");
    EXPECT_NE(std::find(StandInControl::seen().begin(), StandInControl::seen().end(), StandInControl::Probe),
              StandInControl::seen().end());

    // A second object cannot take a window that is already bound.
    LinkLabel other;
    // SubclassWindow refuses a handle already bound to another object.
    EXPECT_FALSE(other.SubclassWindow(linkHandle));

    EXPECT_EQ(link.UnsubclassWindow(), linkHandle);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(linkHandle, GWLP_WNDPROC)), StandInControl::procedure());
    EXPECT_EQ(CWnd::FromHandlePermanent(linkHandle), nullptr);
    command(linkHandle, IdLink, Clicked);
    EXPECT_EQ(parent.log, (Log {"parent link"})) << "no reflection once the object has let go";
    EXPECT_TRUE(IsWindow(linkHandle)) << "letting go does not destroy the control";
}

// ------------------------------------------------------------ lifetimes

namespace {

class Tracked : public CWnd {
public:
    static const MessageMap* messageMap();
    const MessageMap* GetMessageMap() const override { return messageMap(); }
    explicit Tracked(Log& log_, bool deleteItself_ = false)
        : log(log_)
        , deleteItself(deleteItself_)
    {
    }
    // Logs even when only the CWnd part of the object is still running.
    ~Tracked() override { log.push_back("object gone"); }

protected:
    void PostNcDestroy() override
    {
        log.push_back("post nc destroy");
        // Only objects made with new may pass true; PostNcDestroy is the last call the framework
        // makes for the window.
        if (deleteItself)
            delete this;
    }

private:
    int onCreate(CREATESTRUCTA* create)
    {
        // Logs the window name from the create record; returning 0 lets creation go on.
        log.push_back(std::string("create ") + create->lpszName);
        return 0;
    }
    void onDestroy() { log.push_back("destroy"); }
    // Refers to a log owned by the test, which must outlive this object because its destructor
    // still writes to it.
    Log& log;
    bool deleteItself;
};

const MessageMap* Tracked::messageMap()
{
    static constexpr MessageMapEntry entries[] = {
        On::Create<&Tracked::onCreate>(),
        On::Destroy<&Tracked::onDestroy>(),
    };
    static constexpr MessageMap map {&CWnd::messageMap, entries};
    return &map;
}

} // namespace

TEST(HandleMap, ObjectAndWindowEndTogether)
{
    Log log;
    HWND handle = nullptr;
    {
        Tracked window(log);
        ASSERT_TRUE(window.CreateEx(0, nullptr, "tracked", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr));
        handle = window.m_hWnd;
        EXPECT_EQ(CWnd::FromHandlePermanent(handle), &window);
    }
    // Destroying the object destroys its window too.
    EXPECT_FALSE(IsWindow(handle)) << "the object took its window with it";
    EXPECT_EQ(CWnd::FromHandlePermanent(handle), nullptr);
    // By then only the CWnd part is left, so the derived class's handlers
    // no longer run.
    EXPECT_EQ(log, (Log {"create tracked", "object gone"}));

    // The other way round: the window goes first, the object lets go.
    log.clear();
    // Declared after log, so it is destroyed first and its destructor can still write "object
    // gone" into a live log.
    Tracked window(log);
    ASSERT_TRUE(window.CreateEx(0, nullptr, "second", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr));
    handle = window.m_hWnd;
    // When the window is destroyed first, the destroy handler and PostNcDestroy run, m_hWnd is
    // cleared and the object stays alive.
    EXPECT_TRUE(DestroyWindow(handle));
    EXPECT_EQ(window.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(handle), nullptr);
    // "object gone" is missing here because the stack object lives until the end of the test.
    EXPECT_EQ(log, (Log {"create second", "destroy", "post nc destroy"}));
}

TEST(HandleMap, HeapObjectCanDeleteItselfWithItsWindow)
{
    Log log;
    auto* window = new Tracked(log, true);
    ASSERT_TRUE(window->CreateEx(0, nullptr, "heap", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr));
    EXPECT_TRUE(window->DestroyWindow());
    // "object gone" right after "post nc destroy" shows that PostNcDestroy deleted the object, so
    // the test must not delete it.
    EXPECT_EQ(log, (Log {"create heap", "destroy", "post nc destroy", "object gone"}));
}

TEST(HandleMap, SubclassedControlDestroyedUnderTheObject)
{
    HWND parent = createMessageOnlyWindow(StandInControl::className());
    HWND control = createChild(StandInControl::className(), parent, 7);
    CWnd object;
    ASSERT_TRUE(object.SubclassWindow(control));
    StandInControl::seen().clear();
    // Destroying the parent also destroys the child, and the object is left unbound.
    DestroyWindow(parent);
    EXPECT_EQ(object.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(control), nullptr);
    // The control's own procedure still saw its end.
    EXPECT_EQ(std::count(StandInControl::seen().begin(), StandInControl::seen().end(), WM_NCDESTROY), 2);
}

TEST(HandleMap, WindowOfAnotherThreadCannotBeSubclassed)
{
    std::promise<HWND> made;
    std::promise<void> done;
    // The window belongs to this thread and is destroyed there; the thread waits on done so the
    // window outlives the checks.
    std::thread owner([&] {
        HWND window = createMessageOnlyWindow(StandInControl::className());
        made.set_value(window);
        done.get_future().wait();
        DestroyWindow(window);
    });
    HWND foreign = made.get_future().get();
    CWnd object;
    // Subclassing fails across threads, and both the object and the window's procedure are left as
    // they were.
    EXPECT_FALSE(object.SubclassWindow(foreign));
    EXPECT_EQ(object.m_hWnd, nullptr);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(foreign, GWLP_WNDPROC)), StandInControl::procedure());
    done.set_value();
    owner.join();
}

TEST(HandleMap, TemporaryObjectsForUnknownWindows)
{
    HWND plain = createMessageOnlyWindow(StandInControl::className());
    // An unknown window gets a temporary object, the same one on each call, which is never entered
    // in the permanent map.
    CWnd* temporary = CWnd::FromHandle(plain);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(temporary->m_hWnd, plain);
    EXPECT_EQ(CWnd::FromHandle(plain), temporary);
    EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);

    // Drops every temporary object but leaves its window alone.
    CWnd::DeleteTempMap();
    EXPECT_TRUE(IsWindow(plain)) << "dropping a temporary must not destroy the window";

    DestroyWindow(plain);
    // A destroyed handle gives no object.
    EXPECT_EQ(CWnd::FromHandle(plain), nullptr);

    // A bound window always gives its own object.
    CWnd bound;
    ASSERT_TRUE(bound.CreateEx(0, nullptr, "bound", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr));
    EXPECT_EQ(CWnd::FromHandle(bound.m_hWnd), &bound);
    CWnd second;
    // Attaching to a window that already has an object fails.
    EXPECT_FALSE(second.Attach(bound.m_hWnd));
}

// ------------------------------------------------ PreTranslateMessage

namespace {

class Translating : public CWnd {
public:
    Translating(std::string name_, Log& log_)
        : name(std::move(name_))
        , log(log_)
    {
    }
    // The message number this window takes in PreTranslateMessage; the default 0 matches no
    // message these tests build.
    UINT consumes = 0;

    BOOL PreTranslateMessage(MSG* msg) override
    {
        log.push_back(name);
        // TRUE stops the walk here; FALSE passes the message up to the next framework window.
        return msg->message == consumes;
    }

private:
    std::string name;
    Log& log;
};

class PreTranslateTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(top.CreateEx(0, nullptr, "top", 0, 0, 0, 300, 300, HWND_MESSAGE, nullptr));
        ASSERT_TRUE(middle.CreateEx(0, nullptr, "middle", WS_CHILD, 0, 0, 200, 200, top.m_hWnd, nullptr));
        // A window without a framework object sits between middle and leaf.
        plain = createChild(StandInControl::className(), middle.m_hWnd, 3);
        // Leaf sits under the plain window, so the walk from leaf must skip a window that has no
        // object.
        ASSERT_TRUE(leaf.CreateEx(0, nullptr, "leaf", WS_CHILD, 0, 0, 10, 10, plain, nullptr));
    }

    MSG message(UINT id)
    {
        // Every test message is addressed to leaf, where the walk begins.
        return MSG {leaf.m_hWnd, id, 0, 0, 0, {0, 0}};
    }

    Log log;
    Translating top {"top", log};
    Translating middle {"middle", log};
    Translating leaf {"leaf", log};
    HWND plain = nullptr;
};

} // namespace

TEST_F(PreTranslateTest, WalksUpToTheStopWindow)
{
    MSG msg = message(WM_KEYDOWN);
    // With top as the stop window, the walk reaches leaf, middle and top in that order, skipping
    // the plain window, and top is asked too.
    EXPECT_FALSE(CWnd::WalkPreTranslateTree(top.m_hWnd, &msg));
    EXPECT_EQ(log, (Log {"leaf", "middle", "top"}));

    log.clear();
    // With middle as the stop window, top is never asked.
    EXPECT_FALSE(CWnd::WalkPreTranslateTree(middle.m_hWnd, &msg));
    EXPECT_EQ(log, (Log {"leaf", "middle"}));

    log.clear();
    middle.consumes = WM_KEYDOWN;
    EXPECT_TRUE(CWnd::WalkPreTranslateTree(top.m_hWnd, &msg));
    EXPECT_EQ(log, (Log {"leaf", "middle"})) << "the chain stops at the window that took it";
}

TEST_F(PreTranslateTest, ApplicationLoopDispatchesOnlyWhatNobodyTook)
{
    // The main window is where PumpMessage's walk stops.
    CWinApp app("PreTranslateTest");
    app.m_pMainWnd = &top;
    middle.consumes = WM_KEYDOWN;
    HWND target = createChild(StandInControl::className(), leaf.m_hWnd, 4);
    // Whatever other tests left in this thread's queue goes first.
    for (MSG pending; PeekMessageA(&pending, nullptr, 0, 0, PM_REMOVE);)
        DispatchMessageA(&pending);
    log.clear();
    StandInControl::seen().clear();

    PostMessageA(target, WM_KEYDOWN, 'A', 0);
    PostMessageA(target, WM_KEYUP, 'A', 0);
    ASSERT_TRUE(app.PumpMessage());
    ASSERT_TRUE(app.PumpMessage());
    EXPECT_EQ(log, (Log {"leaf", "middle", "leaf", "middle", "top"}));
    EXPECT_EQ(StandInControl::seen(), (std::vector<UINT> {WM_KEYUP}));

    PostQuitMessage(4);
    EXPECT_FALSE(app.PumpMessage());
    // The quit's code 4, taken by PumpMessage, comes back as ExitInstance's result.
    EXPECT_EQ(app.ExitInstance(), 4);
    // Removes any quit still queued so it cannot end a later test's loop on this thread.
    for (MSG quit; PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);) {
    }
}
