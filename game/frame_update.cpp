#include "game/frame_update.h"

#include "game/game_world.h"
#include "game/key_held.h"
#include "game/lives.h"
#include "game/orbit.h"
#include "game/outcalls.h"
#include "game/shots_and_step.h"
#include "game/spawning.h"
#include "game/tuning.h"

namespace {

// Escape acts on release in every state: one step back per release, out of
// the program from the title screen.
// True when the program is to end.
bool RunEscapePhase() {
    const bool held = KeyHeld(kKeyEscape);
    if (gameWorld.escapeLatch == 0) {
        if (held) {
            gameWorld.escapeLatch = 1;
        }
        return false;
    }
    if (held) {
        return false;
    }
    if (gameWorld.state == TitleScreen) {
        // Straight out, without the window's tear-down.
        gameOutcalls.quit(1);
        return true;
    }
    const GameState next = gameWorld.state == Playing ? GameOver : TitleScreen;
    gameOutcalls.screenEntered(next);
    gameWorld.escapeLatch = 0;
    gameWorld.spaceLatch = 0;
    gameWorld.state = next;
    if (next == GameOver) {
        gameOutcalls.playSound(GameOverSound);
    }
    return false;
}

// Space released leaves the game-over screen for the title screen.
void RunGameOverScreen() {
    const bool spaceHeld = KeyHeld(kKeySpace);
    if (gameWorld.spaceLatch == 0) {
        if (!spaceHeld) {
            return;
        }
        gameWorld.spaceLatch = 1;
    }
    if (spaceHeld) {
        return;
    }
    gameOutcalls.screenEntered(TitleScreen);
    gameWorld.spaceLatch = 0;
    gameWorld.state = TitleScreen;
}

// Space released starts a game with kStartLives lives; F9 held one with
// kF9Lives, unless Space is released in the same frame.
void RunTitleScreen(std::uint32_t now) {
    const bool spaceHeld = KeyHeld(kKeySpace);
    if (gameWorld.spaceLatch == 0 && spaceHeld) {
        gameWorld.spaceLatch = 1;
    } else if (gameWorld.spaceLatch == 1 && !spaceHeld) {
        StartNewGame(now);
        return;
    }
    if (KeyHeld(kKeyF9)) {
        StartNewGame(now);
        gameWorld.lives = kF9Lives;
        UpdateLivesLabel(false);
    }
}
} // namespace

void UpdateFrame(std::uint32_t now) {
    if (RunEscapePhase()) {
        return;
    }

    switch (gameWorld.state) {
    case GameOver:
        RunGameOverScreen();
        return;
    case TitleScreen:
        RunTitleScreen(now);
        return;
    case Playing:
        break;
    default:
        return;
    }

    // The unsigned difference stays right across the wrap of the tick count.
    if (now - gameWorld.gameStartTime > kTimeLimitMs) {
        gameWorld.state = GameCompleted;
        return;
    }

    // Each phase runs whatever an earlier one did, even when the step has
    // just ended the game.
    UpdateRing(now);
    UpdateAngle(now);
    UpdateFiring(now);
    StepWorld(now);
    UpdateSpawning(now);
}

void StartNewGame(std::uint32_t now) {
    ResetWorld(now);
    gameOutcalls.screenEntered(Playing);
    gameWorld.orbitPosition.ring = kStartRing;
    gameWorld.orbitPosition.angle = kStartAngle;
    PlacePlayer();
    gameWorld.lives = kStartLives;
    UpdateLivesLabel(true);
    gameWorld.state = Playing;
}

void ResetWorld(std::uint32_t now) {
    for (std::uint8_t& active : gameWorld.shotActive) {
        active = 0;
    }
    for (std::uint8_t& active : gameWorld.enemyActive) {
        active = 0;
    }
    gameWorld.lastStepTime = 0;
    gameWorld.lastAngleMoveTime = 0;
    gameWorld.lastRingMoveTime = 0;
    gameWorld.lastFireTime = 0;
    gameWorld.lastSpawnTime = 0;
    gameWorld.spaceLatch = 0;
    gameWorld.escapeLatch = 0;
    gameWorld.ringKeyLatch = 0;
    gameWorld.angleKeyLatch = 0;
    gameWorld.gameStartTime = now;
}
