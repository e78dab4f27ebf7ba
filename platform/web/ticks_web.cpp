// The tick count in a web page. The page's clock counts from the page's start
// in fractions of a millisecond; the game sees it move at the desktop's 64 a
// second, and moves it one sixty-fourth per frame. A browser that is busy
// elsewhere (a screenshot, a garbage collection, a loaded machine) delays a
// frame now and then past the next sixty-fourth; the desktop would then step
// once for both, and the game would run slow. Here the count stays one behind
// instead and the next frames catch up at once, up to a bound: past it (a
// hidden page, a debugger) the count jumps to the clock, as on the desktop.
#include "platform/ticks.h"

#include <cstdint>
#include <emscripten.h>

#include "platform/ticks_cadence.h"
#include "platform/web/ticks_web.h"

namespace {

// A sixty-fourth of a second is 15 or 16 ms.
constexpr std::uint32_t kLongestTick = 16;
// How far the count may lag the clock and still catch up: a frame's delay
// of some 60 ms, not a page that was hidden.
constexpr std::uint32_t kCatchUpTicks = 4;

std::uint32_t ClockTick() {
    return DesktopTickCount(static_cast<std::uint64_t>(emscripten_get_now()));
}

struct GameTicks {
    std::uint8_t started;
    std::uint32_t count; // what the game sees
};

GameTicks ticks;

std::uint32_t Current() {
    if (!ticks.started) {
        ticks.started = 1;
        ticks.count = ClockTick();
    }
    return ticks.count;
}

} // namespace

std::uint32_t PlatformTickCount() {
    return Current();
}

int TicksBehindClock() {
    const std::uint32_t clock = ClockTick();
    std::uint32_t count = Current();
    int behind = 0;
    while (count != clock && behind <= static_cast<int>(kCatchUpTicks)) {
        count = DesktopTickCount(std::uint64_t{count} + kLongestTick);
        ++behind;
    }
    return behind;
}

void AdvanceTick() {
    const std::uint32_t clock = ClockTick();
    const std::uint32_t count = Current();
    // The next sixty-fourth after count: 15 or 16 ms on.
    const std::uint32_t next = DesktopTickCount(std::uint64_t{count} + kLongestTick);
    ticks.count =
        clock - count > kCatchUpTicks * kLongestTick || clock - next > 0x80000000u ? clock : next;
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
