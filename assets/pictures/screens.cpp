/*
 * Composes the title, game-over and completed pictures from back to front: a sea scene, then
 * creatures and bubbles, then lettering and key caps. Creatures pass through one shared sprite,
 * drawn and then copied before the next one replaces it, so two screens must not be drawn at the
 * same time. Text calls stand to the left of && when their result joins ok, so one failure is
 * remembered but does not stop the rest from being drawn.
 */
#include "assets/pictures/screens.h"

#include <cmath>

#include "assets/pictures/geometry.h"
#include "assets/pictures/palette.h"
#include "assets/pictures/sea_scene.h"
#include "assets/pictures/sprites.h"
#include "assets/pictures/text_art.h"

namespace {

// Must match the side that DrawSeaScene gives the picture, since the centring below relies on it.
constexpr int kSide = 512;
constexpr int kCentre = kSide / 2;
constexpr int kMaxLineWidth = 468; // leaves the faded edges free

// Its pixels alone take 512 * 512 * 3 = 786,432 bytes, a lot for a local variable on the stack.
PixelImage sprite; // each creature is drawn here, then copied onto the screen

constexpr Rgb kDeepOutline{18, 14, 40};
constexpr Rgb kDeepShadow{6, 10, 44};

// The largest cell height, at most start, at which text fits maxWidth.
LetterStyle FitWidth(LetterStyle style, const char* text, int maxWidth) {
    // Shrinks in steps of 2 and gives up at 12, so the text returned at that floor may still be
    // too wide. A measured width of 0 never counts as a fit and also ends there.
    while (style.cellHeight > 12) {
        int w = MeasureLetters(style, text);
        // Outline and shadow are allowed for on both sides: with 5 and 6, a limit of 468 leaves
        // 446 for the letters.
        if (w > 0 && w + 2 * (style.outlineWidth + style.shadowOffset) <= maxWidth) {
            break;
        }
        style.cellHeight -= 2;
    }
    return style;
}

LetterStyle CaptionStyle() {
    return LetterStyle{30, 700, {255, 255, 255}, {178, 228, 255}, kDeepOutline, 3, kDeepShadow, 3};
}

LetterStyle KeyLabelStyle() {
    return LetterStyle{24, 700, {40, 44, 70}, {24, 26, 48}, {60, 66, 98}, 0, {0, 0, 0}, 0};
}

// DrawGameOverScreen needs this width before anything is drawn, so DrawKeyCap takes its own width
// from here too and the two cannot differ.
int KeyCapWidth(const char* name, int minWidth) {
    int textWidth = MeasureLetters(KeyLabelStyle(), name);
    // Adds 14 pixels on each side of the name: with a minimum of 120, a 60-pixel name gives 120
    // and a 100-pixel name gives 128.
    return textWidth + 28 < minWidth ? minWidth : textWidth + 28;
}

// A key cap with its name, its top left at (x, y); returns its width.
int DrawKeyCap(PixelImage& image, const char* name, int x, int y, int minWidth, bool* ok) {
    LetterStyle label = KeyLabelStyle();
    int textWidth = MeasureLetters(label, name);
    // A name that measures 0 counts as a font failure: no cap is painted, and the caller gets
    // width 0.
    if (textWidth == 0) {
        *ok = false;
        return 0;
    }
    int width = KeyCapWidth(name, minWidth);
    const int height = 38;
    const Ramp cap{{{150, 160, 186}, {196, 204, 224}, {228, 232, 244}, {250, 252, 255}},
                   kDeepOutline};
    float left = static_cast<float>(x);
    float top = static_cast<float>(y);
    float right = left + static_cast<float>(width);
    float bottom = top + static_cast<float>(height);
    auto roundedBox = [](float px, float py, float l, float t, float r, float b, float radius) {
        // Clamps the point to the box shrunk by radius, then asks whether it lies within radius of
        // the result. For a corner at (0, 0) and radius 8, (3, 3) is inside, as 25 + 25 is at most
        // 64, but (1, 1) is outside, as 49 + 49 is more.
        float cx = px < l + radius ? l + radius : px > r - radius ? r - radius : px;
        float cy = py < t + radius ? t + radius : py > b - radius ? b - radius : py;
        float dx = px - cx;
        float dy = py - cy;
        return px >= l && px <= r && py >= t && py <= b && dx * dx + dy * dy <= radius * radius;
    };
    // The cap's darker side below, then its face.
    const Ramp side{{{70, 76, 104}, {90, 96, 126}, {110, 116, 146}, {130, 136, 166}}, kDeepOutline};
    // Painted before the face, which covers all but a strip 5 pixels high at the bottom. The whole
    // cap is therefore 43 pixels high, not 38.
    PaintShape(
        image, side,
        [&](float px, float py) {
            return roundedBox(px, py, left, top + 4.0f, right, bottom + 5.0f, 8.0f);
        },
        Lighting{2.0f, 0.0f, true});
    PaintShape(
        image, cap,
        [&](float px, float py) { return roundedBox(px, py, left, top, right, bottom, 8.0f); },
        Lighting{5.0f, 0.1f, true});
    *ok = DrawLetters(image, label, name, x + (width - textWidth) / 2, y + 6) && *ok;
    return width;
}

// One line of the key list: a cap and what the key does.
bool DrawKeyLine(PixelImage& image, const char* key, const char* action, int x, int y,
                 int capWidth) {
    bool ok = true;
    int width = DrawKeyCap(image, key, x, y, capWidth, &ok);
    // The caption starts 16 pixels after the width really drawn, so a cap wider than capWidth
    // pushes it right.
    ok = DrawLetters(image, CaptionStyle(), action, x + width + 16, y + 2) && ok;
    return ok;
}

// A four-pointed twinkle.
void DrawSparkle(PixelImage& image, int x, int y, int size, Rgb color) {
    for (int i = -size; i <= size; ++i) {
        image.Set(x + i, y, color);
        image.Set(x, y + i, color);
    }
    image.Set(x, y, kWhite);
    // Fills the corners around the centre, which would look thin on longer arms.
    if (size >= 3) {
        image.Set(x - 1, y - 1, color);
        image.Set(x + 1, y + 1, color);
        image.Set(x + 1, y - 1, color);
        image.Set(x - 1, y + 1, color);
    }
}

// Replaces whatever the shared sprite held, then copies it. A creature that needs changes before
// the copy has to be drawn by hand, as in DrawGameOverScreen.
void Place(PixelImage& image, void (*draw)(PixelImage&), int x, int y, int scale, bool mirrorX,
           bool mirrorY) {
    draw(sprite);
    BlitSprite(image, sprite, x, y, scale, mirrorX, mirrorY);
}

// Repeats the curve of FloorTop in sea_scene.cpp, cut to whole pixels. Change both together, or
// creatures will float above the sand or sink into it.
int FloorTopAt(int x) {
    float fx = static_cast<float>(x);
    return static_cast<int>(466.0f + 7.0f * std::sin(fx * 0.021f + 0.7f) +
                            4.0f * std::sin(fx * 0.057f + 2.1f));
}

} // namespace

