// The generator's drawing surface: a picture of whole pixels, top row first,
// that starts as the colour key and is painted shape by shape.
#pragma once

#include <cstdint>

struct Rgb {
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;
};

inline bool operator==(Rgb a, Rgb b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}
inline bool operator!=(Rgb a, Rgb b) {
    return !(a == b);
}

// Pure black vanishes when the game loads a picture; nothing inside a
// creature may be this colour.
constexpr Rgb kKeyColor{0, 0, 0};

constexpr int kMaxPictureSide = 512;

struct PixelImage {
    int width;
    int height;
    Rgb pixels[kMaxPictureSide * kMaxPictureSide]; // row y at y * width

    // Every pixel becomes the colour key. False when a side is not 1 to 512.
    bool Reset(int w, int h);
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    Rgb Get(int x, int y) const { return pixels[y * width + x]; }
    // Outside the picture nothing happens, so shapes may reach past an edge.
    void Set(int x, int y, Rgb color);
};

// Linear mix of two colours, t from 0 (a) to 1 (b).
Rgb MixRgb(Rgb a, Rgb b, float t);

// Copies every non-key pixel of src into dst with its top left at (x, y),
// each source pixel as a scale x scale block, optionally mirrored.
void BlitSprite(PixelImage& dst, const PixelImage& src, int x, int y, int scale, bool mirrorX,
                bool mirrorY);
