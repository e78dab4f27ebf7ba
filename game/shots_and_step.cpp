#include "game/shots_and_step.h"

#include "game/enemy_behaviour.h"
#include "game/game_world.h"
#include "game/key_held.h"
#include "game/lives_label.h"
#include "game/outcalls.h"
#include "game/ticks_due.h"

namespace {
constexpr std::uint32_t kFireIntervalMs = 800;
constexpr std::uint32_t kStepIntervalMs = 5;
constexpr std::int32_t kShotSpeed = 5;
constexpr std::int32_t kEnemyDrift = 3;
constexpr std::int32_t kPlayfieldWidth = 640;

int FindFreeShotSlot() {
    for (int j = 0; j < kShotSlots; ++j) {
        if (gameWorld.shotActive[j] == 0) {
            return j;
        }
    }
    return -1;
}

// Seastars and Cancers take shots without harm.
bool ShotDestroys(EnemyKind kind) {
    return kind != Seastar && kind != Cancer;
}
} // namespace

Box PlayerBox() {
    return {gameWorld.playerX, gameWorld.playerY, kPlayerWidth, kPlayerHeight};
}

Box ShotBox(int shotSlot) {
    const PlayerShot& shot = gameWorld.shots[shotSlot];
    return {shot.x, shot.y, kShotWidth, kShotHeight};
}

Box EnemyBox(int enemySlot) {
    const Enemy& e = gameWorld.enemies[enemySlot];
    return {e.x, e.y, e.width, e.height};
}

void UpdateFiring(std::uint32_t now) {
    if (!KeyHeld(VK_SPACE)) {
        gameWorld.spaceLatch = 0;
        return;
    }
    if (!IsDue(gameWorld.lastFireTime, kFireIntervalMs, now)) {
        return;
    }
    gameWorld.spaceLatch = 1;
    // The wait restarts even when every slot is in flight and nothing fires.
    gameWorld.lastFireTime = now;
    const int j = FindFreeShotSlot();
    if (j < 0) {
        return;
    }
    gameWorld.shots[j].x = gameWorld.playerX + kPlayerWidth;
    gameWorld.shots[j].y = gameWorld.playerY;
    gameWorld.shotActive[j] = 1;
    gameOutcalls.playSound(ShootSound);
}

void StepWorld(std::uint32_t now) {
    if (!IsDue(gameWorld.lastStepTime, kStepIntervalMs, now)) {
        return;
    }
    gameWorld.lastStepTime = now;
    for (int j = 0; j < kShotSlots; ++j) {
        if (gameWorld.shotActive[j] == 0) {
            continue;
        }
        gameWorld.shots[j].x += kShotSpeed;
        if (gameWorld.shots[j].x >= kPlayfieldWidth) {
            gameWorld.shotActive[j] = 0;
        }
    }
    // The flag is read as the loop reaches the slot, so a projectile launched
    // into a higher slot during this step is stepped in this step too.
    for (int i = 0; i < kEnemySlots; ++i) {
        if (gameWorld.enemyActive[i] != 0) {
            StepEnemy(i, now);
        }
    }
}

void StepEnemy(int i, std::uint32_t now) {
    Enemy& e = gameWorld.enemies[i];

    if (BoxesTouch(PlayerBox(), EnemyBox(i))) {
        --gameWorld.lives;
        UpdateLivesLabel(false);
        gameWorld.enemyActive[i] = 0;
        gameOutcalls.playSound(LoseLifeSound);
        return;
    }

    for (int j = 0; j < kShotSlots; ++j) {
        if (gameWorld.shotActive[j] == 0 || !BoxesTouch(ShotBox(j), EnemyBox(i))) {
            continue;
        }
        gameWorld.shotActive[j] = 0;
        if (ShotDestroys(e.kind)) {
            gameOutcalls.playSound(HitSound);
            gameWorld.enemyActive[i] = 0;
            return;
        }
    }

    e.x -= kEnemyDrift;
    if (e.x < -e.width) {
        gameWorld.enemyActive[i] = 0;
        return;
    }

    RunEnemyBehaviour(i, now);
}
