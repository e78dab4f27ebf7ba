// The tick count in a web page. The page's clock counts from the page's start
// in fractions of a millisecond; the game sees it move at the desktop's 64 a
// second, one sixty-fourth per paint, and the loop catches up on frames the
// browser delays (platform/tick_catch_up.h).
#include "platform/ticks.h"

#include <cstdint>
#include <emscripten.h>

#include "platform/tick_catch_up.h"
#include "platform/ticks_cadence.h"
#include "platform/web/ticks_web.h"

namespace {

// A sixty-fourth of a second is 15 or 16 ms.
constexpr std::uint32_t kLongestTick = 16;

} // namespace

std::uint64_t ClockSixtyFourths() {
    return DesktopTickIndex(static_cast<std::uint64_t>(emscripten_get_now()));
}

std::uint32_t PlatformTickCount() {
    return CaughtUpTickCount();
}

double NextTickAt() {
    const double now = emscripten_get_now();
    const auto ms = static_cast<std::uint64_t>(now);
    const std::uint32_t current = DesktopTickCount(ms);
    std::uint64_t next = ms + 1;
    while (DesktopTickCount(next) == current && next <= ms + kLongestTick) {
        ++next;
    }
    return static_cast<double>(next);
}