bool DrawTitleScreen(PixelImage& image) {
    // Comes first because it resets the picture and would wipe anything drawn earlier.
    DrawSeaScene(image, kTitleSea);
    DrawBubbleColumn(image, 470, 440, 9, 3);
    DrawBubbleColumn(image, 28, 400, 7, 11);

    // Creatures of the game: the fish firing at a kraken, a jellyfish
    // drifting, a crab on the floor.
    Place(image, DrawKraken, 368, 182, 1, false, false);
    Place(image, DrawJellyfish, 300, 196, 1, false, false);
    // At scale 2 the 64 x 32 fish reaches from x = 36 to 164, so the shots at 176 and 236 lie
    // ahead of it.
    Place(image, DrawFish, 36, 214, 2, false, false);
    Place(image, DrawPlayerShot, 176, 226, 1, false, false);
    Place(image, DrawPlayerShot, 236, 244, 1, false, false);
    // The floor height is taken at x = 430, to the right of the sprite's left edge, and the 58
    // lifts its top row above that point.
    Place(image, DrawCancer, 366, FloorTopAt(430) - 58, 1, false, false);
    Place(image, DrawSeastar, 8, FloorTopAt(40) - 40, 1, false, false);

    LetterStyle small{50, 700, {255, 255, 236}, {255, 214, 96}, kDeepOutline, 4, kDeepShadow, 4};
    bool ok = DrawLettersCentred(image, FitWidth(small, "Tarnwick 2:", kMaxLineWidth),
                                 "Tarnwick 2:", kCentre, 42);
    LetterStyle big{118, 700, {255, 244, 140}, {255, 112, 28}, {40, 14, 36}, 5, kDeepShadow, 6};
    ok = DrawLettersCentred(image, FitWidth(big, "Gyrelance", kMaxLineWidth), "Gyrelance", kCentre,
                            92) &&
         ok;

    const int keysX = 40;
    // Lines are 48 pixels apart, 5 more than a cap with its side. The shared minimum of 120 starts
    // the captions at x = 176 unless a name needs a wider cap.
    ok = DrawKeyLine(image, "Space", "start a game", keysX, 318, 120) && ok;
    ok = DrawKeyLine(image, "F9", "start with 300 lives", keysX, 366, 120) && ok;
    ok = DrawKeyLine(image, "Escape", "quit", keysX, 414, 120) && ok;
    return ok;
}

