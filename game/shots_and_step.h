// The player's firing and the movement step of shots and enemies, with the
// contacts between them and the player.
#pragma once

#include <cstdint>

#include "game/boxes_touch.h"
#include "game/game_world.h"
#include "game/tuning.h"

inline Box PlayerBox() {
    return {gameWorld.playerX, gameWorld.playerY, kPlayerWidth, kPlayerHeight};
}

inline Box ShotBox(int shotSlot) {
    const PlayerShot& shot = gameWorld.shots[shotSlot];
    return {shot.x, shot.y, kShotWidth, kShotHeight};
}

inline Box EnemyBox(int enemySlot) {
    const Enemy& e = gameWorld.enemies[enemySlot];
    return {e.x, e.y, e.width, e.height};
}

// Space held fires one shot from the player's right edge, once more than
// kFireIntervalMs have passed since the last.
void UpdateFiring(std::uint32_t now);
// At most once per frame, when more than 5 ms have passed: moves the shots,
// then steps every active enemy in slot order.
void StepWorld(std::uint32_t now);
// Slot i's share of a step: player contact, shots, drift, then its behaviour.
void StepEnemy(int i, std::uint32_t now);
