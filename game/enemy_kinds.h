// Everything that differs between the kinds of enemy, one row per kind.
#pragma once

#include <cstdint>

#include "game/game_world.h"

struct EnemyKindInfo {
    // The box a spawn or launch gives the slot, and the size it is drawn at.
    std::int32_t width;
    std::int32_t height;
    // Whether a shot that touches it destroys it; otherwise the shot is
    // spent and the enemy goes on.
    bool destroyedByShot;
    // The wait between attack attempts; 0 for kinds that never attack.
    std::uint32_t attackIntervalMs;
};

constexpr int kEnemyKindCount = 6;

// By EnemyKind.
constexpr EnemyKindInfo kEnemyKinds[kEnemyKindCount] = {
    {128, 128, true, 1000}, // Kraken: bobs, fires an EnemyBullet
    {64, 64, false, 0},     // Seastar: drifts, takes shots without harm
    {64, 128, true, 0},     // Jellyfish: long legs up and down
    {128, 64, false, 800},  // Cancer: walks the bottom, fires a CancerBullet upwards
    {64, 32, true, 0},      // EnemyBullet
    {32, 32, true, 0},      // CancerBullet
};

inline const EnemyKindInfo& KindInfo(EnemyKind kind) {
    return kEnemyKinds[kind];
}
