// The one timer test of the rules, on tick-count milliseconds.
#pragma once

#include <cstdint>

// Due once strictly more than `interval` ms have passed since `last`. The
// unsigned difference counts the time that really passed, across the tick
// count's wrap too; the wrapped sum `last + interval < now` would never come
// true again after a `last` just before the wrap, and play would stand still.
inline bool IsDue(std::uint32_t last, std::uint32_t interval, std::uint32_t now) {
    return static_cast<std::uint32_t>(now - last) > interval;
}
