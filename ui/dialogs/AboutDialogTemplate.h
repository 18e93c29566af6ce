// Control numbers of dialog template 100, the About box. The template itself
// is declared with the program's other templates under res/templates/.
#pragma once

#include "platform/base/Types.h"
#include "res/templates/DialogTemplates.h"

namespace AboutDialogIds {
inline constexpr UINT Template = 100;
inline constexpr int ProductLine = 1046;
inline constexpr int HomePage = 1047;
inline constexpr int TechnicalSupport = 1049;
} // namespace AboutDialogIds
