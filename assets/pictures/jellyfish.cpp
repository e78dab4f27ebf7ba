// A violet jellyfish: a scalloped bell, frilled mouth arms and long thin
// tentacles trailing below.
#include <cmath>

#include "assets/pictures/geometry.h"
#include "assets/pictures/palette.h"
#include "assets/pictures/sprites.h"

namespace {

// Half a turn in radians. InBell divides it by 9.5 to set the width of the scallops.
constexpr float kPi = 3.14159265f;

// True inside an ellipse around (32, 33) that is cut off below by a wavy rim, so only the dome and
// a short skirt remain.
bool InBell(float x, float y) {
    if (!InEllipse(x, y, 32.0f, 33.0f, 28.5f, 28.0f)) {
        return false;
    }
    // The absolute cosine repeats every 9.5 pixels: lobes hang to y = 40 at x = 32 and x = 41.5,
    // and the notch between them rises to y = 36 at x = 36.75.
    float scallop = std::fabs(std::cos((x - 32.0f) * kPi / 9.5f));
    return y <= 36.0f + 4.0f * scallop;
}

Stroke Tentacle(int i) {
    float fi = static_cast<float>(i);
    float baseX = 9.0f + 9.2f * fi;
    // A different phase for each tentacle keeps neighbours from swaying in step.
    float phase = fi * 1.7f;
    Stroke s;
    s.Clear();
    for (int k = 0; k <= 20; ++k) {
        float t = static_cast<float>(k) / 20.0f;
        // Even tentacles end at y = 122 and odd ones at 116, so the tips are uneven yet stay
        // within the 128 rows.
        float y = 36.0f + t * (116.0f - 36.0f) + (i % 2 == 0 ? 6.0f : 0.0f) * t;
        float sway = (1.0f + 3.0f * t) * std::sin(t * 7.0f + phase);
        // The last term fans the tips out: 4.5 pixels left for tentacle 0, none for 3, and 3 right
        // for 5.
        s.Add(baseX + sway + (fi - 3.0f) * 1.5f * t, y, 2.1f - 0.7f * t);
    }
    return s;
}

Stroke MouthArm(float baseX, float phase, float length) {
    Stroke s;
    s.Clear();
    for (int k = 0; k <= 24; ++k) {
        float t = static_cast<float>(k) / 24.0f;
        float y = 38.0f + t * length;
        float sway = 3.0f * std::sin(t * 5.0f + phase);
        // Taking the absolute value makes about six bumps along the arm, each widening the radius
        // by up to 1.3. With 25 points, that is some four per bump; far fewer would lose the
        // frill.
        float frill = 1.3f * std::fabs(std::sin(t * 19.0f + phase));
        s.Add(baseX + sway, y, 4.2f - 2.4f * t + frill);
    }
    return s;
}

} // namespace

// Paints from back to front: the bell comes after the tentacles and arms and hides their upper
// ends at y = 36 and 38.
void DrawJellyfish(PixelImage& image) {
    image.Reset(64, 128);
    for (int i = 0; i < 6; ++i) {
        Stroke s = Tentacle(i);
        PaintShape(
            image, kJellyPink, [&](float x, float y) { return s.Contains(x, y); },
            Lighting{1.0f, 0.0f, true});
    }
    // The middle arm is last, so it overlaps the two beside it.
    const float armX[] = {24.0f, 40.0f, 32.0f};
    const float armPhase[] = {0.0f, 2.2f, 4.0f};
    const float armLength[] = {56.0f, 52.0f, 64.0f};
    for (int i = 0; i < 3; ++i) {
        Stroke s = MouthArm(armX[i], armPhase[i], armLength[i]);
        PaintShape(
            image, kJellyViolet, [&](float x, float y) { return s.Contains(x, y); },
            Lighting{3.0f, 0.05f, true});
    }
    PaintShape(image, kJellyViolet, InBell, Lighting{12.0f, 0.05f, true});
    // A paler band along the rim and four pink rings glowing through the bell.
    PaintOverlay(image, kJellyPink, [](float x, float y) {
        // The test has no outer edge of its own: it also holds below the bell and beyond its
        // sides.
        return y > 31.0f && !InEllipse(x, y, 32.0f, 33.0f, 24.0f, 24.0f);
    });
    const float ringX[] = {21.0f, 43.0f, 27.0f, 37.0f};
    const float ringY[] = {24.0f, 24.0f, 16.0f, 16.0f};
    for (int i = 0; i < 4; ++i) {
        PaintOverlay(image, kJellyPink, [&](float x, float y) {
            return InEllipse(x, y, ringX[i], ringY[i], 4.0f, 3.0f) &&
                   !InEllipse(x, y, ringX[i], ringY[i], 2.0f, 1.4f);
        });
    }
    // Shine on the dome.
    FillShape(image, kJellyViolet.shade[3], [](float x, float y) {
        // An ellipse minus its copy moved by (1.5, 2) leaves a thin crescent, and the two limits
        // of 26 keep its upper left part.
        return InEllipse(x, y, 32.0f, 33.0f, 24.0f, 24.0f) &&
               !InEllipse(x, y, 33.5f, 35.0f, 24.0f, 24.0f) && x < 26.0f && y < 26.0f;
    });
}
