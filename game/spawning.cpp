#include "game/spawning.h"

#include "game/enemy_behaviour.h"
#include "game/enemy_kinds.h"
#include "game/game_world.h"
#include "game/ticks_due.h"
#include "game/tuning.h"

namespace {

// Past the earliest gap, each frame spawns on half of its draws; after
// kCertainSpawnMs a spawn is certain. The earliest gap shrinks by 1 ms per
// second played.
bool SpawnDue(std::uint32_t now) {
    const std::uint32_t last = gameWorld.lastSpawnTime;
    if (IsDue(last, kCertainSpawnMs, now)) {
        return true;
    }
    const std::uint32_t secondsPlayed = (now - gameWorld.gameStartTime) / kSpawnQuickenMs;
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
    const int c = random.Next() % kSpawnKindDraws;
    if (c < kKrakenSpawnOdds) {
        e.kind = Kraken;
        e.y = random.Next() % kTallSpawnSpread + kTallSpawnLowest;
    } else if (c < kKrakenSpawnOdds + kJellyfishSpawnOdds) {
        e.kind = Jellyfish;
        e.y = random.Next() % kTallSpawnSpread + kTallSpawnLowest;
        e.nextLegUp = random.Next() % 2;
    } else if (c < kKrakenSpawnOdds + kJellyfishSpawnOdds + kCancerSpawnOdds) {
        e.kind = Cancer;
        e.y = kCancerSpawnY;
    } else {
        e.kind = Seastar;
        e.y = random.Next() % kSeastarSpawnSpread + kSeastarSpawnLowest;
    }
    e.width = KindInfo(e.kind).width;
    e.height = KindInfo(e.kind).height;
    e.isMoving = 0;
    e.x = kPlayfieldWidth;
    gameWorld.enemyActive[i] = 1;
    gameWorld.lastSpawnTime = now;
}
