#include "platform/win32/windows_api_win32.h"

#include "platform/ticks.h"

#include "platform/tick_catch_up.h"
#include "platform/ticks_cadence.h"

std::uint64_t ClockSixtyFourths() {
    // On the desktop the count already moves 64 times a second and passes
    // unchanged. Under Wine it moves whenever the program calls the server,
    // every millisecond or so from a message loop, which played the game at
    // 1.6 times its speed; there it is brought to the desktop's cadence.
    return DesktopTickIndex(GetTickCount64());
}

std::uint32_t PlatformTickCount() {
    return CaughtUpTickCount();
}
