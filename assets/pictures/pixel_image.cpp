/*
 * Fills, writes, mixes and copies the pixels of a PixelImage. Reset fixes the size that Set clips
 * against, so it comes before any drawing, and BlitSprite writes through Set, so a sprite may hang
 * over an edge.
 */
#include "assets/pictures/pixel_image.h"

bool PixelImage::Reset(int w, int h) {
    if (w < 1 || h < 1 || w > kMaxPictureSide || h > kMaxPictureSide) {
        // A 0 x 0 picture contains no point, so later calls to Set do nothing.
        width = 0;
        height = 0;
        return false;
    }
    width = w;
    height = h;
    for (int i = 0; i < w * h; ++i) {
        pixels[i] = kKeyColor;
    }
    return true;
}

void PixelImage::Set(int x, int y, Rgb color) {
    if (Contains(x, y)) {
        pixels[y * width + x] = color;
    }
}

static std::uint8_t MixChannel(std::uint8_t a, std::uint8_t b, float t) {
    float v = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
    if (v < 0.0f) {
        v = 0.0f;
    }
    if (v > 255.0f) {
        v = 255.0f;
    }
    // The half rounds to nearest: 10 and 13 mixed at 0.5 give 11.5, stored as 12.
    return static_cast<std::uint8_t>(v + 0.5f);
}

Rgb MixRgb(Rgb a, Rgb b, float t) {
    return Rgb{MixChannel(a.r, b.r, t), MixChannel(a.g, b.g, t), MixChannel(a.b, b.b, t)};
}

void BlitSprite(PixelImage& dst, const PixelImage& src, int x, int y, int scale, bool mirrorX,
                bool mirrorY) {
    for (int sy = 0; sy < src.height; ++sy) {
        for (int sx = 0; sx < src.width; ++sx) {
            int fromX = mirrorX ? src.width - 1 - sx : sx;
            int fromY = mirrorY ? src.height - 1 - sy : sy;
            Rgb c = src.Get(fromX, fromY);
            // Skipped pixels let the background show through.
            if (c == kKeyColor) {
                continue;
            }
            for (int by = 0; by < scale; ++by) {
                for (int bx = 0; bx < scale; ++bx) {
                    dst.Set(x + sx * scale + bx, y + sy * scale + by, c);
                }
            }
        }
    }
}
