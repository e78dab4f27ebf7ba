/*
 * Paints the underwater background and, on request, columns of bubbles. DrawSeaScene resets the
 * picture, then lays down water, weed, floor with rocks, and the side fade, and last clears the
 * hidden top rows; each step paints over the one before, so their order matters. The mood supplies
 * the colours, while shapes and positions are fixed here. DrawBubbleColumn is called on a finished
 * scene, so its bubbles are not faded at the sides.
 */
#include "assets/pictures/sea_scene.h"

#include <cmath>

#include "assets/pictures/geometry.h"
#include "assets/pictures/shape_paint.h"

namespace {

constexpr Rgb kClearColor{0, 0, 76}; // what the game clears the playfield to
constexpr int kSide = 512;
constexpr int kFadeWidth = 64; // columns over which the scene meets the bands
constexpr float kPi = 3.14159265f;

// A deterministic hash in place of a random source: the same scene every run.
float Hash01(int a, int b) {
    // Unsigned arithmetic wraps on overflow by definition, which signed integers would not.
    std::uint32_t h =
        static_cast<std::uint32_t>(a) * 73856093u ^ static_cast<std::uint32_t>(b) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // Keeps 16 bits, so the result runs from 0 to 1 with both ends possible.
    return static_cast<float>(h & 0xFFFFu) / 65535.0f;
}

// Each value from 0 to 15 occurs once in the 4 x 4 tile, so the raised pixels spread evenly.
const float kBayer4[16] = {0.0f, 8.0f,  2.0f, 10.0f, 12.0f, 4.0f, 14.0f, 6.0f,
                           3.0f, 11.0f, 1.0f, 9.0f,  15.0f, 7.0f, 13.0f, 5.0f};

// t quantised to steps levels with ordered dithering between them.
float DitherStep(float t, int steps, int x, int y) {
    // With t = 0.53 and 10 steps, scaled is 5.3: the 5 of 16 pixels whose threshold is below 0.3
    // become 0.6 and the others 0.5. The added half keeps every threshold above 0, so a t exactly
    // on a level stays flat.
    float threshold = (kBayer4[(y & 3) * 4 + (x & 3)] + 0.5f) / 16.0f;
    float scaled = t * static_cast<float>(steps);
    float base = std::floor(scaled);
    float level = base + (scaled - base > threshold ? 1.0f : 0.0f);
    return level / static_cast<float>(steps);
}

// Mixes towards a dark blue instead of black, which is the colour key and would turn transparent.
Rgb Darker(Rgb c, float f) {
    return MixRgb(c, Rgb{12, 10, 28}, f);
}
Rgb Lighter(Rgb c, float f) {
    return MixRgb(c, Rgb{255, 250, 230}, f);
}

// The given colour becomes shade[2], with two darker shades below it and one lighter above.
Ramp RampAround(Rgb mid) {
    return Ramp{{Darker(mid, 0.45f), Darker(mid, 0.2f), mid, Lighter(mid, 0.3f)},
                Darker(mid, 0.8f)};
}

float FloorTop(float x) {
    // Stays between y = 455 and 477. FloorTopAt in screens.cpp repeats this formula to stand
    // creatures on the sand.
    return 466.0f + 7.0f * std::sin(x * 0.021f + 0.7f) + 4.0f * std::sin(x * 0.057f + 2.1f);
}

void DrawWater(PixelImage& image, const SeaMood& mood) {
    for (int y = kHiddenTopRows; y < kSide; ++y) {
        float depth =
            static_cast<float>(y - kHiddenTopRows) / static_cast<float>(kSide - kHiddenTopRows);
        for (int x = 0; x < kSide; ++x) {
            float t = DitherStep(depth, 10, x, y);
            Rgb c = MixRgb(mood.waterTop, mood.waterBottom, t);
            // Slanted rays, strongest near the surface.
            float fx = static_cast<float>(x) + static_cast<float>(y) * 0.35f;
            // Two sines of different wavelength multiply into rays of uneven width and spacing.
            // Adding part of y to fx makes them lean left on the way down.
            float ray = 0.5f + 0.5f * std::sin(fx * 0.028f) * std::sin(fx * 0.011f + 1.3f);
            // Only peaks above 0.72 show, rescaled to start from 0: a ray of 0.86 has strength 0.5
            // at the surface and fades to nothing with depth.
            float strength = ray > 0.72f ? (ray - 0.72f) / 0.28f * (1.0f - depth) : 0.0f;
            if (strength > 0.0f) {
                c = MixRgb(c, mood.ray, DitherStep(strength, 3, x, y) * 0.55f);
            }
            image.Set(x, y, c);
        }
    }
}

void DrawFloor(PixelImage& image, const SeaMood& mood) {
    Ramp sand = RampAround(mood.sand);
    PaintShape(
        image, sand, [](float x, float y) { return y >= FloorTop(x); }, Lighting{6.0f, 0.0f, true});
    // Ripples and pebbles on the sand.
    for (int i = 0; i < 40; ++i) {
        // The hash can be exactly 1, giving px = 512, and py can pass the last row too; Set drops
        // such pixels.
        int px = static_cast<int>(Hash01(i, 1) * kSide);
        int py = static_cast<int>(FloorTop(static_cast<float>(px)) + 8.0f + Hash01(i, 2) * 32.0f);
        Rgb c = Hash01(i, 3) > 0.5f ? sand.shade[1] : sand.shade[3];
        image.Set(px, py, c);
        image.Set(px + 1, py, c);
    }
    // Rocks.
    const float rockX[] = {70.0f, 98.0f, 410.0f, 446.0f, 300.0f};
    const float rockR[] = {26.0f, 15.0f, 22.0f, 13.0f, 10.0f};
    Ramp rock = RampAround(Rgb{116, 110, 136});
    for (int i = 0; i < 5; ++i) {
        float cx = rockX[i];
        float cy = FloorTop(cx) + 6.0f;
        float r = rockR[i];
        // Centred 6 pixels below the sand line, so less than half of each rock rises above it, and
        // cut flat 8 pixels below its centre.
        PaintShape(
            image, rock,
            [&](float x, float y) { return InEllipse(x, y, cx, cy, r, r * 0.7f) && y < cy + 8.0f; },
            Lighting{6.0f, 0.0f, true});
    }
}

void DrawWeed(PixelImage& image, const SeaMood& mood) {
    const float weedX[] = {22.0f, 40.0f, 276.0f, 334.0f, 470.0f, 490.0f};
    const float weedHeight[] = {150.0f, 100.0f, 70.0f, 120.0f, 170.0f, 120.0f};
    Ramp weed = RampAround(mood.weed);
    for (int i = 0; i < 6; ++i) {
        Stroke s;
        s.Clear();
        // Rooted 6 pixels below the sand line, where the floor painted afterwards hides the lower
        // end.
        float baseY = FloorTop(weedX[i]) + 6.0f;
        for (int k = 0; k <= 30; ++k) {
            float t = static_cast<float>(k) / 30.0f;
            float sway = 7.0f * std::sin(t * 2.6f * kPi + static_cast<float>(i));
            // Scaling the sway by t holds the root still and gives the tip the full swing.
            s.Add(weedX[i] + sway * t, baseY - t * weedHeight[i], 6.5f - 3.5f * t);
        }
        PaintShape(
            image, weed, [&](float x, float y) { return s.Contains(x, y); },
            Lighting{3.0f, 0.0f, true});
    }
}

// Mixes everything towards the clear colour near the left and right edges.
void FadeSides(PixelImage& image) {
    for (int y = kHiddenTopRows; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // Distance to the nearer side: 0 at both x = 0 and x = 511.
            int edge = x < kSide - 1 - x ? x : kSide - 1 - x;
            if (edge >= kFadeWidth) {
                continue;
            }
            float t = 1.0f - static_cast<float>(edge) / static_cast<float>(kFadeWidth);
            // Squaring keeps the fade near the edge: 32 columns in, t drops from 0.5 to 0.25. At
            // the edge itself it stays 1, so the outermost column is exactly the clear colour.
            t = DitherStep(t * t, 6, x, y);
            image.Set(x, y, MixRgb(image.Get(x, y), kClearColor, t));
        }
    }
}

} // namespace

