/*
 * Turns a pixel mask into a shaded, outlined part of a picture, and lets later markings reuse its
 * shading. PaintMask first measures how deep each inside pixel lies, reads the depths as a rounded
 * surface, lights it and records the shade step it chose. OverlayMask only reads that record, so
 * it must follow the PaintMask of the body it marks, at the same picture size. All working data is
 * static and shared, so each PaintMask replaces the record of the one before.
 */
#include "assets/pictures/shape_paint.h"

#include <cmath>

namespace {

ShapeMask scratchMask;
float distanceField[kMaxPictureSide * kMaxPictureSide];
// Shade step 0 to 3 of each pixel of the last painted shape, 255 elsewhere.
std::uint8_t lastShade[kMaxPictureSide * kMaxPictureSide];
// Picture size of the last PaintMask. Both start at zero, so an overlay before any painting
// matches no real picture.
int lastWidth;
int lastHeight;

// Positions off the picture count as outside, so a shape cut by the picture's border is outlined
// there too.
bool MaskAt(const ShapeMask& mask, int x, int y) {
    if (x < 0 || y < 0 || x >= mask.width || y >= mask.height) {
        return false;
    }
    return mask.inside[y * mask.width + x] != 0;
}

bool OnEdge(const ShapeMask& mask, int x, int y) {
    return !MaskAt(mask, x - 1, y) || !MaskAt(mask, x + 1, y) || !MaskAt(mask, x, y - 1) ||
           !MaskAt(mask, x, y + 1);
}

// Approximate distance of each inside pixel to the nearest outside one
// (two-pass chamfer), 0 outside.
void MeasureDistances(const ShapeMask& mask) {
    const float kFar = 1.0e6f;
    const float kDiagonal = 1.41421356f;
    int w = mask.width;
    // Only the mask's bounds are measured; nothing reads the field elsewhere.
    for (int y = mask.top; y < mask.bottom; ++y) {
        for (int x = mask.left; x < mask.right; ++x) {
            distanceField[y * w + x] = mask.inside[y * w + x] ? kFar : 0.0f;
        }
    }
    // Pixels beyond the bounds are outside by definition. Answering 0 here also keeps values left
    // from an earlier shape out of the result.
    auto at = [&](int x, int y) -> float {
        if (x < mask.left || y < mask.top || x >= mask.right || y >= mask.bottom) {
            return 0.0f;
        }
        return distanceField[y * w + x];
    };
    // This pass carries distances from the left and above, the next from the right and below. In a
    // band five pixels high, away from its ends, the rows read 1 2 3 4 5 after this pass and 1 2 3
    // 2 1 after the next.
    for (int y = mask.top; y < mask.bottom; ++y) {
        for (int x = mask.left; x < mask.right; ++x) {
            float& d = distanceField[y * w + x];
            if (d == 0.0f) {
                continue;
            }
            d = std::fmin(d, at(x - 1, y) + 1.0f);
            d = std::fmin(d, at(x, y - 1) + 1.0f);
            d = std::fmin(d, at(x - 1, y - 1) + kDiagonal);
            d = std::fmin(d, at(x + 1, y - 1) + kDiagonal);
        }
    }
    for (int y = mask.bottom - 1; y >= mask.top; --y) {
        for (int x = mask.right - 1; x >= mask.left; --x) {
            float& d = distanceField[y * w + x];
            if (d == 0.0f) {
                continue;
            }
            d = std::fmin(d, at(x + 1, y) + 1.0f);
            d = std::fmin(d, at(x, y + 1) + 1.0f);
            d = std::fmin(d, at(x + 1, y + 1) + kDiagonal);
            d = std::fmin(d, at(x - 1, y + 1) + kDiagonal);
        }
    }
}

// Height of the rounded surface: a quarter circle of radius puff at the
// edge, flat further in.
float SurfaceHeight(const ShapeMask& mask, int x, int y, float puff) {
    if (!MaskAt(mask, x, y)) {
        return 0.0f;
    }
    float d = distanceField[y * mask.width + x];
    // With puff 5, a pixel at distance 1 gets t 0.2, u 0.8 and height 3; at distance 2 the height
    // is 4, and from 5 inwards it stays 5.
    float t = d >= puff ? 1.0f : d / puff;
    float u = 1.0f - t;
    return puff * std::sqrt(1.0f - u * u);
}

} // namespace

