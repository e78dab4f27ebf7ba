#pragma once

#include <cstdint>

// The desktop's tick count moves with the system timer, 64 times a second,
// in steps of 15 or 16 ms. The game takes one step per frame at most when the
// count has moved by more than 5 ms, and every motion is an amount per step,
// so its speeds were set at 64 steps a second; a clock that moves every
// millisecond plays it 2.6 times faster. Every backend whose clock is finer
// hands its milliseconds here and returns what the desktop would have shown.
inline constexpr std::uint32_t kDesktopTicksPerSecond = 64;

// The tick count for a clock reading: the start of the current sixty-fourth
// of a second, n * 1000 / 64 ms rounded down for the n-th, wrapping at 2^32
// as the desktop's count does. Steps add up to exactly 1000 ms a second.
// Exact for any reading, however long the machine has been up.
constexpr std::uint32_t DesktopTickCount(std::uint64_t millisecondsSinceBoot) {
    const std::uint64_t n = millisecondsSinceBoot / 1000u * kDesktopTicksPerSecond +
                            millisecondsSinceBoot % 1000u * kDesktopTicksPerSecond / 1000u;
    const std::uint64_t ms = n / kDesktopTicksPerSecond * 1000u +
                             n % kDesktopTicksPerSecond * 1000u / kDesktopTicksPerSecond;
    return static_cast<std::uint32_t>(ms);
}
