#include "skin/SkinLibrary.h"

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/Resources.h"
#include "platform/user/User.h"
#include "skin/SkinParser.h"

#include <cstring>

namespace lumo::skin {

namespace {

bool validText(LPCSTR text)
{
    return text && !IS_INTRESOURCE(text);
}

} // namespace

SkinLibrary& SkinLibrary::instance()
{
    static SkinLibrary library;
    return library;
}

SkinLibrary::~SkinLibrary()
{
    // Unloaded without release: the painter's code goes with the module,
    // so it must not stay installed. Nothing else is touched this late.
    if (painter_ && &gdi::StylePainter::current() == painter_.get())
        gdi::StylePainter::setCurrent(nullptr);
}

bool SkinLibrary::initialise(HINSTANCE, LPCSTR, LPCSTR format, DWORD reserved)
{
    if (reserved != 0)
        return false;
    if (format && (IS_INTRESOURCE(format) || (*format && std::strcmp(format, Format) != 0)))
        return false;
    initialised_ = true;
    return true;
}

bool SkinLibrary::loadSkin(HINSTANCE module, LPCSTR name, LPCSTR type)
{
    if (!initialised_ || !name || !type)
        return false;
    HRSRC found = FindResourceA(module, name, type);
    if (!found)
        return false;
    HGLOBAL loaded = LoadResource(module, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    const DWORD size = SizeofResource(module, found);
    if (!data || size == 0)
        return false;
    SkinParser parser;
    auto file = parser.parse(data, size);
    if (!file)
        return false;
    skin_ = std::move(file);
    return true;
}

bool SkinLibrary::applyScheme(LPCSTR name)
{
    if (!initialised_ || !skin_ || !validText(name))
        return false;
    const SkinScheme* scheme = skin_->find(name);
    if (!scheme)
        return false;
    const SkinScheme* menu = skin_->find("Menu");
    auto painter = std::make_shared<SkinPainter>(*scheme, menu ? *menu : SkinScheme("Menu"));

    // FIXME: dialog backgrounds, control backgrounds and the popup menu's
    // ground take system colour brushes rather than asking the painter, so
    // the skin sets those colours for this process as well and puts the
    // replaced ones back on release.
    if (replacedColors_.empty())
        for (int role : SkinPainter::systemColorRoles())
            replacedColors_.emplace_back(role, GetSysColor(role));
    std::vector<INT> roles;
    std::vector<COLORREF> colors;
    for (const auto& [role, color] : painter->systemColors()) {
        roles.push_back(role);
        colors.push_back(color);
    }
    if (!roles.empty())
        SetSysColors(static_cast<int>(roles.size()), roles.data(), colors.data());

    painter_ = std::move(painter);
    gdi::StylePainter::setCurrent(painter_);
    redrawAll();
    return true;
}

bool SkinLibrary::trackPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner)
{
    if (!IsMenu(menu) || !IsWindow(owner))
        return false;
    // The command must reach the owner as a message, whatever the flags say.
    flags &= ~static_cast<UINT>(TPM_RETURNCMD | TPM_NONOTIFY);
    return TrackPopupMenu(menu, flags, x, y, 0, owner, nullptr) != FALSE;
}

bool SkinLibrary::skinWindow(HWND window)
{
    if (!initialised_ || !painter_ || !IsWindow(window))
        return false;
    return RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN) != FALSE;
}

bool SkinLibrary::release()
{
    if (!initialised_)
        return false;
    restoreClassic();
    skin_.reset();
    initialised_ = false;
    return true;
}

void SkinLibrary::restoreClassic()
{
    if (!painter_)
        return;
    // Someone else's painter stays; ours must go before this module may be
    // unloaded, since its code draws.
    if (&gdi::StylePainter::current() == painter_.get())
        gdi::StylePainter::setCurrent(nullptr);
    painter_.reset();
    if (!replacedColors_.empty()) {
        std::vector<INT> roles;
        std::vector<COLORREF> colors;
        for (const auto& [role, color] : replacedColors_) {
            roles.push_back(role);
            colors.push_back(color);
        }
        SetSysColors(static_cast<int>(roles.size()), roles.data(), colors.data());
        replacedColors_.clear();
    }
    redrawAll();
}

void SkinLibrary::redrawAll()
{
    for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT))
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

} // namespace lumo::skin
