// The drawing half of the lives label: the count of lives as yellow text on
// a dark-blue box, uploaded into frameArt.livesTexture.
#pragma once

#include <cstdint>

#include "game/tuning.h"

// The label's box: the size of its surface (ImageSurface::CreateBlank), and
// where a frame draws it, at the playfield's top left.
constexpr std::int32_t kLivesLabelWidth = 64;
constexpr std::int32_t kLivesLabelHeight = 16;
constexpr std::int32_t kLivesLabelX = 0;
constexpr std::int32_t kLivesLabelY = kPlayfieldHeight - kLivesLabelHeight;

// Draws "Lives: " and gameWorld.lives (at least 1) into frameArt.livesSurface
// and uploads it, into a new texture when createTexture is true (the texture
// of the previous game is deleted), else into the existing livesTexture.
void DrawLivesLabel(bool createTexture);
// glClearColor(0, 0, 0.3f, 1): the one clear colour of the game.
void SetGlClearColor();
