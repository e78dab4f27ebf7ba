// The cancer: a red crab standing on the sea floor, claws raised, eyes on stalks.
#include <cmath>

#include "assets/pictures/geometry.h"
#include "assets/pictures/palette.h"
#include "assets/pictures/sprites.h"

namespace {

constexpr float kWidth = 128.0f;

// Shapes are described once, for the right side, and reflected about x = 64 for the left: 80
// becomes 128 - 80 = 48.
float Mirror(float x, bool left) {
    return left ? kWidth - x : x;
}

// Leg 0 is the innermost and leg 2 the outermost; each step moves the points outwards. Leg 2 runs
// from (90, 45) up to a knee at (111, 38) and down to a foot at (122, 61), thinning from 3.4 to
// 1.2.
Stroke LegStroke(int leg, bool left) {
    float i = static_cast<float>(leg);
    Stroke s;
    s.Clear();
    s.Add(Mirror(80.0f + 5.0f * i, left), 42.0f + 1.5f * i, 3.4f);
    s.Add(Mirror(95.0f + 8.0f * i, left), 33.0f + 2.5f * i, 3.0f);
    s.Add(Mirror(101.0f + 9.0f * i, left), 50.0f, 2.4f);
    s.Add(Mirror(103.0f + 9.5f * i, left), 61.0f, 1.2f);
    return s;
}

// Both ends are meant to be covered: the first point lies inside the shell and the last inside the
// claw, and DrawCancer paints those two later.
Stroke ArmStroke(bool left) {
    Stroke s;
    s.Clear();
    s.Add(Mirror(88.0f, left), 36.0f, 3.6f);
    s.Add(Mirror(100.0f, left), 32.0f, 3.4f);
    s.Add(Mirror(106.0f, left), 26.0f, 3.6f);
    return s;
}

// The palm is a tilted ellipse and the two fingers are tapering strokes whose tips stay apart,
// which leaves the claw open towards the middle. Reflection reverses the sense of a turn, so the
// angle changes sign along with the x positions.
bool InClaw(float x, float y, bool left) {
    float cx = Mirror(109.0f, left);
    float angle = left ? 0.5f : -0.5f;
    if (InTurnedEllipse(x, y, cx, 20.0f, 11.0f, 8.5f, angle)) {
        return true;
    }
    Stroke upper;
    upper.Clear();
    upper.Add(Mirror(106.0f, left), 13.0f, 4.2f);
    upper.Add(Mirror(99.0f, left), 6.5f, 3.0f);
    upper.Add(Mirror(92.0f, left), 6.0f, 1.4f);
    Stroke lower;
    lower.Clear();
    lower.Add(Mirror(101.0f, left), 20.0f, 3.6f);
    lower.Add(Mirror(95.0f, left), 15.5f, 2.4f);
    lower.Add(Mirror(91.0f, left), 12.5f, 1.2f);
    return upper.Contains(x, y) || lower.Contains(x, y);
}

bool InBody(float x, float y) {
    // A broad shell with a ridge of small points along its front edge.
    float u = (x - 64.0f) / 33.0f;
    // Two half ellipses meet at y = 37, the upper one taller: at x = 64 the shell spans 22 to 49.
    // Beyond the ends fmax keeps the square root's argument from going negative; both edges are
    // then 37, and the test on u is what rejects those columns.
    float top = 37.0f - 15.0f * std::sqrt(std::fmax(0.0f, 1.0f - u * u));
    float bottom = 37.0f + 12.0f * std::sqrt(std::fmax(0.0f, 1.0f - u * u));
    if (std::fabs(u) <= 1.0f && y >= top && y <= bottom) {
        return true;
    }
    // Side spikes.
    for (int side = 0; side < 2; ++side) {
        bool left = side == 0;
        // The tip at x = 101 stands 4 pixels beyond the shell's end at 97.
        const Point2 spike[] = {{Mirror(94.0f, left), 30.0f},
                                {Mirror(101.0f, left), 31.0f},
                                {Mirror(95.5f, left), 36.0f}};
        if (InPolygon(x, y, spike, 3)) {
            return true;
        }
    }
    return false;
}

} // namespace

