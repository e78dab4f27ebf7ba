// The three full pictures of the game, 512 x 512. False when the font
// cannot be had.
#pragma once

#include "assets/pictures/pixel_image.h"

bool DrawTitleScreen(PixelImage& image);
bool DrawGameOverScreen(PixelImage& image);
bool DrawCompletedScreen(PixelImage& image);
