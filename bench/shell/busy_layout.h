// The busy playing screen both sides of the frame benchmark draw: 10 shots
// and 20 creatures in flight, clear of the player at the bottom of the ring
// and of each other's contacts.
#pragma once

#include <cstdint>

#include "game/enemy_kinds.h"
#include "game/game_files.h"
#include "game/tuning.h"

struct BusyQuad {
    std::int32_t kind; // creature kind 0 to 3, or -1 for a shot
    std::int32_t x;
    std::int32_t y;
    std::int32_t width;
    std::int32_t height;
};

constexpr int kBusyShots = 10;
constexpr int kBusyEnemies = 20;

// Every quad lies wholly on the 640 x 480 field with room to spare for one
// step of the rules (a shot moves 5 pixels right, a creature a few), so the
// game's frames fill the same pixels as the minimal program's.
constexpr BusyQuad BusyShot(int i) {
    return {-1, 384 + 20 * i, 60, kShotWidth, kShotHeight};
}

constexpr BusyQuad BusyEnemy(int i) {
    const int kind = i % 4;
    return {kind, 100 + 95 * (i % 5), 140 + 60 * (i / 5), kEnemyKinds[kind].width,
            kEnemyKinds[kind].height};
}

constexpr std::int32_t kBusyMargin = 8;

constexpr bool InsideWithMargin(const BusyQuad& q) {
    return q.x >= kBusyMargin && q.y >= kBusyMargin &&
           q.x + q.width <= kPlayfieldWidth - kBusyMargin &&
           q.y + q.height <= kPlayfieldHeight - kBusyMargin;
}

constexpr bool EveryBusyQuadInside() {
    for (int i = 0; i < kBusyShots; ++i) {
        if (!InsideWithMargin(BusyShot(i))) {
            return false;
        }
    }
    for (int i = 0; i < kBusyEnemies; ++i) {
        if (!InsideWithMargin(BusyEnemy(i))) {
            return false;
        }
    }
    return true;
}
static_assert(EveryBusyQuadInside(), "a busy quad too near the edge of the field");

// The files the sprites come from, by creature kind.
constexpr const char* kBusyKindFile[4] = {
    kPictureFiles[KrakenPicture].fileName, kPictureFiles[SeastarPicture].fileName,
    kPictureFiles[JellyfishPicture].fileName, kPictureFiles[CancerPicture].fileName};
