/*
 * Turns a static control into a link that opens its target when clicked. Once the control has a
 * window, PreSubclassWindow adds SS_NOTIFY and takes the target from the window text or the window
 * text from the target. It also builds a plain and an underlined copy of the control's font,
 * shrinks the window to its text, loads a hand cursor and adds a tooltip showing the target. Hover
 * starts on the first mouse move and ends when a timer, polling the cursor position, finds it
 * outside, while the reflected control-colour message picks the hover, visited or link colour.
 * OpenLink tries the shell first and falls back to the browser command registered for .htm pages.
 */
#include "ui/controls/HyperlinkLabel.h"

#include "framework/AfxMessageBox.h"
#include "framework/CDC.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/Registry.h"
#include "platform/kernel/SearchPath.h"
#include "platform/shell/Shell.h"

#include <cstdio>
#include <string>

namespace {

// The one tool the tooltip holds; SetTarget updates it through the same identifier.
constexpr UINT ToolId = 1;
// The cursor the help program's module keeps for pointing at links.
constexpr WORD HandCursorResource = 106;

// The default value of a key, or the error that kept it from being read.
// A key that opens but whose value cannot be read counts as a failure too,
// so a half-registered browser is never started with an empty command.
LONG readRegistryDefault(HKEY root, LPCSTR subKey, std::string& out)
{
    HKEY key = nullptr;
    LONG result = RegOpenKeyExA(root, subKey, 0, KEY_QUERY_VALUE, &key);
    if (result != ERROR_SUCCESS)
        return result;
    // A value longer than MAX_PATH bytes fails to read and that error is returned; out is left
    // untouched on every failure.
    char value[MAX_PATH] = {};
    LONG size = sizeof value;
    // A null sub-key reads the key's own default value.
    result = RegQueryValueA(key, nullptr, value, &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS)
        return result;
    out = value;
    return ERROR_SUCCESS;
}

// The platform keeps its system modules in a folder of its own; that is
// where the help program lies.
std::string windowsDirectory()
{
    std::string folder = lumo::SearchPath::systemFolder();
    // Cut to MAX_PATH characters at most.
    if (folder.size() > MAX_PATH)
        folder.resize(MAX_PATH);
    return folder;
}

const char* openErrorText(INT_PTR code)
{
    // Texts for ShellExecuteA's error codes, all 32 or below; any other code gives null, and
    // ShowOpenError then prints the number.
    switch (code) {
    case 0: return "The operating system is out\nof memory or resources.";
    case SE_ERR_FNF: return "The specified file was not found.";
    case SE_ERR_PNF: return "The specified path was not found.";
    case SE_ERR_ACCESSDENIED: return "The operating system denied\naccess to the specified file.";
    case SE_ERR_OOM: return "There was not enough memory to complete the operation.";
    case ERROR_BAD_FORMAT: return "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image).";
    case SE_ERR_SHARE: return "A sharing violation occurred. ";
    case SE_ERR_ASSOCINCOMPLETE: return "The filename association is\nincomplete or invalid.";
    case SE_ERR_DDETIMEOUT: return "The DDE transaction could not\nbe completed because the request timed out.";
    case SE_ERR_DDEFAIL: return "The DDE transaction failed.";
    case SE_ERR_DDEBUSY:
        return "The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed.";
    case SE_ERR_NOASSOC: return "There is no application associated\nwith the given filename extension.";
    case SE_ERR_DLLNOTFOUND: return "The specified dynamic-link library was not found.";
    default: return nullptr;
    }
}

} // namespace

