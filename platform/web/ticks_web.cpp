#include "platform/ticks.h"

#include <cstdint>
#include <emscripten.h>

#include "platform/ticks_cadence.h"

// The page's clock counts from the page's start, in fractions of a
// millisecond; the game sees it move at the desktop's 64 a second.
std::uint32_t PlatformTickCount() {
    return DesktopTickCount(static_cast<std::uint64_t>(emscripten_get_now()));
}