// Stacks bubbles upwards from bottom; count is a maximum, as the column ends early near the hidden
// rows. The seed changes sizes, gaps and sideways drift.
void DrawBubbleColumn(PixelImage& image, int x, int bottom, int count, int seed) {
    const Ramp bubble{{{110, 170, 220}, {150, 210, 240}, {190, 236, 255}, {240, 255, 255}},
                      {30, 60, 100}};
    float y = static_cast<float>(bottom);
    for (int i = 0; i < count; ++i) {
        float r = 2.5f + 4.0f * Hash01(seed, i);
        float cx = static_cast<float>(x) +
                   6.0f * std::sin(static_cast<float>(i) * 1.9f + static_cast<float>(seed));
        float cy = y;
        PaintShape(
            image, bubble, [&](float px, float py) { return InEllipse(px, py, cx, cy, r, r); },
            Lighting{3.0f, 0.1f, true});
        image.Set(static_cast<int>(cx - r * 0.4f), static_cast<int>(cy - r * 0.4f),
                  Rgb{255, 255, 255});
        // Radii run from 2.5 to 6.5, so moving up by a diameter plus at least 8 leaves 4 pixels or
        // more between neighbours.
        y -= r * 2.0f + 8.0f + 10.0f * Hash01(seed + 7, i);
        if (y < static_cast<float>(kHiddenTopRows) + 8.0f) {
            break;
        }
    }
}

void DrawSeaScene(PixelImage& image, const SeaMood& mood) {
    image.Reset(kSide, kSide);
    DrawWater(image, mood);
    DrawWeed(image, mood);
    DrawFloor(image, mood);
    FadeSides(image);
    // Nothing may be painted in the hidden rows, whatever reached them.
    for (int y = 0; y < kHiddenTopRows; ++y) {
        for (int x = 0; x < kSide; ++x) {
            image.Set(x, y, kKeyColor);
        }
    }
}