bool DrawGameOverScreen(PixelImage& image) {
    DrawSeaScene(image, kGameOverSea);
    Place(image, DrawKraken, 360, 150, 1, false, false);
    // The fish, belly up, sinking among its last bubbles.
    DrawFish(sprite);
    // Crossed-out eye.
    for (int i = -2; i <= 2; ++i) {
        sprite.Set(51 + i, 13 + i, kInk);
        sprite.Set(51 + i, 13 - i, kInk);
    }
    // Turned upside down, the eye at row 13 moves to row 18 and, at scale 2, lands near (230, 272)
    // on the screen.
    BlitSprite(image, sprite, 128, 236, 2, false, true);
    DrawBubbleColumn(image, 216, 228, 6, 5);
    Place(image, DrawCancer, 24, FloorTopAt(90) - 58, 1, false, false);

    LetterStyle big{120, 700, {255, 170, 150}, {196, 30, 48}, {36, 6, 20}, 6, kDeepShadow, 6};
    bool ok = DrawLettersCentred(image, FitWidth(big, "Game over", kMaxLineWidth), "Game over",
                                 kCentre, 52);

    bool capsOk = true;
    LetterStyle caption = CaptionStyle();
    const int gap = 14;
    // The whole row is measured first so that it can be centred: caps of 110 and an "or" of 30
    // give 278, which starts at x = 117.
    int rowWidth = KeyCapWidth("Space", 110) + gap + MeasureLetters(caption, "or") + gap +
                   KeyCapWidth("Escape", 110);
    int spaceWidth = DrawKeyCap(image, "Space", kCentre - rowWidth / 2, 330, 110, &capsOk);
    int orX = kCentre - rowWidth / 2 + spaceWidth + gap;
    ok = DrawLetters(image, caption, "or", orX, 332) && ok;
    int orWidth = MeasureLetters(caption, "or");
    DrawKeyCap(image, "Escape", orX + orWidth + gap, 330, 110, &capsOk);
    ok = ok && capsOk;
    ok = DrawLettersCentred(image, caption, "back to the title", kCentre, 382) && ok;
    return ok;
}

bool DrawCompletedScreen(PixelImage& image) {
    DrawSeaScene(image, kCompletedSea);
    DrawBubbleColumn(image, 60, 430, 8, 2);
    DrawBubbleColumn(image, 452, 420, 8, 9);
    // At scale 3 the fish is 192 pixels wide, from 160 to 352, and so centred on 256.
    Place(image, DrawFish, 160, 222, 3, false, false);
    const int sparkleX[] = {150, 372, 128, 388, 262, 330, 196, 420, 96};
    const int sparkleY[] = {232, 226, 300, 298, 218, 332, 330, 262, 270};
    for (int i = 0; i < 9; ++i) {
        // Sizes cycle through 3, 4 and 5, so every sparkle here gets the filled corners.
        DrawSparkle(image, sparkleX[i], sparkleY[i], 3 + i % 3, Rgb{255, 228, 90});
    }
    Place(image, DrawSeastar, 400, FloorTopAt(430) - 44, 1, false, false);
    Place(image, DrawCancerBullet, 64, 230, 1, false, false);

    LetterStyle big{110, 700, {255, 250, 170}, {250, 170, 30}, {44, 24, 8}, 6, kDeepShadow, 6};
    bool ok = DrawLettersCentred(image, FitWidth(big, "Well done!", kMaxLineWidth), "Well done!",
                                 kCentre, 48);
    LetterStyle line{36, 700, {255, 255, 255}, {190, 240, 255}, kDeepOutline, 3, kDeepShadow, 3};
    ok = DrawLettersCentred(image, FitWidth(line, "You survived the 300 seconds.", kMaxLineWidth),
                            "You survived the 300 seconds.", kCentre, 170) &&
         ok;

    ok = DrawKeyLine(image, "Escape", "back to the title", 70, 392, 110) && ok;
    return ok;
}