INT_PTR OpenLink(LPCSTR target, int showCommand)
{
    // ShellExecuteA returns a value above 32 on success; otherwise its error code is also what is
    // returned when the fallback cannot start.
    const auto shellResult =
        reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", target, nullptr, nullptr, showCommand));
    if (static_cast<ULONG_PTR>(shellResult) > 32)
        return shellResult;

    // The browser registered for web pages, started with the target.
    std::string command;
    // The default value of .htm names the class whose open command starts the browser.
    if (readRegistryDefault(HKEY_CLASSES_ROOT, ".htm", command) != ERROR_SUCCESS)
        return shellResult;
    command += "\\shell\\open\\command";
    // Copied so the sub-key being read stays apart from command, which receives the result.
    const std::string key = command;
    if (readRegistryDefault(HKEY_CLASSES_ROOT, key.c_str(), command) != ERROR_SUCCESS)
        return shellResult;

    // The placeholder and what follows it go; the target takes its place.
    // The command is UTF-8 or plain single-byte text, where '"' and '%' never
    // occur inside a multibyte character, so a byte search is safe.
    if (const auto quoted = command.find("\"%1\""); quoted != std::string::npos)
        command.resize(quoted);
    else if (const auto bare = command.find("%1"); bare != std::string::npos)
        command.resize(bare);
    // The command grows with the target, so a long address cannot overrun it.
    command += ' ';
    // A registered command of the form prog.exe -url "%1" becomes prog.exe -url followed by a
    // space and the target; a command without a placeholder is kept whole and gets the target
    // appended, and a null target adds nothing.
    command += target ? target : "";
    // WinExec's result, above 31 on success, becomes the link's result.
    return static_cast<INT_PTR>(WinExec(command.c_str(), static_cast<UINT>(showCommand)));
}

// --------------------------------------------------------------- HyperlinkLabel

HyperlinkLabel::HyperlinkLabel() = default;

HyperlinkLabel::~HyperlinkLabel()
{
    // The tooltip window and the copied cursor both belong to the label.
    if (toolTip && IsWindow(toolTip))
        ::DestroyWindow(toolTip);
    if (handCursor)
        DestroyCursor(handCursor);
}

const MessageMap* HyperlinkLabel::messageMap()
{
    static constexpr MessageMapEntry entries[] = {
        On::ReflectedCtlColor<&HyperlinkLabel::onCtlColor>(),
        On::SetCursor<&HyperlinkLabel::onSetCursor>(),
        On::MouseMove<&HyperlinkLabel::onMouseMove>(),
        On::Timer<&HyperlinkLabel::onTimer>(),
        On::ReflectedCommand<&HyperlinkLabel::onClicked>(STN_CLICKED),
        On::EraseBkgnd<&HyperlinkLabel::onEraseBkgnd>(),
    };
    static constexpr MessageMap map {&CStatic::messageMap, entries};
    return &map;
}

void HyperlinkLabel::PreSubclassWindow()
{
    // Clicks and mouse moves reach a static control only with SS_NOTIFY.
    SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(GetStyle() | SS_NOTIFY));
    // An empty target is taken from the window text, and empty window text then shows the target,
    // so either can be given alone.
    if (target.IsEmpty())
        GetWindowText(target);
    if (GetWindowTextLength() == 0)
        SetWindowText(target);

    // Falls back to stock fonts when the control reports none.
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT));
    if (!font)
        font = GetStockObject(DEFAULT_GUI_FONT);
    if (!font)
        font = GetStockObject(ANSI_VAR_FONT);
    LOGFONTA description {};
    GetObjectA(font, sizeof description, &description);
    // The old pair is deleted first so running this again keeps no stale fonts.
    plainFont.DeleteObject();
    underlinedFont.DeleteObject();
    plainFont.CreateFontIndirect(&description);
    // Both fonts come from one description and differ only in the underline.
    description.lfUnderline = TRUE;
    underlinedFont.CreateFontIndirect(&description);

    // FitToText measures with the underlined font, so it must come after the fonts are built.
    FitToText();
    LoadHandCursor();
    createToolTip();
    CStatic::PreSubclassWindow();
}

