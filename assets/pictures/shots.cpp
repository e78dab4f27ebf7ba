// The three shots: the player's lime bolt flying right, the kraken's magenta
// ink ball flying left, and the cancer's rising bubble.
#include <cmath>

#include "assets/pictures/geometry.h"
#include "assets/pictures/palette.h"
#include "assets/pictures/sprites.h"

namespace {

// A teardrop with its round head at (headX, y) and its point at tipX.
bool InTeardrop(float x, float y, float headX, float tipX, float cy, float radius) {
    if (InEllipse(x, y, headX, cy, radius, radius)) {
        return true;
    }
    float length = headX - tipX; // negative when the point lies to the right
    float t = (x - tipX) / length;
    if (t < 0.0f || t > 1.0f) {
        return false;
    }
    return std::fabs(y - cy) <= radius * std::pow(t, 0.8f);
}

} // namespace

void DrawPlayerShot(PixelImage& image) {
    image.Reset(64, 32);
    // Trailing sparks, smallest furthest back.
    const float sparkX[] = {8.0f, 16.0f, 25.0f};
    const float sparkY[] = {19.0f, 12.5f, 18.0f};
    const float sparkR[] = {2.4f, 2.9f, 3.4f};
    for (int i = 0; i < 3; ++i) {
        PaintShape(
            image, kShotLime,
            [&](float x, float y) {
                return std::fabs(x - sparkX[i]) + std::fabs(y - sparkY[i]) <= sparkR[i] * 1.3f;
            },
            Lighting{2.0f, 0.1f, true});
    }
    // The bolt: a long teardrop pointing back, head to the right.
    PaintShape(
        image, kShotLime,
        [](float x, float y) { return InTeardrop(x, y, 49.0f, 20.0f, 16.0f, 9.0f); },
        Lighting{4.0f, 0.05f, true});
    // A white-hot core inside the head.
    PaintShape(
        image, kShotCore,
        [](float x, float y) { return InTeardrop(x, y, 50.0f, 33.0f, 15.5f, 4.6f); },
        Lighting{2.0f, 0.2f, false});
    FillShape(image, kWhite,
              [](float x, float y) { return InEllipse(x, y, 51.5f, 14.0f, 1.6f, 1.6f); });
}

void DrawKrakenShot(PixelImage& image) {
    image.Reset(64, 32);
    // Three wavy streaks of ink trailing behind it, to the right.
    const float streakY[] = {10.5f, 16.5f, 22.0f};
    const float streakEnd[] = {50.0f, 60.0f, 47.0f};
    const float streakPhase[] = {0.0f, 2.0f, 4.1f};
    for (int i = 0; i < 3; ++i) {
        Stroke s;
        s.Clear();
        for (int k = 0; k <= 16; ++k) {
            float t = static_cast<float>(k) / 16.0f;
            float x = 20.0f + t * (streakEnd[i] - 20.0f);
            float y = streakY[i] + (16.0f - streakY[i]) * (1.0f - t) * 0.6f +
                      1.6f * t * std::sin(t * 9.0f + streakPhase[i]);
            s.Add(x, y, 3.6f - 2.4f * t);
        }
        PaintShape(
            image, kInkMagenta, [&](float x, float y) { return s.Contains(x, y); },
            Lighting{2.0f, -0.05f, true});
    }
    // Droplets flung off.
    const float dropX[] = {55.0f, 58.0f, 42.0f};
    const float dropY[] = {9.0f, 24.0f, 5.5f};
    const float dropR[] = {2.3f, 2.0f, 1.8f};
    for (int i = 0; i < 3; ++i) {
        PaintShape(
            image, kInkMagenta,
            [&](float x, float y) {
                return InEllipse(x, y, dropX[i], dropY[i], dropR[i], dropR[i]);
            },
            Lighting{2.0f, 0.1f, true});
    }
    // The ink ball itself, heading left.
    PaintShape(
        image, kInkMagenta,
        [](float x, float y) { return InEllipse(x, y, 17.0f, 16.0f, 12.5f, 11.5f); },
        Lighting{8.0f, 0.0f, true});
    // A darker swirl of ink in the ball.
    PaintOverlay(image, kInkDark, [](float x, float y) {
        float dx = x - 18.0f;
        float dy = y - 17.0f;
        float d = std::sqrt(dx * dx + dy * dy);
        float angle = std::atan2(dy, dx);
        float arm = std::fmod(angle + d * 0.45f + 6.2831853f, 3.14159265f);
        return d < 8.5f && arm < 0.9f;
    });
    FillShape(image, kWhite,
              [](float x, float y) { return InEllipse(x, y, 11.0f, 9.5f, 2.0f, 1.5f); });
}

void DrawCancerBullet(PixelImage& image) {
    image.Reset(32, 32);
    PaintShape(
        image, kBubbleAqua,
        [](float x, float y) { return InEllipse(x, y, 16.0f, 17.0f, 13.0f, 13.0f); },
        Lighting{7.0f, -0.05f, true});
    // A pale inside with a brighter rim, as a bubble catches light at its edge.
    PaintOverlay(image,
                 Ramp{{kBubbleAqua.shade[1], kBubbleAqua.shade[1], kBubbleAqua.shade[1],
                       kBubbleAqua.shade[2]},
                      kBubbleAqua.outline},
                 [](float x, float y) { return InEllipse(x, y, 16.5f, 17.5f, 9.0f, 9.0f); });
    // A crescent of light along the upper left edge, a glint, and a faint
    // reflection at the lower right.
    FillShape(image, kWhite, [](float x, float y) {
        return InEllipse(x, y, 16.0f, 17.0f, 10.5f, 10.5f) &&
               !InEllipse(x, y, 18.0f, 19.0f, 10.5f, 10.5f) && x + y < 30.0f;
    });
    FillShape(image, kWhite,
              [](float x, float y) { return InEllipse(x, y, 10.5f, 11.5f, 1.6f, 1.6f); });
    FillShape(image, kBubbleAqua.shade[3], [](float x, float y) {
        return InEllipse(x, y, 16.0f, 17.0f, 10.0f, 10.0f) &&
               !InEllipse(x, y, 14.5f, 15.5f, 10.0f, 10.0f) && x + y > 40.0f;
    });
}