// Paints from back to front, so the order of the blocks decides what hides what. The size set here
// must agree with kWidth, or the left half would no longer mirror the right.
void DrawCancer(PixelImage& image) {
    image.Reset(128, 64);
    const Ramp legRamp = kCancerRed;
    for (int side = 0; side < 2; ++side) {
        // Outermost leg first, so that an inner leg lies over its neighbour where they meet.
        for (int leg = 2; leg >= 0; --leg) {
            Stroke s = LegStroke(leg, side == 0);
            PaintShape(
                image, legRamp, [&](float x, float y) { return s.Contains(x, y); },
                Lighting{2.5f, -0.08f, true});
        }
    }
    // Eye stalks and eyes behind the shell's edge.
    for (int side = 0; side < 2; ++side) {
        bool left = side == 0;
        Stroke stalk;
        stalk.Clear();
        // The foot at y = 27 is inside the shell, whose edge here is near y = 22, so the body
        // painted later hides it.
        stalk.Add(Mirror(71.0f, left), 27.0f, 2.2f);
        stalk.Add(Mirror(74.0f, left), 15.0f, 1.8f);
        PaintShape(
            image, kCancerClaw, [&](float x, float y) { return stalk.Contains(x, y); },
            Lighting{1.5f, 0.0f, true});
        float ex = Mirror(74.5f, left);
        PaintShape(
            image, kEyeWhite,
            [&](float x, float y) { return InEllipse(x, y, ex, 11.5f, 4.2f, 4.5f); },
            Lighting{2.0f, 0.1f, true});
        // One pixel nearer the middle than the eye's centre, on both sides.
        float px = Mirror(73.5f, left);
        FillShape(image, kInk,
                  [&](float x, float y) { return InEllipse(x, y, px, 12.5f, 1.8f, 2.2f); });
        // The glint is not mirrored: it sits left of the pupil's centre in both eyes, at x = 53
        // and x = 72.
        image.Set(static_cast<int>(px) - 1, 11, kWhite);
    }
    for (int side = 0; side < 2; ++side) {
        Stroke arm = ArmStroke(side == 0);
        PaintShape(
            image, kCancerClaw, [&](float x, float y) { return arm.Contains(x, y); },
            Lighting{2.5f, 0.0f, true});
    }
    // Comes after the legs, stalks and arms to cover their inner ends.
    PaintShape(image, kCancerRed, InBody, Lighting{13.0f, 0.0f, true});
    // Paler underside and a few bright spots on the shell.
    PaintOverlay(image, kCancerBelly,
                 [](float x, float y) { return y > 42.0f + 0.004f * (x - 64.0f) * (x - 64.0f); });
    // The spots are symmetric about x = 64: 50 pairs with 78, and 57 with 71.
    const float spotX[] = {50.0f, 64.0f, 78.0f, 57.0f, 71.0f};
    const float spotY[] = {31.0f, 28.0f, 31.0f, 37.0f, 37.0f};
    for (int i = 0; i < 5; ++i) {
        PaintOverlay(image, kCancerClaw, [&](float x, float y) {
            return InEllipse(x, y, spotX[i], spotY[i], 2.6f, 1.8f);
        });
    }
    // A small smile.
    FillShape(image, kCancerRed.outline, [](float x, float y) {
        float dx = x - 64.0f;
        float curve = 43.0f + 0.06f * dx * dx;
        return std::fabs(dx) < 5.0f && std::fabs(y - curve) < 0.7f;
    });
    // Claws go last, over the outer ends of the arms.
    for (int side = 0; side < 2; ++side) {
        bool left = side == 0;
        PaintShape(
            image, kCancerClaw, [&](float x, float y) { return InClaw(x, y, left); },
            Lighting{8.0f, 0.0f, true});
    }
}
