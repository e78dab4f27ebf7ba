#include "game/spawning.h"

#include <cstdlib>

#include "game/enemy_behaviour.h"
#include "game/game_world.h"
#include "game/ticks_due.h"

namespace {
constexpr std::uint32_t kCertainSpawnMs = 3000;
constexpr std::uint32_t kEarliestSpawnMs = 750;

// Past the earliest gap, each frame spawns on half of its draws; after
// 3000 ms a spawn is certain. The earliest gap shrinks by 1 ms per second
// played.
bool SpawnDue(std::uint32_t now) {
    const std::uint32_t last = gameWorld.lastSpawnTime;
    if (IsDue(last, kCertainSpawnMs, now)) {
        return true;
    }
    const std::uint32_t secondsPlayed = (now - gameWorld.gameStartTime) / 1000u;
    if (!IsDue(last - secondsPlayed, kEarliestSpawnMs, now)) {
        return false;
    }
    return std::rand() % 2 == 1;
}
} // namespace

void UpdateSpawning(std::uint32_t now) {
    if (!SpawnDue(now)) {
        return;
    }
    const int i = FindFreeEnemySlot();
    if (i == kNoFreeSlot) {
        // lastSpawnTime stays, so the next frame decides again.
        return;
    }
    Enemy& e = gameWorld.enemies[i];
    e.nextLegUp = 0;
    e.lastShotTime = 0;
    const int c = std::rand() % 10;
    if (c <= 1) {
        e.kind = Kraken;
        e.width = 128;
        e.height = 128;
        e.y = std::rand() % 224 + 128;
    } else if (c <= 4) {
        e.kind = Jellyfish;
        e.width = 64;
        e.height = 128;
        e.y = std::rand() % 224 + 128;
        e.nextLegUp = std::rand() % 2;
    } else if (c == 5) {
        e.kind = Cancer;
        e.width = 128;
        e.height = 64;
        e.y = 0;
    } else {
        e.kind = Seastar;
        e.width = 64;
        e.height = 64;
        e.y = std::rand() % 352 + 64;
    }
    e.isMoving = 0;
    e.x = 640;
    gameWorld.enemyActive[i] = 1;
    gameWorld.lastSpawnTime = now;
}
