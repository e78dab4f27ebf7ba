// The files the game reads from its current directory, by fixed names, with
// the sizes its own art is drawn at. Start-up, the art generator, the tests
// and the benchmarks all take them from here.
#pragma once

#include <cstdint>

#include "game/enemy_kinds.h"
#include "game/outcalls.h"
#include "game/tuning.h"

// The eleven pictures in the order start-up loads them: the eight sprites
// first, in SpriteId order, then the three screens.
enum PictureId : std::int32_t {
    FishPicture = 0,
    BulletPicture,
    EnemyBulletPicture,
    CancerPicture,
    CancerBulletPicture,
    JellyfishPicture,
    KrakenPicture,
    SeastarPicture,
    TitlePicture,
    GameOverPicture,
    CompletedPicture,
    PictureCount,
};
constexpr int kSpritePictureCount = 8;

// The three screens are square pictures drawn at this side.
constexpr std::int32_t kScreenPictureSide = 512;

struct PictureFile {
    const char* fileName;
    std::int32_t width; // of the game's own picture
    std::int32_t height;
};

constexpr PictureFile kPictureFiles[PictureCount] = {
    {"fish.bmp", kPlayerWidth, kPlayerHeight},
    {"bullet.bmp", kShotWidth, kShotHeight},
    {"enemy_bullet.bmp", kEnemyKinds[EnemyBullet].width, kEnemyKinds[EnemyBullet].height},
    {"enemy_cancer.bmp", kEnemyKinds[Cancer].width, kEnemyKinds[Cancer].height},
    {"enemy_cancerbullet.bmp", kEnemyKinds[CancerBullet].width, kEnemyKinds[CancerBullet].height},
    {"enemy_jellyfish.bmp", kEnemyKinds[Jellyfish].width, kEnemyKinds[Jellyfish].height},
    {"enemy_kraken.bmp", kEnemyKinds[Kraken].width, kEnemyKinds[Kraken].height},
    {"enemy_seastar.bmp", kEnemyKinds[Seastar].width, kEnemyKinds[Seastar].height},
    {"titlescreen.bmp", kScreenPictureSide, kScreenPictureSide},
    {"gameover.bmp", kScreenPictureSide, kScreenPictureSide},
    {"gamecompleted.bmp", kScreenPictureSide, kScreenPictureSide},
};

// By SoundId.
constexpr const char* kSoundFiles[SoundCount] = {
    "enemy_shoot.wav", "gameover.wav", "hit.wav", "loselife.wav", "shoot.wav",
};
