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

// Each record is taken apart by a structured binding, which names every
// field: a field added to one of them, and not here, stops the build.
void AddEnemy(Digest& d, const Enemy& e) {
    const auto& [x, y, kind, width, height, isMoving, driftX, targetY, nextLegUp, lastShotTime] = e;
    d.Add(x);
    d.Add(y);
    d.Add(static_cast<std::int32_t>(kind));
    d.Add(width);
    d.Add(height);
    d.Add(isMoving);
    d.Add(driftX);
    d.Add(targetY);
    d.Add(nextLegUp);
    d.Add(lastShotTime);
}

} // namespace

std::uint64_t DigestOf(const GameWorld& w) {
    // The key table's address is left out: it is where the table lives, not
    // a rules variable.
    const auto& [state, keys, spaceLatch, lastFireTime, escapeLatch, ringKeyLatch, angleKeyLatch,
                 lastRingMoveTime, lastAngleMoveTime, playerX, playerY, shots, shotActive,
                 lastStepTime, enemies, lastSpawnTime, enemyActive, gameStartTime, lives,
                 orbitTable, orbitPosition, random] = w;
    static_cast<void>(keys);
    Digest d;
    d.Add(static_cast<std::int32_t>(state));
    d.Add(spaceLatch);
    d.Add(lastFireTime);
    d.Add(escapeLatch);
    d.Add(ringKeyLatch);
    d.Add(angleKeyLatch);
    d.Add(lastRingMoveTime);
    d.Add(lastAngleMoveTime);
    d.Add(playerX);
    d.Add(playerY);
    for (int j = 0; j < kShotSlots; ++j) {
        const auto& [x, y] = shots[j];
        d.Add(x);
        d.Add(y);
        d.Add(shotActive[j]);
    }
    d.Add(lastStepTime);
    for (int i = 0; i < kEnemySlots; ++i) {
        AddEnemy(d, enemies[i]);
        d.Add(enemyActive[i]);
    }
    d.Add(lastSpawnTime);
    d.Add(gameStartTime);
    d.Add(lives);
    const auto& [points] = orbitTable;
    for (const OrbitPoint& p : points) {
        const auto& [x, y] = p;
        d.Add(x);
        d.Add(y);
    }
    const auto& [ring, angle] = orbitPosition;
    d.Add(ring);
    d.Add(angle);
    const auto& [randomState] = random;
    d.Add(randomState);
    return d.value;
}
