#pragma once

#include <cstdint>

// Milliseconds of a monotonic clock that runs since the system started,
// wrapping at 2^32.
std::uint32_t PlatformTickCount();
