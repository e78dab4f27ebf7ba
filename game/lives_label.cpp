/*
 * Ends the game or has the label drawn, depending on the lives left.
 */
#include "game/lives_label.h"

#include "game/game_world.h"
#include "game/outcalls.h"

void UpdateLivesLabel(bool createTexture) {
    if (gameWorld.lives < 1) {
        gameOutcalls.setClearColor();
        gameWorld.state = GameOver;
        gameOutcalls.playSound(GameOverSound);
        return;
    }
    gameOutcalls.drawLivesLabel(createTexture);
}
