// The underwater scene behind the title, game-over and completed lettering.
#pragma once

#include "assets/pictures/pixel_image.h"

// Rows above this are never on screen (the 512-row picture is drawn into a
// 480-row playfield) and stay the colour key.
constexpr int kHiddenTopRows = 32;

struct SeaMood {
    Rgb waterTop;
    Rgb waterBottom;
    Rgb ray;  // the light falling in from the surface
    Rgb sand; // middle tone of the floor
    Rgb weed; // middle tone of the seaweed
};

constexpr SeaMood kTitleSea{
    {26, 104, 168}, {6, 30, 96}, {60, 150, 200}, {214, 180, 118}, {52, 160, 72}};
constexpr SeaMood kGameOverSea{
    {40, 44, 110}, {12, 8, 60}, {70, 60, 130}, {140, 110, 110}, {60, 96, 70}};
constexpr SeaMood kCompletedSea{
    {40, 150, 180}, {8, 50, 110}, {120, 200, 200}, {230, 196, 120}, {70, 190, 90}};

// Water, light rays, a sandy floor with rocks and seaweed, and rising
// bubbles, fading at the left and right edges into the game's dark-blue
// clear colour so that the picture meets the bands beside it.
void DrawSeaScene(PixelImage& image, const SeaMood& mood);
// A column of rising bubbles (drawn over the scene).
void DrawBubbleColumn(PixelImage& image, int x, int bottom, int count, int seed);
