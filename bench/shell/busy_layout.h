// The busy playing screen both sides of the frame benchmark draw: 10 shots
// and 20 creatures in flight, clear of the player at the bottom of the ring.
#pragma once

#include <cstdint>

#include "game/enemy_kinds.h"
#include "game/game_files.h"

struct BusyQuad {
    std::int32_t kind; // creature kind 0 to 3, or -1 for a shot
    std::int32_t x;
    std::int32_t y;
    std::int32_t width;
    std::int32_t height;
};

constexpr int kBusyShots = 10;
constexpr int kBusyEnemies = 20;

constexpr BusyQuad BusyShot(int i) {
    return {-1, 384 + 24 * i, 60, kShotWidth, kShotHeight};
}

constexpr BusyQuad BusyEnemy(int i) {
    const int kind = i % 4;
    return {kind, 120 + 100 * (i % 5), 150 + 70 * (i / 5) % 300, kEnemyKinds[kind].width,
            kEnemyKinds[kind].height};
}

// The files the sprites come from, by creature kind.
constexpr const char* kBusyKindFile[4] = {
    kPictureFiles[KrakenPicture].fileName, kPictureFiles[SeastarPicture].fileName,
    kPictureFiles[JellyfishPicture].fileName, kPictureFiles[CancerPicture].fileName};