void HyperlinkLabel::createToolTip()
{
    if (toolTip && IsWindow(toolTip))
        ::DestroyWindow(toolTip);
    // Owned by the label's window; the tooltip sizes itself.
    toolTip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, m_hWnd, nullptr,
                              nullptr, nullptr);
    // Without the tooltip class the link still works; it only shows no tip.
    if (!toolTip)
        return;
    TOOLINFOA tool {};
    tool.cbSize = sizeof tool;
    tool.hwnd = m_hWnd;
    tool.uId = ToolId;
    // The tool covers the client area as it is now, after FitToText.
    GetClientRect(&tool.rect);
    tool.lpszText = const_cast<LPSTR>(static_cast<LPCSTR>(target));
    ::SendMessageA(toolTip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

void HyperlinkLabel::SetTarget(LPCSTR text)
{
    // A null text clears the target; without a window only the string changes.
    target = text ? text : "";
    if (!m_hWnd)
        return;
    FitToText();
    if (toolTip) {
        TOOLINFOA tool {};
        tool.cbSize = sizeof tool;
        tool.hwnd = m_hWnd;
        tool.uId = ToolId;
        tool.lpszText = const_cast<LPSTR>(static_cast<LPCSTR>(target));
        ::SendMessageA(toolTip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

void HyperlinkLabel::SetUnderlineMode(int mode)
{
    if (mode == underlineMode)
        return;
    if (m_hWnd) {
        // Mode 1 selects the underlined font, any other mode the plain one; before the window
        // exists the mode is only stored.
        selectFont(mode == 1 ? underlinedFont : plainFont);
        Invalidate(TRUE);
    }
    underlineMode = mode;
}

void HyperlinkLabel::MarkVisited(bool flag)
{
    visited = flag;
    if (m_hWnd)
        Invalidate(TRUE);
}

void HyperlinkLabel::selectFont(CFont& font)
{
    // TRUE in lParam makes the control redraw with the new font.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.m_hObject), TRUE);
}

void HyperlinkLabel::FitToText()
{
    if (!m_hWnd)
        return;
    CRect frame;
    // Frame and client rectangles both end up in the parent's client coordinates; their difference
    // is the border around the text.
    GetWindowRect(&frame);
    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    if (HWND parent = ::GetParent(m_hWnd)) {
        MapWindowPoints(nullptr, parent, reinterpret_cast<LPPOINT>(&frame), 2);
        MapWindowPoints(nullptr, parent, reinterpret_cast<LPPOINT>(&client), 2);
    }

    CString text;
    GetWindowText(text);
    SIZE extent {};
    // Without a DC nothing is measured and the window keeps its size.
    HDC dc = ::GetDC(m_hWnd);
    if (!dc)
        return;
    HGDIOBJ previous = underlinedFont.m_hObject ? SelectObject(dc, underlinedFont.m_hObject) : nullptr;
    GetTextExtentPoint32A(dc, text, text.GetLength(), &extent);
    if (previous)
        SelectObject(dc, previous);
    ::ReleaseDC(m_hWnd, dc);

    // A 120 x 20 frame around a 116 x 16 client, with text of 60 x 13, wants 64 x 17.
    const int wantedWidth = extent.cx + (frame.Width() - client.Width());
    const int wantedHeight = extent.cy + (frame.Height() - client.Height());
    const DWORD style = GetStyle();
    if (style & SS_CENTERIMAGE) {
        // With SS_CENTERIMAGE the frame shrinks evenly from top and bottom, (20 - 17) / 2 = 1
        // pixel each; otherwise the top stays and the bottom moves.
        const int shrink = (frame.Height() - wantedHeight) / 2;
        frame.top += shrink;
        frame.bottom -= shrink;
    } else {
        frame.bottom = frame.top + wantedHeight;
    }
    // Single bits, not the static type: SS_SIMPLE (0x0B) has the centre bit
    // set, so such a link keeps its horizontal centre.
    if (style & SS_CENTER) {
        // Centred text keeps its midpoint, losing (120 - 64) / 2 = 28 pixels on each side;
        // right-aligned text keeps its right edge, and any other its left edge.
        const int shrink = (frame.Width() - wantedWidth) / 2;
        frame.left += shrink;
        frame.right -= shrink;
    } else if (style & SS_RIGHT) {
        frame.left = frame.right - wantedWidth;
    } else {
        frame.right = frame.left + wantedWidth;
    }
    SetWindowPos(nullptr, frame.left, frame.top, frame.Width(), frame.Height(), SWP_NOZORDER);
}

void HyperlinkLabel::LoadHandCursor()
{
    if (handCursor)
        return;
    // The help program is loaded only to borrow its cursor.
    const std::string path = windowsDirectory() + "/winhlp32.exe";
    HMODULE module = LoadLibraryA(path.c_str());
    if (!module)
        return;
    // CopyIcon gives the label its own cursor, which outlives FreeLibrary and is destroyed in the
    // destructor.
    if (HCURSOR shared = LoadCursorA(module, MAKEINTRESOURCEA(HandCursorResource)))
        handCursor = CopyIcon(shared);
    FreeLibrary(module);
}

BOOL HyperlinkLabel::DestroyWindow()
{
    // The hover timer is stopped before the window goes.
    KillTimer(hoverTimerId);
    return CStatic::DestroyWindow();
}

BOOL HyperlinkLabel::PreTranslateMessage(MSG* msg)
{
    // Every message is relayed so the tooltip can show and hide its tip.
    if (toolTip)
        ::SendMessageA(toolTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
    return CStatic::PreTranslateMessage(msg);
}

HBRUSH HyperlinkLabel::onCtlColor(CDC* dc, UINT)
{
    // The hover colour wins over visited, and visited over the plain link colour.
    dc->SetTextColor(mouseOver ? hoverColour : visited ? visitedColour : linkColour);
    dc->SetBkMode(TRANSPARENT);
    // Nothing is painted behind the text; the dialog's background shows.
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

BOOL HyperlinkLabel::onSetCursor(CWnd*, UINT, UINT)
{
    // FALSE leaves the cursor to default handling when no hand cursor was loaded.
    if (!handCursor)
        return FALSE;
    ::SetCursor(handCursor);
    return TRUE;
}

void HyperlinkLabel::onMouseMove(UINT, CPoint)
{
    // Only the first move of a hover repaints and starts the timer; later moves go straight to
    // Default.
    if (!mouseOver) {
        mouseOver = true;
        if (underlineMode == -1)
            selectFont(plainFont);
        Invalidate(TRUE);
        // HoverPeriod sets how often onTimer checks whether the cursor has left.
        SetTimer(hoverTimerId, HoverPeriod);
    }
    Default();
}

void HyperlinkLabel::onTimer(UINT_PTR)
{
    // The static control gets no word when the mouse leaves it, so the
    // timer looks where the mouse is now.
    const DWORD position = GetMessagePos();
    // GET_X_LPARAM and GET_Y_LPARAM keep the sign, so positions left of or above the primary
    // screen stay correct.
    CPoint point(GET_X_LPARAM(position), GET_Y_LPARAM(position));
    ScreenToClient(&point);
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(point)) {
        mouseOver = false;
        KillTimer(hoverTimerId);
        // Leaving drops the underline unless mode 1 keeps it at all times.
        if (underlineMode != 1)
            selectFont(plainFont);
        client.bottom += 10;
        InvalidateRect(&client, TRUE);
    }
    Default();
}

void HyperlinkLabel::onClicked()
{
    mouseOver = false;
    // A result above 32 counts as success and sets visited.
    const INT_PTR result = OpenLink(target, SW_SHOW);
    visited = result > 32;
    if (!visited) {
        MessageBeep(MB_ICONEXCLAMATION);
        ShowOpenError(result);
    } else {
        // MarkVisited repaints so the visited colour shows at once.
        MarkVisited(true);
    }
}

BOOL HyperlinkLabel::onEraseBkgnd(CDC*)
{
    return TRUE;
}

void HyperlinkLabel::ShowOpenError(INT_PTR code)
{
    std::string text = "Unable to open hyperlink:\n\n";
    if (const char* reason = openErrorText(code)) {
        text += reason;
    } else {
        char unknown[64];
        // snprintf keeps the message inside the 64-byte buffer.
        std::snprintf(unknown, sizeof unknown, "Unknown Error (%d) occurred.", static_cast<int>(code));
        text += unknown;
    }
    AfxMessageBox(text.c_str(), MB_ICONEXCLAMATION | MB_OK);
}
