// What a change of gameWorld.lives does; called after every change.
#pragma once

// With no life left, ends the game; otherwise has the label redrawn, into a
// new texture when createTexture is true (a game has just begun).
void UpdateLivesLabel(bool createTexture);
