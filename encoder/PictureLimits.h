// The picture sizes lumoenc accepts.
#pragma once

namespace lumoenc {

// The largest side of a source picture; a larger one comes from a damaged or
// hostile file and would only exhaust memory.
inline constexpr int MaxSourceSide = 16384;
// The largest side of a picture it scales or pads to.
inline constexpr int MaxOutputSide = 8192;

} // namespace lumoenc
