// What a frame is drawn with: the picture and label surfaces and their
// textures. Start-up makes them anew in each window's rendering context.
#pragma once

#include <cstdint>

#include "graphics/image_surface.h"

// The sprites, in the order start-up loads them (the first pictures of
// kPictureFiles).
enum SpriteId : std::int32_t {
    FishSprite = 0,
    BulletSprite = 1,
    EnemyBulletSprite = 2,
    CancerSprite = 3,
    CancerBulletSprite = 4,
    JellyfishSprite = 5,
    KrakenSprite = 6,
    SeastarSprite = 7,
    SpriteCount = 8,
};

struct FrameArt {
    ImageSurface spriteSurfaces[SpriteCount];
    std::uint32_t spriteTextures[SpriteCount];
    ImageSurface livesSurface;
    std::uint32_t livesTexture;
    ImageSurface titleSurface;
    std::uint32_t titleTexture;
    ImageSurface gameOverSurface;
    std::uint32_t gameOverTexture;
    ImageSurface completedSurface;
    std::uint32_t completedTexture;
};

// Zero at process start.
extern FrameArt frameArt;
