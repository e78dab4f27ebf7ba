#pragma once

#include <cstdint>

// The desktop's tick count moves with the system timer, 64 times a second,
// in steps of 15 or 16 ms. The game takes one step per frame at most when the
// count has moved by more than 5 ms, and every motion is an amount per step,
// so its speeds were set at 64 steps a second; a clock that moves every
// millisecond plays it 2.6 times faster. Every backend hands its clock's
// milliseconds here and returns what the desktop would have shown.
inline constexpr std::uint32_t kDesktopTicksPerSecond = 64;

// Which sixty-fourth of a second since boot a clock reading in whole
// milliseconds falls in: the last one begun by the end of that millisecond.
constexpr std::uint64_t DesktopTickIndex(std::uint64_t millisecondsSinceBoot) {
    return ((millisecondsSinceBoot + 1) * kDesktopTicksPerSecond - 1) / 1000u;
}

// The tick count at the start of the n-th sixty-fourth: n * 1000 / 64
// rounded down, wrapping at 2^32 as the desktop's count does.
constexpr std::uint32_t DesktopTickOfIndex(std::uint64_t n) {
    return static_cast<std::uint32_t>(n * 1000u / kDesktopTicksPerSecond);
}

// The tick count for a clock reading in whole milliseconds. Steps add up to
// exactly 1000 ms a second, and the desktop's own readings come back
// unchanged. Exact for any uptime below some million years.
constexpr std::uint32_t DesktopTickCount(std::uint64_t millisecondsSinceBoot) {
    return DesktopTickOfIndex(DesktopTickIndex(millisecondsSinceBoot));
}
