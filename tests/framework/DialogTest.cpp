// Dialogs made from templates on the headless display, run modally through
// the framework's loop and answered by synthetic keys.
#include "framework/AfxMessageBox.h"
#include "framework/CDialog.h"
#include "framework/CEdit.h"
#include "framework/CWinApp.h"
#include "framework/DialogTable.h"
#include "platform/display/Headless.h"

#include <functional>
#include <gtest/gtest.h>

using lumo::display::Headless;

namespace {

// These ids name the edit and the check box, both in the template and in data exchange.
constexpr int IdName = 1000;
constexpr int IdStartUp = 1001;

// The template holds an edit, an auto check box, a default Close button with IDOK and a Cancel
// button. Because Close is the default button, Return ends the dialog with IDOK.
DLGTEMPLATE makeTemplate()
{
    DLGTEMPLATE t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.title = "Tip of the Day";
    t.cx = 200;
    t.cy = 100;
    t.controls = {
        {WC_EDITA, "", IdName, 10, 10, 120, 12, WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, {}},
        {WC_BUTTONA, "&Show Tips on StartUp", IdStartUp, 10, 30, 120, 10, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
         0, {}},
        {WC_BUTTONA, "&Close", IDOK, 140, 10, 50, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, {}},
        {WC_BUTTONA, "Cancel", IDCANCEL, 140, 30, 50, 14, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, {}},
    };
    return t;
}

const DLGTEMPLATE& tipTemplate()
{
    // The static keeps the template alive for the whole process, since the resource table holds a
    // pointer to it.
    static const DLGTEMPLATE t = makeTemplate();
    return t;
}

// This is the id that the table registered in SetUpTestSuite maps to the template.
constexpr UINT TipTemplateId = 137;

// Counts the keys that pass PreTranslateMessage on their way to a control,
// as the hover button relays them to its tooltip.
class KeyWatcher : public CWnd {
public:
    int keys = 0;
    // Only WM_KEYDOWN is counted. Returning FALSE lets every message carry on to the edit.
    BOOL PreTranslateMessage(MSG* msg) override
    {
        keys += msg->message == WM_KEYDOWN;
        return FALSE;
    }
};

class TipDialog : public CDialog {
public:
    explicit TipDialog(CWnd* parent = nullptr)
        : CDialog(TipTemplateId, parent)
    {
    }
    // name starts as "old" so the tests can tell whether data exchange wrote back into it.
    CString name {"old"};
    int startUp = 0;
    int endInInit = 0;
    int systemMenuItems = 0;
    HWND owner = nullptr;
    BOOL ownerEnabledDuringRun = TRUE;
    KeyWatcher nameEdit;

protected:
    // DDX_Control binds the edit control to nameEdit. The modeless test checks that GetDlgItem
    // then returns nameEdit.
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Control(dx, IdName, nameEdit);
        DDX_Text(dx, IdName, name);
        DDX_Check(dx, IdStartUp, startUp);
    }
    BOOL OnInitDialog() override
    {
        // The modeless test shows this base call puts name into the edit before the rest runs.
        CDialog::OnInitDialog();
        // As the main window adds its About entry.
        if (CMenu* system = GetSystemMenu(FALSE)) {
            const int before = system->GetMenuItemCount();
            system->AppendMenu(MF_SEPARATOR);
            system->AppendMenu(MF_STRING, 16, "&About Lumo Video Converter...");
            // The separator and the string add two items, which the first test checks.
            systemMenuItems = system->GetMenuItemCount() - before;
        }
        // The owner's enabled state is read while the dialog is set up, i.e. while it runs.
        if (owner)
            ownerEnabledDuringRun = ::IsWindowEnabled(owner);
        // Ending from inside OnInitDialog makes DoModal return this value without waiting for
        // input.
        if (endInInit)
            EndDialog(endInInit);
        return TRUE;
    }
};

// The owner hears WM_ENTERIDLE once the dialog waits for input, and only
// then does the user start typing.
class Owner : public CWnd {
public:
    static const MessageMap* messageMap();
    const MessageMap* GetMessageMap() const override { return messageMap(); }
    std::function<void()> user;
    int idles = 0;
    HWND idleDialog = nullptr;

private:
    // The lParam of WM_ENTERIDLE carries the waiting window, which is kept for later use. The user
    // script plays only on the first idle, since later idles would replay it.
    LRESULT onEnterIdle(WPARAM, LPARAM dialog)
    {
        idleDialog = reinterpret_cast<HWND>(dialog);
        if (idles++ == 0 && user)
            user();
        return 0;
    }
};

const MessageMap* Owner::messageMap()
{
    static constexpr MessageMapEntry entries[] = {
        On::Message<&Owner::onEnterIdle>(WM_ENTERIDLE),
    };
    static constexpr MessageMap map {&CWnd::messageMap, entries};
    return &map;
}

class DialogTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static const bool opened = Headless::open();
        ASSERT_TRUE(opened);
        InitCommonControls();
        // The array is static so the table the framework keeps stays valid after this function
        // returns.
        static const DialogResource dialogs[] = {{TipTemplateId, &tipTemplate()}};
        AfxSetResourceDialogs(dialogs);
    }
    void SetUp() override
    {
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 0, 0, 400, 300,
                                   nullptr, nullptr));
        Headless::runUntilIdle();
    }
    void TearDown() override
    {
        owner.DestroyWindow();
        Headless::runUntilIdle();
    }

    Owner owner;
};

} // namespace

