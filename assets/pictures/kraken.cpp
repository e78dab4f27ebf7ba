// The kraken: a great teal octopus with a tall mantle, angry yellow eyes and
// eight curling, sucker-lined tentacles.
#include <cmath>

#include "assets/pictures/geometry.h"
#include "assets/pictures/palette.h"
#include "assets/pictures/sprites.h"

namespace {

struct TentacleShape {
    float baseX;
    float heading; // radians, 0 = straight down, positive turns towards +x
    float length;
    float curl; // how hard the tip rolls up, signed
};

// Walks from the base along a heading that turns ever faster towards the tip.
Stroke TentacleStroke(const TentacleShape& shape) {
    Stroke s;
    s.Clear();
    const int steps = 40;
    float x = shape.baseX;
    float y = 70.0f;
    float heading = shape.heading;
    float step = shape.length / static_cast<float>(steps);
    for (int k = 0; k <= steps; ++k) {
        float t = static_cast<float>(k) / static_cast<float>(steps);
        s.Add(x, y, 6.5f * (1.0f - t) + 1.3f);
        heading += shape.curl * t * t * 0.16f;
        x += std::sin(heading) * step;
        y += std::cos(heading) * step;
    }
    return s;
}

bool InMantle(float x, float y) {
    if (InEllipse(x, y, 64.0f, 40.0f, 29.0f, 36.0f)) {
        return true;
    }
    return InEllipse(x, y, 64.0f, 64.0f, 27.0f, 14.0f);
}

} // namespace

void DrawKraken(PixelImage& image) {
    image.Reset(128, 128);
    // Left ones head towards -x; the outer pairs curl up and out, the inner
    // ones roll back under the body.
    const TentacleShape back[] = {
        {50.0f, -0.6f, 54.0f, 1.8f},
        {78.0f, 0.6f, 54.0f, -1.8f},
        {60.0f, -0.1f, 56.0f, -1.6f},
        {68.0f, 0.1f, 56.0f, 1.6f},
    };
    const TentacleShape front[] = {
        {44.0f, -0.85f, 58.0f, -2.3f},
        {84.0f, 0.85f, 58.0f, 2.3f},
        {54.0f, -0.3f, 60.0f, 2.0f},
        {74.0f, 0.3f, 60.0f, -2.0f},
    };
    for (const TentacleShape& t : back) {
        Stroke s = TentacleStroke(t);
        PaintShape(
            image, kKrakenTeal, [&](float x, float y) { return s.Contains(x, y); },
            Lighting{3.0f, -0.2f, true});
    }
    for (const TentacleShape& t : front) {
        Stroke s = TentacleStroke(t);
        PaintShape(
            image, kKrakenTeal, [&](float x, float y) { return s.Contains(x, y); },
            Lighting{3.5f, 0.0f, true});
        // Suckers on the side the tip curls towards.
        float side = t.curl > 0.0f ? 1.0f : -1.0f;
        for (int k = 6; k + 4 < s.count; k += 5) {
            Point2 a = s.points[k];
            Point2 b = s.points[k + 1];
            float dx = b.x - a.x;
            float dy = b.y - a.y;
            float length = std::sqrt(dx * dx + dy * dy);
            float nx = dy / length * side;
            float ny = -dx / length * side;
            float r = s.radius[k];
            float sx = a.x + nx * r * 0.45f;
            float sy = a.y + ny * r * 0.45f;
            float sr = r * 0.34f + 0.4f;
            PaintOverlay(image, kKrakenSucker,
                         [&](float x, float y) { return InEllipse(x, y, sx, sy, sr, sr); });
        }
    }
    PaintShape(image, kKrakenTeal, InMantle, Lighting{14.0f, 0.0f, true});
    // Darker spots on the mantle.
    const float spotX[] = {52.0f, 70.0f, 61.0f, 78.0f, 47.0f, 64.0f};
    const float spotY[] = {18.0f, 14.0f, 28.0f, 30.0f, 34.0f, 8.0f};
    const float spotR[] = {3.2f, 2.6f, 3.6f, 2.4f, 2.2f, 2.0f};
    const Ramp spots{
        {kKrakenTeal.shade[0], kKrakenTeal.shade[0], kKrakenTeal.shade[1], kKrakenTeal.shade[2]},
        kKrakenTeal.outline};
    for (int i = 0; i < 6; ++i) {
        PaintOverlay(image, spots, [&](float x, float y) {
            return InEllipse(x, y, spotX[i], spotY[i], spotR[i], spotR[i] * 0.8f);
        });
    }
    // Eyes with slit pupils under heavy brows.
    for (int side = 0; side < 2; ++side) {
        float cx = side == 0 ? 51.0f : 77.0f;
        PaintShape(
            image, kKrakenEye,
            [&](float x, float y) { return InEllipse(x, y, cx, 58.0f, 7.5f, 6.5f); },
            Lighting{3.0f, 0.05f, true});
        FillShape(image, kInk,
                  [&](float x, float y) { return InEllipse(x, y, cx, 58.5f, 5.0f, 1.4f); });
        float inward = side == 0 ? 1.0f : -1.0f;
        Stroke brow;
        brow.Clear();
        brow.Add(cx - 8.0f * inward, 48.0f, 1.6f);
        brow.Add(cx + 7.0f * inward, 52.5f, 2.2f);
        FillShape(image, kKrakenTeal.outline,
                  [&](float x, float y) { return brow.Contains(x, y); });
        image.Set(static_cast<int>(cx) - 3, 55, kWhite);
        image.Set(static_cast<int>(cx) - 2, 55, kWhite);
    }
}
