// The records behind the opaque canvas handles of the memory canvas, shared
// by its files and the font and picture files of the backends that use it.
#pragma once

#include <cstdint>

struct CanvasBitmap {
    int width;
    int height;
    std::uint8_t* bits; // width * height * 4 bytes, bottom row first
    CanvasDC* selectedInto;
};

struct CanvasDC {
    CanvasBitmap* bitmap; // null: the empty default, nothing is drawn
    CanvasFont* font;
    std::uint32_t textColor; // 0x00BBGGRR
    std::uint32_t backColor; // 0x00BBGGRR, always painted (opaque mode)
};

// Pointer to the pixel at (x, y) of a bitmap, y counted from the top.
inline std::uint8_t* CanvasPixelAt(CanvasBitmap* bitmap, int x, int y) {
    const long row = bitmap->height - 1 - y;
    return bitmap->bits + (row * bitmap->width + x) * 4;
}

// What the memory contexts need to know of a font, which each backend keeps
// in its own record: the count of contexts it is selected into, so that it
// is never deleted while one still draws with it.
void CanvasFontAddSelection(CanvasFont* font);
void CanvasFontRemoveSelection(CanvasFont* font);
