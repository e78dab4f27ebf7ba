// The stream handles every audio backend hands out: a fixed table of slots
// with byte flags, a new stream taking the lowest free one, and the handle
// being the slot + 1 so that 0 stays the handle of no stream. A backend
// keeps its own record of each stream beside it, by the same slot. Starts
// empty when zeroed.
#pragma once

#include <cstdint>

struct StreamSlots {
    // The game holds five streams at once; the rest is room for a test or a
    // change of effects.
    static constexpr int kSlots = 16;
    std::uint8_t used[kSlots];

    // The lowest free slot; -1 when every slot is taken.
    int FreeSlot() const {
        for (int slot = 0; slot < kSlots; ++slot) {
            if (!used[slot]) {
                return slot;
            }
        }
        return -1;
    }

    // The slot of a handle in use; -1 for 0 and for unknown or released
    // handles.
    int SlotOf(std::uint32_t stream) const {
        if (stream == 0 || stream > static_cast<std::uint32_t>(kSlots)) {
            return -1;
        }
        const int slot = static_cast<int>(stream - 1);
        return used[slot] ? slot : -1;
    }

    // Marks the slot in use and returns its handle.
    std::uint32_t Take(int slot) {
        used[slot] = 1;
        return HandleOf(slot);
    }

    void Release(int slot) { used[slot] = 0; }

    static std::uint32_t HandleOf(int slot) { return static_cast<std::uint32_t>(slot + 1); }
};
