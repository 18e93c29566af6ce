// The facts of the listed files, slot i for list row i, and the pending slot
// just past them that receives the facts of a probe.
#pragma once

#include <cstdint>

// The main dialog owns the one FileTable and the one ProgressState and hands
// them to the encoder-message handler and the batch driver, so that nothing
// here is a global and every test starts from the initial values.
class FileTable {
public:
    static constexpr int Capacity = 99;

    // The slot that receives media facts, or -1 when the table is full.
    int pendingSlot() const { return count < Capacity ? count : -1; }
    bool isFull() const { return count >= Capacity; }

    // Makes the pending slot the slot of a newly listed file; -1 when the
    // table is full, so the caller must not add a row.
    int acceptPending();
    // Drops slot index and moves the later slots down, each file's facts
    // following its row; -1 for an index that lists no file.
    int removeSlot(int index);
    // Exchanges the facts of two listed files; -1 if either lists no file.
    int swapSlots(int first, int second);

    double durations[Capacity] = {};
    std::int32_t widths[Capacity] = {};
    std::int32_t heights[Capacity] = {};
    double frameRates[Capacity] = {};
    int count = 0;
};
