#include <cstdint>

#include <benchmark/benchmark.h>

#include "game/frame_update.h"
#include "game/game_world.h"
#include "game/orbit.h"

namespace {
KeyTable keys;

// Twenty enemies in the mix that spawning and attacks produce, spread over
// the right of the playfield, and ten shots in rows. Whatever a frame frees
// (hit, touched, gone past an edge) comes back as its slot's template, so
// every frame meets full tables with the same mix.
Enemy enemyTemplates[kEnemySlots];
PlayerShot shotTemplates[kShotSlots];

void MakeTemplates() {
    const EnemyKind kinds[kEnemySlots] = {
        Kraken, Seastar,   Jellyfish, Seastar,      Cancer,      Jellyfish,    Seastar,
        Kraken, Jellyfish, Seastar,   Cancer,       EnemyBullet, Seastar,      Jellyfish,
        Kraken, Seastar,   Jellyfish, CancerBullet, EnemyBullet, CancerBullet,
    };
    const int widths[] = {128, 64, 64, 128, 64, 32};
    const int heights[] = {128, 64, 128, 64, 32, 32};
    for (int i = 0; i < kEnemySlots; ++i) {
        Enemy& e = enemyTemplates[i];
        e = Enemy{};
        e.kind = kinds[i];
        e.width = widths[e.kind];
        e.height = heights[e.kind];
        e.x = 300 + (i % 5) * 70;
        e.y = e.kind == Cancer ? 0 : 40 + (i / 5) * 100;
        e.driftX = (i % 2 == 0) ? 2 : -1;
    }
    for (int j = 0; j < kShotSlots; ++j) {
        shotTemplates[j] = {40 + j * 45, 60 + (j % 5) * 80};
    }
}

void RefillSlots() {
    for (int j = 0; j < kShotSlots; ++j) {
        if (gameWorld.shotActive[j] == 0) {
            gameWorld.shots[j] = shotTemplates[j];
            gameWorld.shotActive[j] = 1;
        }
    }
    for (int i = 0; i < kEnemySlots; ++i) {
        if (gameWorld.enemyActive[i] == 0) {
            gameWorld.enemies[i] = enemyTemplates[i];
            gameWorld.enemyActive[i] = 1;
        }
    }
}

void BM_UpdateFrame(benchmark::State& state) {
    BuildOrbitTable();
    gameWorld.keys = &keys;
    keys.key[VK_SPACE] = 1;
    keys.key[VK_LEFT] = 1;
    std::uint32_t now = 100000;
    StartNewGame(now);
    gameWorld.lives = 1 << 30; // contacts never end the game
    MakeTemplates();
    RefillSlots();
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