ShapeMask& ScratchMask() {
    return scratchMask;
}

void PaintMask(PixelImage& image, const ShapeMask& mask, const Ramp& ramp, const Lighting& light) {
    // From the upper left and in front; y grows downwards.
    const float lx = -0.55f;
    const float ly = -0.75f;
    const float lz = 0.9f;
    const float lightLength = std::sqrt(lx * lx + ly * ly + lz * lz);
    // A 2 x 2 ordered dither softens the steps between shades.
    const float dither[4] = {-0.045f, 0.015f, 0.045f, -0.015f};
    MeasureDistances(mask);
    lastWidth = mask.width;
    lastHeight = mask.height;
    // Clears the whole picture, not just the bounds, because OverlayMask looks at every pixel and
    // would find steps of an earlier shape.
    for (int i = 0; i < mask.width * mask.height; ++i) {
        lastShade[i] = 255;
    }
    // Inside pixels lie at least 1 from the outside, so at puff 1 all have full height and only
    // those beside an outside pixel tilt.
    float puff = light.puff < 1.0f ? 1.0f : light.puff;
    for (int y = mask.top; y < mask.bottom; ++y) {
        for (int x = mask.left; x < mask.right; ++x) {
            if (!MaskAt(mask, x, y)) {
                continue;
            }
            // Outline pixels keep 255 in the record, so overlays leave the outline alone.
            if (light.outline && OnEdge(mask, x, y)) {
                image.Set(x, y, ramp.outline);
                continue;
            }
            float dx =
                (SurfaceHeight(mask, x + 1, y, puff) - SurfaceHeight(mask, x - 1, y, puff)) * 0.5f;
            float dy =
                (SurfaceHeight(mask, x, y + 1, puff) - SurfaceHeight(mask, x, y - 1, puff)) * 0.5f;
            float nLength = std::sqrt(dx * dx + dy * dy + 1.0f);
            // Cosine between the surface normal (-dx, -dy, 1) and the light. Flat ground gives 0.9
            // / 1.294, about 0.695, which is step 2 whatever the dither; a bias of 0.2 lifts it to
            // 0.895, where one pixel in four stays at step 2 and the rest reach 3.
            float s = (-dx * lx - dy * ly + lz) / (nLength * lightLength);
            s += light.bias + dither[(y & 1) * 2 + (x & 1)];
            int step = s < 0.2f ? 0 : s < 0.55f ? 1 : s < 0.86f ? 2 : 3;
            image.Set(x, y, ramp.shade[step]);
            lastShade[y * mask.width + x] = static_cast<std::uint8_t>(step);
        }
    }
}

void OverlayMask(PixelImage& image, const ShapeMask& mask, const Ramp& ramp) {
    // The record is indexed by width, so with another picture size its entries would belong to
    // other pixels. Nothing is drawn then.
    if (mask.width != lastWidth || mask.height != lastHeight) {
        return;
    }
    for (int i = 0; i < mask.width * mask.height; ++i) {
        if (mask.inside[i] && lastShade[i] != 255) {
            image.Set(i % mask.width, i / mask.width, ramp.shade[lastShade[i]]);
        }
    }
}

// Leaves the shade record untouched, so an overlay after a fill still follows the last PaintMask.
void FillMask(PixelImage& image, const ShapeMask& mask, Rgb color) {
    for (int i = 0; i < mask.width * mask.height; ++i) {
        if (mask.inside[i]) {
            image.Set(i % mask.width, i / mask.width, color);
        }
    }
}
