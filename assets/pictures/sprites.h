// The eight creature and shot sprites, each drawn into image at its own size.
#pragma once

#include "assets/pictures/pixel_image.h"

void DrawFish(PixelImage& image);         // 64 x 32, swimming right
void DrawPlayerShot(PixelImage& image);   // 64 x 32, flying right
void DrawKrakenShot(PixelImage& image);   // 64 x 32, flying left
void DrawCancer(PixelImage& image);       // 128 x 64, on the sea floor
void DrawCancerBullet(PixelImage& image); // 32 x 32, rising
void DrawJellyfish(PixelImage& image);    // 64 x 128
void DrawKraken(PixelImage& image);       // 128 x 128
void DrawSeastar(PixelImage& image);      // 64 x 64
