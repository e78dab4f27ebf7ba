// The busy playing screen both sides of the frame benchmark draw: 10 shots
// and 20 creatures in flight, clear of the player at the bottom of the ring.
#pragma once

#include <cstdint>

struct BusyQuad {
    std::int32_t kind; // creature kind 0 to 3, or -1 for a shot
    std::int32_t x;
    std::int32_t y;
    std::int32_t width;
    std::int32_t height;
};

constexpr int kBusyShots = 10;
constexpr int kBusyEnemies = 20;

// Drawn sizes by creature kind: kraken, seastar, jellyfish, cancer.
constexpr std::int32_t kBusyKindWidth[4] = {128, 64, 64, 128};
constexpr std::int32_t kBusyKindHeight[4] = {128, 64, 128, 64};

constexpr BusyQuad BusyShot(int i) {
    return {-1, 384 + 24 * i, 60, 64, 32};
}

constexpr BusyQuad BusyEnemy(int i) {
    const int kind = i % 4;
    return {kind, 120 + 100 * (i % 5), 150 + 70 * (i / 5) % 300, kBusyKindWidth[kind],
            kBusyKindHeight[kind]};
}

// The files the sprites come from, by creature kind.
constexpr const char* kBusyKindFile[4] = {"enemy_kraken.bmp", "enemy_seastar.bmp",
                                          "enemy_jellyfish.bmp", "enemy_cancer.bmp"};
