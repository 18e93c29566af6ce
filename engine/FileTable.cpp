/*
 * Keeps the four fact arrays in step with the list rows. acceptPending only moves count past the
 * pending slot, which a probe has already filled, while removeSlot and swapSlots move every array
 * together so that each file's facts stay on its row.
 */
#include "engine/FileTable.h"

#include <utility>

int FileTable::acceptPending()
{
    if (isFull())
        return -1;
    ++count;
    return 0;
}

int FileTable::removeSlot(int index)
{
    if (index < 0 || index >= count)
        return -1;
    for (int i = index; i + 1 < count; ++i) {
        durations[i] = durations[i + 1];
        widths[i] = widths[i + 1];
        heights[i] = heights[i + 1];
        frameRates[i] = frameRates[i + 1];
    }
    --count;
    return 0;
}

int FileTable::swapSlots(int first, int second)
{
    if (first < 0 || first >= count || second < 0 || second >= count)
        return -1;
    std::swap(durations[first], durations[second]);
    std::swap(widths[first], widths[second]);
    std::swap(heights[first], heights[second]);
    std::swap(frameRates[first], frameRates[second]);
    return 0;
}
