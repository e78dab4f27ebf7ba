#include "game/spawning.h"

#include "game/enemy_behaviour.h"
#include "game/enemy_kinds.h"
#include "game/game_world.h"
#include "game/ticks_due.h"
#include "game/tuning.h"

namespace {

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
    return gameWorld.random.Next() % 2 == 1;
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
    RandomGenerator& random = gameWorld.random;
    const int c = random.Next() % 10;
    if (c <= 1) {
        e.kind = Kraken;
        e.y = random.Next() % 224 + 128;
    } else if (c <= 4) {
        e.kind = Jellyfish;
        e.y = random.Next() % 224 + 128;
        e.nextLegUp = random.Next() % 2;
    } else if (c == 5) {
        e.kind = Cancer;
        e.y = 0;
    } else {
        e.kind = Seastar;
        e.y = random.Next() % 352 + 64;
    }
    e.width = KindInfo(e.kind).width;
    e.height = KindInfo(e.kind).height;
    e.isMoving = 0;
    e.x = kPlayfieldWidth;
    gameWorld.enemyActive[i] = 1;
    gameWorld.lastSpawnTime = now;
}
