// What a frame shows, as a record of everything DrawFrame draws it from.
// Within one rendering context and viewport, and while the lives label's
// texture keeps its pixels, two frames with equal records put the same
// picture on the surface.
#pragma once

#include <cstdint>

#include "game/game_world.h"

// Every field 32 bits wide, so that the record holds no padding and equal
// records compare equal byte for byte. A slot not drawn is all zero.
struct SceneRecord {
    std::int32_t state;
    std::uint32_t livesTexture;
    std::int32_t playerX;
    std::int32_t playerY;
    std::int32_t shots[kShotSlots][3];    // drawn, x, y
    std::int32_t enemies[kEnemySlots][4]; // drawn, kind, x, y
};

// The record of the frame DrawFrame would draw now.
void RecordScene(SceneRecord* record);
bool SameScene(const SceneRecord& a, const SceneRecord& b);
