// Drawing of one frame from the game world.
#pragma once

#include <cstdint>

#include "game/game_world.h"

// The fixed state every frame relies on, set once per rendering context:
// smoothed points, the clear colour (and a cleared frame), the 640 x 480
// playfield projection with its origin at the bottom left, and the alpha
// test as the only transparency.
void SetUpPlayfieldState();

// The whole playfield, 640 x 480 with its origin at the bottom left, as the
// projection matrix; leaves the projection matrix current.
void SetPlayfieldProjection();
// What graphics does when the rules enter a screen: the one clear colour.
void EnterScreen(GameState screen);

void DrawFrame();
// Whether DrawFrame would now draw another picture than the one it drew
// last; true before the first frame and after ForgetDrawnFrame.
bool FrameDiffersFromDrawn();
// What was drawn last is gone or no longer what its record says: a new
// rendering context, a new viewport, the label's texture drawn anew.
void ForgetDrawnFrame();
void DrawTexturedQuad(std::uint32_t texture, std::int32_t x, std::int32_t y, std::int32_t width,
                      std::int32_t height);
