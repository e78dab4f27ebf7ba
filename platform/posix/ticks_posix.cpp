#include "platform/ticks.h"

#include "platform/tick_catch_up.h"
#include "platform/ticks_cadence.h"

#include <time.h>

std::uint64_t ClockSixtyFourths() {
    timespec now{};
    // Counts on while the machine sleeps, as the desktop's tick count does:
    // the game's time limit is wall time since the game began.
    clock_gettime(CLOCK_BOOTTIME, &now);
    const std::uint64_t ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                             static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    // Moved at the desktop's 64 a second, not every millisecond: the game's
    // speeds are amounts per step at that cadence.
    return DesktopTickIndex(ms);
}

std::uint32_t PlatformTickCount() {
    return CaughtUpTickCount();
}
