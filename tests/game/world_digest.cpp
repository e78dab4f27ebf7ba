#include "tests/game/world_digest.h"

namespace {

// FNV-1a over the little-endian bytes of each value.
struct Digest {
    std::uint64_t value = 14695981039346656037ull;

    void Add(std::uint32_t v) {
        for (int b = 0; b < 4; ++b) {
            value ^= (v >> (8 * b)) & 0xFFu;
            value *= 1099511628211ull;
        }
    }
    void Add(std::int32_t v) { Add(static_cast<std::uint32_t>(v)); }
    void Add(std::uint8_t v) { Add(static_cast<std::uint32_t>(v)); }
};

} // namespace

std::uint64_t DigestOf(const GameWorld& w) {
    Digest d;
    d.Add(static_cast<std::int32_t>(w.state));
    d.Add(w.spaceLatch);
    d.Add(w.lastFireTime);
    d.Add(w.escapeLatch);
    d.Add(w.ringKeyLatch);
    d.Add(w.angleKeyLatch);
    d.Add(w.lastRingMoveTime);
    d.Add(w.lastAngleMoveTime);
    d.Add(w.playerX);
    d.Add(w.playerY);
    for (int j = 0; j < kShotSlots; ++j) {
        d.Add(w.shots[j].x);
        d.Add(w.shots[j].y);
        d.Add(w.shotActive[j]);
    }
    d.Add(w.lastStepTime);
    for (int i = 0; i < kEnemySlots; ++i) {
        const Enemy& e = w.enemies[i];
        d.Add(e.x);
        d.Add(e.y);
        d.Add(static_cast<std::int32_t>(e.kind));
        d.Add(e.width);
        d.Add(e.height);
        d.Add(e.isMoving);
        d.Add(e.driftX);
        d.Add(e.targetY);
        d.Add(e.nextLegUp);
        d.Add(e.lastShotTime);
        d.Add(w.enemyActive[i]);
    }
    d.Add(w.lastSpawnTime);
    d.Add(w.gameStartTime);
    d.Add(w.lives);
    for (const OrbitPoint& p : w.orbitTable.points) {
        d.Add(p.x);
        d.Add(p.y);
    }
    d.Add(w.orbitPosition.ring);
    d.Add(w.orbitPosition.angle);
    d.Add(w.random.state);
    return d.value;
}
