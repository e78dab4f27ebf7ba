#include "game/shots_and_step.h"

#include "game/enemy_behaviour.h"
#include "game/enemy_kinds.h"
#include "game/game_world.h"
#include "game/key_held.h"
#include "game/lives.h"
#include "game/outcalls.h"
#include "game/ticks_due.h"
#include "game/tuning.h"

namespace {
int FindFreeShotSlot() {
    for (int j = 0; j < kShotSlots; ++j) {
        if (gameWorld.shotActive[j] == 0) {
            return j;
        }
    }
    return -1;
}

// Where the shots stand while the enemies of a step are stepped, laid out so
// that one branch-free pass tells whether any shot touches an enemy; most
// enemies touch none, and only those that do pay for the ordered pass over
// the slots. Free slots and the padding stand far outside the playfield.
// Shots do not move during the enemy loop; one spent in it stays listed,
// which only costs that ordered pass, where its flag is read again.
constexpr int kShotLanes = 12;
constexpr std::int32_t kNowhere = -(1 << 30);

struct ShotPositions {
    std::int32_t x[kShotLanes];
    std::int32_t y[kShotLanes];
};

ShotPositions shotPositions;

void TakeShotPositions() {
    for (int j = 0; j < kShotLanes; ++j) {
        const bool active = j < kShotSlots && gameWorld.shotActive[j] != 0;
        shotPositions.x[j] = active ? gameWorld.shots[j].x : kNowhere;
        shotPositions.y[j] = active ? gameWorld.shots[j].y : kNowhere;
    }
}

// BoxesTouch of each listed shot's box with `box`, in the same unsigned range
// form, written out over plain arrays so that the compiler makes it a few
// vector operations.
bool AnyShotMayTouch(const Box& box) {
    const std::uint32_t originX =
        static_cast<std::uint32_t>(box.x) - static_cast<std::uint32_t>(kShotWidth);
    const std::uint32_t originY =
        static_cast<std::uint32_t>(box.y) - static_cast<std::uint32_t>(kShotHeight);
    const std::uint32_t rangeX = static_cast<std::uint32_t>(box.width + kShotWidth);
    const std::uint32_t rangeY = static_cast<std::uint32_t>(box.height + kShotHeight);
    std::uint32_t any = 0;
    for (int j = 0; j < kShotLanes; ++j) {
        const std::uint32_t dx = static_cast<std::uint32_t>(shotPositions.x[j]) - originX;
        const std::uint32_t dy = static_cast<std::uint32_t>(shotPositions.y[j]) - originY;
        any |= static_cast<std::uint32_t>(dx <= rangeX) & static_cast<std::uint32_t>(dy <= rangeY);
    }
    return any != 0;
}

// StepEnemy within StepWorld, where the shot positions are already taken.
void StepEnemyInStep(int i, std::uint32_t now) {
    Enemy& e = gameWorld.enemies[i];
    // Contacts are tested where e stood before this step's drift.
    const Box box = EnemyBox(i);

    if (BoxesTouch(PlayerBox(), box)) {
        --gameWorld.lives;
        UpdateLivesLabel(false);
        gameWorld.enemyActive[i] = 0;
        gameOutcalls.playSound(LoseLifeSound);
        return;
    }

    if (AnyShotMayTouch(box)) {
        for (int j = 0; j < kShotSlots; ++j) {
            if (gameWorld.shotActive[j] == 0 || !BoxesTouch(ShotBox(j), box)) {
                continue;
            }
            gameWorld.shotActive[j] = 0;
            if (KindInfo(e.kind).destroyedByShot) {
                gameOutcalls.playSound(HitSound);
                gameWorld.enemyActive[i] = 0;
                return;
            }
        }
    }

    e.x -= kEnemyDrift;
    if (e.x < -e.width) {
        gameWorld.enemyActive[i] = 0;
        return;
    }

    RunEnemyBehaviour(i, now);
}
} // namespace

void UpdateFiring(std::uint32_t now) {
    if (!KeyHeld(kKeySpace)) {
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
    TakeShotPositions();
    // The flag is read as the loop reaches the slot, so a projectile launched
    // into a higher slot during this step is stepped in this step too.
    for (int i = 0; i < kEnemySlots; ++i) {
        if (gameWorld.enemyActive[i] != 0) {
            StepEnemyInStep(i, now);
        }
    }
}

void StepEnemy(int i, std::uint32_t now) {
    TakeShotPositions();
    StepEnemyInStep(i, now);
}
