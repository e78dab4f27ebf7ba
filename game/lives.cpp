/*
 * Turns the life count into either game over or a label redraw.
 */
#include "game/lives.h"

#include "game/game_world.h"
#include "game/outcalls.h"

void UpdateLivesLabel(bool createTexture) {
    // Two contacts in one StepWorld pass can take lives from 1 to -1.
    if (gameWorld.lives < 1) {
        gameOutcalls.screenEntered(GameOver);
        gameWorld.state = GameOver;
        gameOutcalls.playSound(GameOverSound);
        return;
    }
    gameOutcalls.livesChanged(createTexture);
}
