// The drops behind HDROP handles; the display makes them for WM_DROPFILES.
#pragma once

#include "platform/user/User.h"

#include <string>
#include <vector>

namespace lumo {

HDROP createDrop(POINT clientPoint, std::vector<std::string> paths);

} // namespace lumo
