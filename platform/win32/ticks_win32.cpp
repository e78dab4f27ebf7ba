#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "platform/ticks.h"

std::uint32_t PlatformTickCount() {
    return static_cast<std::uint32_t>(GetTickCount());
}
