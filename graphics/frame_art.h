// What a frame is drawn with: the picture and label surfaces and their
// textures. Start-up makes them anew in each window's rendering context.
#pragma once

#include <cstdint>

#include "game/game_files.h"
#include "graphics/image_surface.h"

// The sprites are the first pictures of kPictureFiles, in the same order,
// each named after its picture.
enum SpriteId : std::int32_t {
    FishSprite = FishPicture,
    BulletSprite = BulletPicture,
    EnemyBulletSprite = EnemyBulletPicture,
    CancerSprite = CancerPicture,
    CancerBulletSprite = CancerBulletPicture,
    JellyfishSprite = JellyfishPicture,
    KrakenSprite = KrakenPicture,
    SeastarSprite = SeastarPicture,
    SpriteCount = kSpritePictureCount,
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
