// Dialog template 100: the About box.
#pragma once

#include "platform/user/dialogs/DialogTemplate.h"

namespace AboutDialogIds {
inline constexpr UINT Template = 100;
inline constexpr int ProductLine = 1046;
inline constexpr int HomePage = 1047;
inline constexpr int TechnicalSupport = 1049;
} // namespace AboutDialogIds

const lumo::DialogTemplate& AboutDialogTemplate();
