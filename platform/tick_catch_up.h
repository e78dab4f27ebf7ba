// The tick count the game sees while a window paints, shared by every
// backend's clock and window layer. The game takes one step a frame at most,
// so a frame that comes later than the next sixty-fourth of a second (a
// display that syncs its swaps to 60 Hz, a busy browser, a loaded machine)
// would cost a step. Instead the count moves one sixty-fourth per paint, and
// a paint that finds it further behind the clock steps the rules for that
// sixty-fourth without drawing (an empty scissor box, no swap) and goes
// straight on to the next, up to kMostUnseen in a row before the one that
// is drawn. Further behind than that (a minimised window, a hidden page, a
// debugger) the count jumps to the clock, as the desktop's would. The
// paints themselves are in platform/catch_up_paint.h.
#pragma once

#include <cstdint>

#include "platform/ticks_cadence.h"

// The backend's clock: which sixty-fourth of a second since boot it is
// (DesktopTickIndex of its milliseconds). It moves on its own, paints or not.
std::uint64_t ClockSixtyFourths();

struct TickCatchUp {
    // Paints in a row that step the rules without drawing.
    static constexpr int kMostUnseen = 4;

    std::uint8_t holding; // a window paints: the count is the paints', not the clock
    std::uint8_t unseen;  // the paint under way draws nothing
    std::uint64_t count;  // in sixty-fourths since boot, as the clock

    // What the game sees: the clock until a window paints, then the count.
    std::uint32_t Seen(std::uint64_t clock) const {
        return DesktopTickOfIndex(holding ? count : clock);
    }

    // How many sixty-fourths the count is behind the clock: 0 when it is the
    // clock's, kMostUnseen + 2 for anything further (or a clock that went
    // back). 1 before the first paint: one is due.
    int Behind(std::uint64_t clock) const {
        if (!holding) {
            return 1;
        }
        if (clock < count || clock - count > kMostUnseen + 1) {
            return kMostUnseen + 2;
        }
        return static_cast<int>(clock - count);
    }

    // For a paint about to be made at clock: moves the count on by one
    // sixty-fourth when it is behind (to the clock when it is too far to
    // catch up). True when the paint is drawn, false when it only steps the
    // rules; the caller makes another paint straight after it.
    bool StartPaint(std::uint64_t clock) {
        const int behind = Behind(clock);
        if (!holding || behind > kMostUnseen + 1) {
            holding = 1;
            count = clock;
            return true;
        }
        if (behind <= 1) {
            count = clock;
            return true;
        }
        ++count;
        return false;
    }

    // The window is gone: the clock again.
    void Release() { holding = 0; }
};

// The program's one catch-up, for its one painting window.
inline TickCatchUp tickCatchUp;

// The game's tick count (PlatformTickCount) on every backend.
inline std::uint32_t CaughtUpTickCount() {
    return tickCatchUp.Seen(ClockSixtyFourths());
}
