#include "platform/display/X11Keyboard.h"

#include "platform/base/Utf8.h"
#include "platform/display/X11Display.h"
#include "platform/user/User.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <clocale>
#include <cstring>
#include <langinfo.h>

namespace lumo::display {

namespace {

// Windows' key for characters that come from no key of its own tables.
constexpr UINT VirtualKeyPacket = 0xE7;

// Xutf8LookupString hands out UTF-8 only when the input method runs in a
// UTF-8 character type; the program itself never set one.
bool ensureUtf8CharacterType()
{
    if (std::setlocale(LC_CTYPE, nullptr) && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0)
        return true;
    if (std::setlocale(LC_CTYPE, "") && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0)
        return true;
    return std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
}

} // namespace

std::string textFromKeysym(unsigned long keysym)
{
    std::string text;
    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF))
        lumo::appendUtf8(text, static_cast<char32_t>(keysym));
    else if (keysym >= 0x1000100 && keysym <= 0x110FFFF)
        lumo::appendUtf8(text, static_cast<char32_t>(keysym - 0x1000000));
    return text;
}

X11Keyboard::X11Keyboard(Display* display) : display_(display)
{
    if (!ensureUtf8CharacterType() || !XSupportsLocale())
        return;
    XSetLocaleModifiers("");
    method_ = XOpenIM(display_, nullptr, nullptr, nullptr);
    if (!method_) {
        // A configured input method server that is not there: the built-in one still composes.
        XSetLocaleModifiers("@im=none");
        method_ = XOpenIM(display_, nullptr, nullptr, nullptr);
    }
}

X11Keyboard::~X11Keyboard()
{
    for (auto& [window, context] : contexts_)
        XDestroyIC(context);
    if (method_)
        XCloseIM(method_);
}

long X11Keyboard::windowCreated(unsigned long window)
{
    if (!method_)
        return 0;
    XIC context = XCreateIC(method_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, window,
                            XNFocusWindow, window, nullptr);
    if (!context)
        return 0;
    contexts_[window] = context;
    long mask = 0;
    XGetICValues(context, XNFilterEvents, &mask, nullptr);
    return mask;
}

void X11Keyboard::windowDestroyed(unsigned long window)
{
    if (auto it = contexts_.find(window); it != contexts_.end()) {
        XDestroyIC(it->second);
        contexts_.erase(it);
    }
}

void X11Keyboard::focusIn(unsigned long window)
{
    if (auto it = contexts_.find(window); it != contexts_.end())
        XSetICFocus(it->second);
}

void X11Keyboard::focusOut(unsigned long window)
{
    if (auto it = contexts_.find(window); it != contexts_.end())
        XUnsetICFocus(it->second);
}

bool X11Keyboard::filter(XEvent& event)
{
    return method_ && XFilterEvent(&event, None) == True;
}

X11Keyboard::Key X11Keyboard::translate(XEvent& event)
{
    Key key;
    // The key's own symbol, without shift or layout levels, names the
    // virtual key as the key caps do.
    key.virtualKey = virtualKeyFromKeysym(XLookupKeysym(&event.xkey, 0));
    if (event.type != KeyPress)
        return key;
    KeySym symbol = NoSymbol;
    char buffer[64];
    if (auto it = contexts_.find(event.xkey.window); it != contexts_.end()) {
        Status status = 0;
        const int n = Xutf8LookupString(it->second, &event.xkey, buffer, sizeof buffer, &symbol, &status);
        if ((status == XLookupChars || status == XLookupBoth) && n > 0)
            key.text.assign(buffer, static_cast<std::size_t>(n));
    } else {
        const int n = XLookupString(&event.xkey, buffer, sizeof buffer, &symbol, nullptr);
        // Control characters come out as such; the rest from the symbol, in UTF-8.
        if (n == 1 && static_cast<unsigned char>(buffer[0]) < 0x20)
            key.text = std::string(1, buffer[0]);
        else
            key.text = textFromKeysym(symbol);
    }
    if (key.text == "\x7f")
        key.text.clear(); // Delete acts through its key, as on the original
    if (!key.virtualKey && !key.text.empty())
        key.virtualKey = VirtualKeyPacket;
    return key;
}

} // namespace lumo::display
