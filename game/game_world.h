// The one record of every game variable, and the types it is made of.
#pragma once

#include <cstdint>

#include "graphics/image_surface.h"

enum GameState : std::int32_t {
    Playing = 0,
    GameOver = 1,
    TitleScreen = 2,
    GameCompleted = 4, // there is no state 3
};

enum EnemyKind : std::int32_t {
    Kraken = 0,
    Seastar = 1,
    Jellyfish = 2,
    Cancer = 3,
    EnemyBullet = 4,
    CancerBullet = 5,
};

// Indices of the sprite surfaces and textures, in the order start-up loads them.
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

// Indices of the sound streams; the files are opened in this order.
enum SoundId : std::int32_t {
    EnemyShootSound = 0,
    GameOverSound = 1,
    HitSound = 2,
    LoseLifeSound = 3,
    ShootSound = 4,
    SoundCount = 5,
};

// Virtual-key codes the rules read.
constexpr int VK_ESCAPE = 27;
constexpr int VK_SPACE = 32;
constexpr int VK_LEFT = 37;
constexpr int VK_UP = 38;
constexpr int VK_RIGHT = 39;
constexpr int VK_DOWN = 40;
constexpr int VK_F9 = 120;

// Nonzero while the key of that virtual-key code is held.
struct KeyTable {
    std::uint32_t key[256];
};

struct OrbitPosition {
    std::int32_t ring;  // 0 outermost to 49 innermost
    std::int32_t angle; // whole degrees 0 to 359
};

struct OrbitPoint {
    std::int32_t x;
    std::int32_t y;
};

constexpr int kRingCount = 50;
constexpr int kDegreeCount = 360;

// Ring-major: ring r, degree d at r * 360 + d. The records live in the table
// itself, so a rebuild writes the same values into the records it has.
struct OrbitTable {
    OrbitPoint points[kRingCount * kDegreeCount];
};

struct PlayerShot {
    std::int32_t x;
    std::int32_t y;
};

struct Enemy {
    std::int32_t x;
    std::int32_t y;
    EnemyKind kind;
    std::int32_t width;
    std::int32_t height;
    std::uint8_t isMoving;
    std::int32_t driftX;
    std::int32_t targetY;
    std::int32_t nextLegUp;
    std::uint32_t lastShotTime;
};

constexpr int kShotSlots = 10;
constexpr int kEnemySlots = 20;

struct GameWorld {
    GameState state;
    KeyTable* keys;
    std::uint8_t spaceLatch;
    std::uint32_t lastFireTime;
    std::uint8_t escapeLatch;
    std::uint8_t ringKeyLatch;
    std::uint8_t angleKeyLatch;
    std::uint32_t lastRingMoveTime;
    std::uint32_t lastAngleMoveTime;
    ImageSurface spriteSurfaces[SpriteCount];
    std::uint32_t spriteTextures[SpriteCount];
    std::int32_t playerX;
    std::int32_t playerY;
    PlayerShot shots[kShotSlots];
    std::uint8_t shotActive[kShotSlots];
    std::uint32_t lastStepTime;
    Enemy enemies[kEnemySlots];
    std::uint32_t lastSpawnTime;
    std::uint8_t enemyActive[kEnemySlots];
    std::uint32_t gameStartTime;
    std::int32_t lives;
    ImageSurface livesSurface;
    std::uint32_t livesTexture;
    ImageSurface titleSurface;
    std::uint32_t titleTexture;
    ImageSurface gameOverSurface;
    std::uint32_t gameOverTexture;
    ImageSurface completedSurface;
    std::uint32_t completedTexture;
    std::uint32_t sounds[SoundCount];
    OrbitTable orbitTable;
    OrbitPosition orbitPosition;
};

// Zero at process start; InitGame gives the first values.
extern GameWorld gameWorld;
