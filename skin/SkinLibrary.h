// The skin library's own state behind its numbered entry points: whether
// it was initialised, the skin it loaded, and the painter it installed with
// the system colours it replaced. Every call checks its arguments and the
// order of calls, so a wrong call changes nothing.
//
// The program calls in from its user-interface thread only.
#pragma once

#include "platform/base/Types.h"
#include "platform/dialogs/Menus.h"
#include "skin/SkinFile.h"
#include "skin/SkinPainter.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lumo::skin {

class SkinLibrary {
public:
    // The format a program may ask for in its second initialisation text.
    static constexpr const char* Format = "LUMOSKIN 1";

    static SkinLibrary& instance();

    // The program's name (not needed) and the skin format it was built for
    // (null or empty: any); the last argument is reserved and must be 0.
    bool initialise(HINSTANCE program, LPCSTR programName, LPCSTR format, DWORD reserved);
    // Reads the skin from the module's resource of that name and type.
    bool loadSkin(HINSTANCE module, LPCSTR name, LPCSTR type);
    // Draws every window from now on with the named scheme of the skin.
    bool applyScheme(LPCSTR scheme);
    // Shows the menu in the skin's look; the chosen command goes to the
    // owner as WM_COMMAND. Works without a skin too, in the plain look.
    bool trackPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner);
    // Draws one window (and its children) again with the skin.
    bool skinWindow(HWND window);
    // Back to the classic look; forgets the skin.
    bool release();

    bool initialised() const { return initialised_; }

private:
    SkinLibrary() = default;
    ~SkinLibrary();
    SkinLibrary(const SkinLibrary&) = delete;
    SkinLibrary& operator=(const SkinLibrary&) = delete;
    void restoreClassic();
    static void redrawAll();

    bool initialised_ = false;
    std::optional<SkinFile> skin_;
    std::shared_ptr<SkinPainter> painter_;
    std::vector<std::pair<int, COLORREF>> replacedColors_;
};

} // namespace lumo::skin
