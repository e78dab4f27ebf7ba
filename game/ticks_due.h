// The one timer test of the rules, on tick-count milliseconds.
#pragma once

#include <cstdint>

// Due once strictly more than `interval` ms have passed since `last`. The sum
// wraps in 32 bits on purpose: that is how the tick count itself wraps.
inline bool IsDue(std::uint32_t last, std::uint32_t interval, std::uint32_t now) {
    return static_cast<std::uint32_t>(last + interval) < now;
}
