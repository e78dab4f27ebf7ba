// The one contact test of the game.
#pragma once

#include <cstdint>

// A box by its bottom-left corner and size, in playfield pixels.
struct Box {
    std::int32_t x;
    std::int32_t y;
    std::int32_t width;
    std::int32_t height;
};

// Inclusive at both ends: boxes that only share an edge line or a corner touch.
// Each axis is one range test, a.x in [b.x - a.width, b.x + b.width], made as a
// single unsigned comparison; the step makes some hundred of these per frame.
// Holds for sizes of 0 or more and coordinates within +-2^29, far beyond
// anything the game places.
inline bool BoxesTouch(const Box& a, const Box& b) {
    const std::uint32_t dx = static_cast<std::uint32_t>(a.x) - static_cast<std::uint32_t>(b.x) +
                             static_cast<std::uint32_t>(a.width);
    const std::uint32_t dy = static_cast<std::uint32_t>(a.y) - static_cast<std::uint32_t>(b.y) +
                             static_cast<std::uint32_t>(a.height);
    return (dx <= static_cast<std::uint32_t>(a.width + b.width)) &
           (dy <= static_cast<std::uint32_t>(a.height + b.height));
}
