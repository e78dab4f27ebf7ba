// The drawing half of the lives label: the count of lives as yellow text on
// a dark-blue 64 x 16 box, uploaded into frameArt.livesTexture.
#pragma once

// Draws "Lives: " and gameWorld.lives (at least 1) into frameArt.livesSurface
// and uploads it, into a new texture when createTexture is true (the texture
// of the previous game is deleted), else into the existing livesTexture.
void DrawLivesLabel(bool createTexture);
// glClearColor(0, 0, 0.3f, 1): the one clear colour of the game.
void SetGlClearColor();
