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
inline bool BoxesTouch(const Box& a, const Box& b) {
    return a.x + a.width >= b.x && a.x <= b.x + b.width && a.y + a.height >= b.y &&
           a.y <= b.y + b.height;
}
