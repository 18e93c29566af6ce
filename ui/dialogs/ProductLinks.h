// The product's web addresses, in one place: the About box's links and the
// main window's "Home page" command open these.
#pragma once

namespace ProductLinks {

inline constexpr const char* HomePage = "https://www.lumo-video.com/converter/";
inline constexpr const char* TechnicalSupport = "https://www.lumo-video.com/converter/support/";

} // namespace ProductLinks
