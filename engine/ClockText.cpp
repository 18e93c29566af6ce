#include "engine/ClockText.h"

#include <cstdio>

const char* formatClock(int seconds)
{
    // Large enough for the longest negative value of every part.
    static char text[48];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds % 3600 / 60,
                  seconds % 60);
    return text;
}
