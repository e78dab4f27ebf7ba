#pragma once

#include <cstdint>

// Milliseconds since the system started, counting the time it slept too,
// wrapping at 2^32.
std::uint32_t PlatformTickCount();