TEST_F(DialogTest, AnsweredByKeysItsDataComesBack)
{
    // The script types into the focused edit, tabs to the check box, and toggles it with Space.
    // Return then presses the default Close button.
    owner.user = [] {
        Headless::typeText("clip");
        Headless::pressKey(VK_TAB);
        Headless::pressKey(VK_SPACE);
        Headless::pressKey(VK_RETURN);
    };
    TipDialog dialog(&owner);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_NE(dialog.name.Find("clip"), -1) << static_cast<LPCSTR>(dialog.name);
    EXPECT_EQ(dialog.startUp, 1);
    // The four letters of "clip" alone give four key-downs.
    EXPECT_GE(dialog.nameEdit.keys, 4) << "the edit's keys passed PreTranslateMessage";
    EXPECT_EQ(dialog.systemMenuItems, 2) << "the About entry was appended to the system menu";
    EXPECT_EQ(dialog.m_hWnd, nullptr) << "the window is gone after the run";
}

TEST_F(DialogTest, EscapeCancelsAndKeepsTheMembers)
{
    owner.user = [] {
        // Escape ends with IDCANCEL and no data comes back, so name keeps "old" and startUp keeps
        // 1.
        Headless::typeText("zzz");
        Headless::pressKey(VK_ESCAPE);
    };
    TipDialog dialog(&owner);
    dialog.startUp = 1;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_STREQ(dialog.name, "old");
    EXPECT_EQ(dialog.startUp, 1);
}

TEST_F(DialogTest, CloseBoxCancels)
{
    // WM_CLOSE is posted to the dialog the owner saw idling, and the test expects it to end with
    // IDCANCEL.
    owner.user = [this] { PostMessageA(owner.idleDialog, WM_CLOSE, 0, 0); };
    TipDialog dialog(&owner);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(DialogTest, OwnerIsDisabledOnlyWhileTheDialogRuns)
{
    owner.user = [] { Headless::pressKey(VK_ESCAPE); };
    TipDialog dialog(&owner);
    // With owner set, OnInitDialog records whether the owner window was enabled while the dialog
    // ran.
    dialog.owner = owner.m_hWnd;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_FALSE(dialog.ownerEnabledDuringRun);
    EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST_F(DialogTest, EndedWhileBeingSetUpReturnsAtOnce)
{
    TipDialog dialog(&owner);
    dialog.endInInit = 77;
    // DoModal hands back the EndDialog value unchanged.
    EXPECT_EQ(dialog.DoModal(), 77);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(owner.idles, 0) << "the loop never waited";
    EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST_F(DialogTest, UnknownTemplateFails)
{
    // No template is registered under 4242, so DoModal fails with -1.
    CDialog dialog(4242u);
    EXPECT_EQ(dialog.DoModal(), -1);
}

TEST_F(DialogTest, ModelessDialogLivesUntilDestroyed)
{
    TipDialog dialog;
    // Create makes the dialog modeless; it lasts until DestroyWindow.
    ASSERT_TRUE(dialog.Create(TipTemplateId));
    EXPECT_EQ(CWnd::FromHandlePermanent(dialog.m_hWnd), &dialog);
    EXPECT_EQ(dialog.GetDlgItem(IdName), &dialog.nameEdit) << "data exchange bound the edit to its object";
    CString text;
    dialog.GetDlgItemText(IdName, text);
    EXPECT_STREQ(text, "old") << "OnInitDialog put the member into the control";

    // The bound edit replaces its whole text through the selection.
    dialog.nameEdit.UnsubclassWindow();
    CEdit edit;
    ASSERT_TRUE(edit.SubclassWindow(dialog.GetDlgItem(IdName)->m_hWnd));
    edit.SetSel(0, -1);
    edit.ReplaceSel("/home/user/output video/");
    int start = -1, end = -1;
    edit.GetSel(start, end);
    // The caret sits after the 24 characters of the new text, with no selection.
    EXPECT_EQ(start, 24);
    EXPECT_EQ(end, 24);
    dialog.GetDlgItemText(IdName, text);
    EXPECT_STREQ(text, "/home/user/output video/");

    EXPECT_TRUE(dialog.DestroyWindow());
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(edit.m_hWnd, nullptr) << "the control object let go with its window";
}

TEST_F(DialogTest, MessageBoxCarriesTheApplicationsNameAndIsAnsweredByKeys)
{
    // The application's name is what the test expects as the message box caption.
    CWinApp app("lumo-converter");
    owner.SetFocus();
    HWND box = nullptr;
    char caption[64] = {};
    owner.user = [&] {
        // The box is the dialog the owner hears idling.
        box = owner.idleDialog;
        GetWindowTextA(box, caption, sizeof caption);
        Headless::pressKey(VK_RETURN);
    };
    EXPECT_EQ(AfxMessageBox("Load file /tmp/a.avi failed."), IDOK);
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(caption, "lumo-converter");
    EXPECT_TRUE(owner.IsWindowEnabled()) << "the owner comes back after the box";
}
