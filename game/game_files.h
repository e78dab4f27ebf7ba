// The files the game reads from its current directory, by fixed names, with
// the sizes its own art is drawn at. Start-up, the art generator, the tests
// and the benchmarks all take them from here; the names themselves stand in
// game/picture_files.txt and game/sound_files.txt, one name a line, which
// the build reads and writes out quoted (cmake/GameFiles.cmake).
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
// The sprites come first, the screens after them.
constexpr int kSpritePictureCount = TitlePicture;

// The three screens are square pictures drawn at this side.
constexpr std::int32_t kScreenPictureSide = 512;

struct PictureFile {
    const char* fileName;
    std::int32_t width; // of the game's own picture
    std::int32_t height;
};

// By PictureId.
constexpr const char* kPictureFileNames[] = {
#include "game/picture_files.inc"
};
static_assert(sizeof kPictureFileNames / sizeof kPictureFileNames[0] == PictureCount,
              "one name a picture");

constexpr PictureFile kPictureFiles[PictureCount] = {
    {kPictureFileNames[FishPicture], kPlayerWidth, kPlayerHeight},
    {kPictureFileNames[BulletPicture], kShotWidth, kShotHeight},
    {kPictureFileNames[EnemyBulletPicture], kEnemyKinds[EnemyBullet].width,
     kEnemyKinds[EnemyBullet].height},
    {kPictureFileNames[CancerPicture], kEnemyKinds[Cancer].width, kEnemyKinds[Cancer].height},
    {kPictureFileNames[CancerBulletPicture], kEnemyKinds[CancerBullet].width,
     kEnemyKinds[CancerBullet].height},
    {kPictureFileNames[JellyfishPicture], kEnemyKinds[Jellyfish].width,
     kEnemyKinds[Jellyfish].height},
    {kPictureFileNames[KrakenPicture], kEnemyKinds[Kraken].width, kEnemyKinds[Kraken].height},
    {kPictureFileNames[SeastarPicture], kEnemyKinds[Seastar].width, kEnemyKinds[Seastar].height},
    {kPictureFileNames[TitlePicture], kScreenPictureSide, kScreenPictureSide},
    {kPictureFileNames[GameOverPicture], kScreenPictureSide, kScreenPictureSide},
    {kPictureFileNames[CompletedPicture], kScreenPictureSide, kScreenPictureSide},
};

// By SoundId.
constexpr const char* kSoundFiles[] = {
#include "game/sound_files.inc"
};
static_assert(sizeof kSoundFiles / sizeof kSoundFiles[0] == SoundCount, "one name a sound");
