// The one record of every game variable, and the types it is made of.
#pragma once

#include <cstdint>

#include "game/random.h"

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

// Virtual-key codes the rules read, as the desktop numbers them.
constexpr int kKeyEscape = 27;
constexpr int kKeySpace = 32;
constexpr int kKeyLeft = 37;
constexpr int kKeyUp = 38;
constexpr int kKeyRight = 39;
constexpr int kKeyDown = 40;
constexpr int kKeyF9 = 120;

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

// The rules' variables and nothing else: what a frame is drawn with belongs
// to graphics, the sound streams to sound.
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
    OrbitTable orbitTable;
    OrbitPosition orbitPosition;
    RandomGenerator random; // seeded by each start-up
};

// Zero at process start; InitGame gives the first values.
extern GameWorld gameWorld;
