// A golden sea star: five rounded arms, orange bumps and a darker centre.
#include <cmath>

#include "assets/pictures/geometry.h"
#include "assets/pictures/palette.h"
#include "assets/pictures/sprites.h"

namespace {

constexpr float kCentreX = 32.0f;
constexpr float kCentreY = 33.5f;
constexpr float kPi = 3.14159265f;

// Radius of the outline at a given angle: full at the five arm tips
// (one pointing straight up), the inner radius between them.
float StarRadius(float angle) {
    float a = angle + kPi / 2.0f; // arm 0 points up
    float c = std::fabs(std::cos(a * 2.5f));
    return 11.5f + 18.5f * std::pow(c, 2.2f);
}

bool InStar(float x, float y) {
    float dx = x - kCentreX;
    float dy = y - kCentreY;
    float d = std::sqrt(dx * dx + dy * dy);
    return d <= StarRadius(std::atan2(dy, dx));
}

} // namespace

void DrawSeastar(PixelImage& image) {
    image.Reset(64, 64);
    PaintShape(image, kStarGold, InStar, Lighting{8.0f, 0.0f, true});
    // A row of bumps down the middle of each arm.
    for (int arm = 0; arm < 5; ++arm) {
        float angle = -kPi / 2.0f + static_cast<float>(arm) * 2.0f * kPi / 5.0f;
        for (int k = 1; k <= 3; ++k) {
            float d = 6.0f + 6.5f * static_cast<float>(k);
            float bx = kCentreX + std::cos(angle) * d;
            float by = kCentreY + std::sin(angle) * d;
            float r = 2.4f - 0.35f * static_cast<float>(k);
            PaintOverlay(image, kStarSpots,
                         [&](float x, float y) { return InEllipse(x, y, bx, by, r, r); });
        }
    }
    PaintOverlay(image, kStarSpots,
                 [](float x, float y) { return InEllipse(x, y, kCentreX, kCentreY, 4.5f, 4.5f); });
    FillShape(image, kStarGold.outline,
              [](float x, float y) { return InEllipse(x, y, kCentreX, kCentreY, 1.6f, 1.6f); });
}
