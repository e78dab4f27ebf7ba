// Painting one part of a creature: its pixels are chosen by a test on the
// pixel centre, its edge gets the dark outline, and its inside is shaded as
// a rounded body lit from the upper left, in the four steps of a colour ramp.
#pragma once

#include <cstdint>

#include "assets/pictures/pixel_image.h"

// Darkest to lightest; the outline is darker still, never the colour key.
struct Ramp {
    Rgb shade[4];
    Rgb outline;
};

struct Lighting {
    float puff = 5.0f; // how many pixels in from its edge a part is rounded
    float bias = 0.0f; // added to the light: above 0 brighter, below darker
    bool outline = true;
};

struct ShapeMask {
    int width;
    int height;
    int left, top, right, bottom; // the inside pixels lie in [left, right) x [top, bottom)
    std::uint8_t inside[kMaxPictureSide * kMaxPictureSide];
};

// The mask every PaintShape and FillShape builds into; one picture is drawn
// at a time.
ShapeMask& ScratchMask();

template <typename InsideTest>
void BuildMask(ShapeMask& mask, int width, int height, InsideTest inside) {
    mask.width = width;
    mask.height = height;
    mask.left = width;
    mask.top = height;
    mask.right = 0;
    mask.bottom = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float px = static_cast<float>(x) + 0.5f;
            float py = static_cast<float>(y) + 0.5f;
            bool in = inside(px, py);
            mask.inside[y * width + x] = in ? 1 : 0;
            if (in) {
                mask.left = x < mask.left ? x : mask.left;
                mask.right = x + 1 > mask.right ? x + 1 : mask.right;
                mask.top = y < mask.top ? y : mask.top;
                mask.bottom = y + 1;
            }
        }
    }
}

// Paints the mask's pixels: outline where a pixel has an outside neighbour
// (left, right, up, down), shaded ramp colour elsewhere. Remembers the shade
// step of each pixel for PaintOverlay.
void PaintMask(PixelImage& image, const ShapeMask& mask, const Ramp& ramp, const Lighting& light);
// Recolours, with ramp, the pixels of mask that the last PaintMask shaded,
// keeping their shade step: markings that follow the body's light.
void OverlayMask(PixelImage& image, const ShapeMask& mask, const Ramp& ramp);
// One flat colour, no outline.
void FillMask(PixelImage& image, const ShapeMask& mask, Rgb color);

template <typename InsideTest>
void PaintShape(PixelImage& image, const Ramp& ramp, InsideTest inside,
                const Lighting& light = {}) {
    ShapeMask& mask = ScratchMask();
    BuildMask(mask, image.width, image.height, inside);
    PaintMask(image, mask, ramp, light);
}

template <typename InsideTest>
void PaintOverlay(PixelImage& image, const Ramp& ramp, InsideTest inside) {
    ShapeMask& mask = ScratchMask();
    BuildMask(mask, image.width, image.height, inside);
    OverlayMask(image, mask, ramp);
}

template <typename InsideTest> void FillShape(PixelImage& image, Rgb color, InsideTest inside) {
    ShapeMask& mask = ScratchMask();
    BuildMask(mask, image.width, image.height, inside);
    FillMask(image, mask, color);
}
