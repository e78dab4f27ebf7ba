// A single-byte text laid out with word wrap into a rectangle of a drawing
// context.
#pragma once

#include <cstdint>

struct CanvasDC;

// Device coordinates, y growing downwards.
struct TextRect {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};

struct TextBlock {
    const char* text; // NUL-terminated; not owned

    void DrawWrapped(CanvasDC* dc, TextRect rect) const;
};
