// Everything frames need, made anew in each window's rendering context.
#pragma once

#include <cstdint>

#include "game/game_world.h"

// The eleven pictures in the order they are loaded.
struct PictureAsset {
    const char* fileName;
    ImageSurface* surface;
};
constexpr int kPictureCount = 11;
extern const PictureAsset kPictureAssets[kPictureCount];

// False at the first picture (or the blank label surface) that cannot be
// made; nothing after it is attempted. Needs the window's context current.
bool InitGame(KeyTable* keys, std::uint32_t seed);
