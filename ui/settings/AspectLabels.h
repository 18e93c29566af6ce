// The items of the aspect-ratio lists, in both the main window and the
// Output Settings dialog. A choice is stored as the index of its item, so
// neither order nor spelling may change.
#pragma once

inline constexpr const char* MpegAspects[] = {"1:1    (PC VAG)", "4:3    (Standard TV)", "16:9   (Wide screen TV)",
                                              "2.21:1 (CinemaScope movie)"};
inline constexpr const char* DiscAspects[] = {"4:3    (Standard TV)", "16:9   (Wide screen TV)"};
