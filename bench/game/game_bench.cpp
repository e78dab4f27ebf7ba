#include <cstdint>

#include <benchmark/benchmark.h>

#include "game/frame_update.h"
#include "game/game_world.h"
#include "game/orbit.h"

namespace {
KeyTable keys;

// Twenty enemies in about the mix that spawning and attacks produce, spread
// over the playfield, and ten shots in rows across it. As in play, an enemy
// that leaves (hit, touched, past the left edge) is followed by a new one at
// the right edge, and a spent shot by a new one at the left, so every frame
// meets full tables with the same mix.
struct EnemyLane {
    EnemyKind kind;
    std::int32_t y;
};

constexpr EnemyLane kLanes[kEnemySlots] = {
    {Kraken, 100},    {Seastar, 300},     {Jellyfish, 200},   {Seastar, 40},
    {Cancer, 0},      {Jellyfish, 330},   {Seastar, 150},     {Kraken, 250},
    {Jellyfish, 60},  {Seastar, 400},     {Cancer, 0},        {EnemyBullet, 180},
    {Seastar, 240},   {Jellyfish, 120},   {Kraken, 330},      {Seastar, 90},
    {Jellyfish, 280}, {CancerBullet, 70}, {EnemyBullet, 360}, {CancerBullet, 120},
};
constexpr std::int32_t kWidths[] = {128, 64, 64, 128, 64, 32};
constexpr std::int32_t kHeights[] = {128, 64, 128, 64, 32, 32};

void PlaceEnemy(int i, std::int32_t x) {
    Enemy& e = gameWorld.enemies[i];
    e = Enemy{};
    e.kind = kLanes[i].kind;
    e.width = kWidths[e.kind];
    e.height = kHeights[e.kind];
    e.x = x;
    e.y = kLanes[i].y;
    e.driftX = (i % 2 == 0) ? 2 : -1;
    gameWorld.enemyActive[i] = 1;
}

void PlaceShot(int j, std::int32_t x) {
    gameWorld.shots[j] = {x, 20 + 45 * j};
    gameWorld.shotActive[j] = 1;
}

void FillSlots() {
    for (int j = 0; j < kShotSlots; ++j) {
        PlaceShot(j, 60 * j);
    }
    for (int i = 0; i < kEnemySlots; ++i) {
        PlaceEnemy(i, 160 + 24 * i);
    }
}

void RefillSlots() {
    for (int j = 0; j < kShotSlots; ++j) {
        if (gameWorld.shotActive[j] == 0) {
            PlaceShot(j, 0);
        }
    }
    for (int i = 0; i < kEnemySlots; ++i) {
        if (gameWorld.enemyActive[i] == 0) {
            PlaceEnemy(i, 640);
        }
    }
}

void BM_UpdateFrame(benchmark::State& state) {
    BuildOrbitTable();
    gameWorld.keys = &keys;
    keys.key[kKeySpace] = 1;
    keys.key[kKeyLeft] = 1;
    std::uint32_t now = 100000;
    StartNewGame(now);
    gameWorld.lives = 1 << 30; // contacts never end the game
    FillSlots();
    for (auto _ : state) {
        now += 6; // a step is due in every frame
        UpdateFrame(now);
        // Keeps the time limit away without touching anything else.
        gameWorld.gameStartTime = now;
        RefillSlots();
    }
    benchmark::DoNotOptimize(gameWorld.enemies[0].x);
}
BENCHMARK(BM_UpdateFrame);
} // namespace
