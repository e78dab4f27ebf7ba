#pragma once

#include <cstdint>

// Milliseconds since the system started, counting the time it slept too,
// wrapping at 2^32. It moves as the desktop's tick count does, 64 times a
// second in steps of 15 or 16 ms (platform/ticks_cadence.h), on every backend.
// Read by the window procedure once per frame, before UpdateFrame, as the
// frame's `now`, and by the window loop for each cycle's random seed.
std::uint32_t PlatformTickCount();
