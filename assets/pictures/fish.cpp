// The player: an orange fish with cream bands, swimming to the right.
#include <cmath>

#include "assets/pictures/geometry.h"
#include "assets/pictures/palette.h"
#include "assets/pictures/sprites.h"

namespace {

constexpr float kBodyX = 37.0f;
constexpr float kBodyY = 16.5f;
constexpr float kBodyRx = 21.0f;
constexpr float kBodyRy = 11.0f;

bool InBody(float x, float y) {
    // Narrower towards the tail, full at the head.
    float u = (x - kBodyX) / kBodyRx;
    float ry = kBodyRy * (u < 0.0f ? 1.0f + 0.28f * u : 1.0f);
    return InEllipse(x, y, kBodyX, kBodyY, kBodyRx, ry);
}

// A band across the body that bows towards the tail.
// Fin rays: thin darker lines fanning out from (fromX, fromY).
bool OnRay(float x, float y, float fromX, float fromY, float spacing) {
    float angle = std::atan2(y - fromY, fromX - x);
    float phase = angle * spacing;
    return phase - std::floor(phase) < 0.28f;
}

bool InBand(float x, float y, float centreX, float halfWidth) {
    float dy = y - kBodyY;
    return std::fabs(x - (centreX - 0.035f * dy * dy)) <= halfWidth;
}

} // namespace

void DrawFish(PixelImage& image) {
    image.Reset(64, 32);
    const Point2 tail[] = {{22, 12}, {13, 7}, {4, 3},   {6, 10}, {10, 16},
                           {6, 23},  {4, 29}, {13, 25}, {22, 21}};
    PaintShape(
        image, kFishFin, [&](float x, float y) { return InPolygon(x, y, tail, 9); },
        Lighting{3.0f, 0.0f, true});
    const Ramp ray{{kFishFin.shade[0], kFishFin.shade[0], kFishFin.shade[1], kFishFin.shade[1]},
                   kFishFin.outline};
    PaintOverlay(image, ray, [&](float x, float y) {
        return InPolygon(x, y, tail, 9) && OnRay(x, y, 24.0f, 16.0f, 3.2f);
    });
    const Point2 dorsal[] = {{23, 11}, {26, 4}, {31, 1}, {39, 1}, {45, 4}, {47, 9}, {36, 10}};
    PaintShape(
        image, kFishFin, [&](float x, float y) { return InPolygon(x, y, dorsal, 7); },
        Lighting{2.0f, 0.0f, true});
    PaintOverlay(image, ray, [&](float x, float y) {
        return InPolygon(x, y, dorsal, 7) && OnRay(x, y, 36.0f, 14.0f, 4.0f);
    });
    const Point2 anal[] = {{25, 23}, {28, 29}, {35, 28}, {38, 24}};
    PaintShape(
        image, kFishFin, [&](float x, float y) { return InPolygon(x, y, anal, 4); },
        Lighting{2.0f, -0.1f, true});

    PaintShape(image, kFishOrange, InBody, Lighting{9.0f, 0.0f, true});
    // Belly, then two cream bands with darker rims, all following the body's light.
    PaintOverlay(image, kFishCream,
                 [](float x, float y) { return y > 21.5f - (x - kBodyX) * 0.08f; });
    const Ramp rim{
        {kFishOrange.shade[0], kFishOrange.shade[0], kFishOrange.shade[1], kFishOrange.shade[1]},
        kFishOrange.outline};
    PaintOverlay(image, rim, [](float x, float y) { return InBand(x, y, 45.0f, 3.4f); });
    PaintOverlay(image, kFishCream, [](float x, float y) { return InBand(x, y, 45.0f, 2.0f); });
    PaintOverlay(image, rim, [](float x, float y) { return InBand(x, y, 30.0f, 2.9f); });
    PaintOverlay(image, kFishCream, [](float x, float y) { return InBand(x, y, 30.0f, 1.6f); });

    // Pectoral fin over the body.
    PaintShape(
        image, kFishFin,
        [](float x, float y) { return InTurnedEllipse(x, y, 37.0f, 20.5f, 5.5f, 2.6f, 0.5f); },
        Lighting{2.0f, 0.05f, true});

    // Eye: white, dark pupil looking ahead, one glint.
    PaintShape(
        image, kEyeWhite,
        [](float x, float y) { return InEllipse(x, y, 51.0f, 13.0f, 3.6f, 3.6f); },
        Lighting{2.0f, 0.1f, true});
    FillShape(image, kInk,
              [](float x, float y) { return InEllipse(x, y, 52.0f, 13.0f, 1.7f, 2.0f); });
    image.Set(51, 12, kWhite);
    // Mouth.
    image.Set(56, 19, kFishOrange.outline);
    image.Set(55, 20, kFishOrange.outline);
    image.Set(57, 19, kFishOrange.outline);
}
