// The only ways the rules reach outside themselves. The program points these
// at the graphics and sound subsystems at start; the rule tests point them at
// recording stand-ins, so the rules run without a window, a GL context or an
// audio device. Until set they do nothing.
#pragma once

#include "game/game_world.h"

struct GameOutcalls {
    // glClearColor(0, 0, 0.3f, 1): the one clear colour of the game.
    void (*setClearColor)();
    // Starts the effect from its beginning.
    void (*playSound)(SoundId sound);
    // Renders the label for gameWorld.lives (at least 1) into a new texture
    // when createTexture is true, else into the existing livesTexture.
    void (*drawLivesLabel)(bool createTexture);
};

extern GameOutcalls gameOutcalls;
