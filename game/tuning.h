// The rules' numbers, in one place. Every speed and delay is milliseconds of
// the tick count or pixels per 5 ms step, never a count of frames.
#pragma once

#include <cstdint>

// The playfield, in whole pixels, origin at the bottom left.
constexpr std::int32_t kPlayfieldWidth = 640;
constexpr std::int32_t kPlayfieldHeight = 480;

// A game.
constexpr std::uint32_t kTimeLimitMs = 300000; // survived when strictly more has passed
constexpr std::int32_t kStartLives = 5;
constexpr std::int32_t kF9Lives = 300;

// The player and every shot are drawn, and tested, at this size.
constexpr std::int32_t kPlayerWidth = 64;
constexpr std::int32_t kPlayerHeight = 32;
constexpr std::int32_t kShotWidth = 64;
constexpr std::int32_t kShotHeight = 32;

// Movement on the orbits: both keys of a pair share one latch and one time.
constexpr std::uint32_t kRingRepeatMs = 10;
constexpr std::uint32_t kAngleRepeatMs = 20;
constexpr std::int32_t kAngleStep = 10; // degrees
// Where a game puts the player: the bottom of the outermost orbit.
constexpr std::int32_t kStartRing = 0;
constexpr std::int32_t kStartAngle = 270;

// Firing and the step.
constexpr std::uint32_t kFireIntervalMs = 800;
constexpr std::uint32_t kStepIntervalMs = 5;
constexpr std::int32_t kShotSpeed = 5;  // rightwards per step
constexpr std::int32_t kEnemyDrift = 3; // leftwards per step, every kind

// The creatures' own motion (attack intervals and sizes are in the kind table).
constexpr std::int32_t kKrakenLeg = 20;
constexpr std::int32_t kJellyfishSpeed = 4;
constexpr std::int32_t kEnemyBulletSpeed = 5;
constexpr std::int32_t kCancerBulletRise = 5;

// Spawning: certain after 3000 ms; after the earliest gap, which shrinks by
// 1 ms per second played, on half of the frames.
constexpr std::uint32_t kCertainSpawnMs = 3000;
constexpr std::uint32_t kEarliestSpawnMs = 750;
// The earliest gap loses 1 ms for each this many ms played.
constexpr std::uint32_t kSpawnQuickenMs = 1000;
// One draw of rand() % kSpawnKindDraws chooses the kind: out of ten spawns
// two krakens, three jellyfish and one cancer; the rest are seastars.
constexpr int kSpawnKindDraws = 10;
constexpr int kKrakenSpawnOdds = 2;
constexpr int kJellyfishSpawnOdds = 3;
constexpr int kCancerSpawnOdds = 1;
// Entry heights, the bottom edge drawn from lowest to lowest + spread - 1:
// a kraken or jellyfish 128 to 351 and a seastar 64 to 415, so that every
// top edge stays below the playfield's; a cancer walks the bottom edge.
constexpr std::int32_t kTallSpawnLowest = 128;
constexpr int kTallSpawnSpread = 224;
constexpr std::int32_t kSeastarSpawnLowest = 64;
constexpr int kSeastarSpawnSpread = 352;
constexpr std::int32_t kCancerSpawnY = 0;

// A jellyfish's leg ends kJellyfishLegShortest px away less a draw of
// rand() % kJellyfishLegSpread: a leg down 100 to 299 px, a leg up from 99 px
// down to 100 px up, each held inside the playfield.
constexpr std::int32_t kJellyfishLegShortest = 100;
constexpr int kJellyfishLegSpread = 200;

// Where an attack places its projectile, from the attacker's bottom-left
// corner. 65, not 64: one pixel of gap, so that the projectile's box does
// not touch its launcher's (a kraken's bullet to its left, a cancer's above).
constexpr std::int32_t kKrakenBulletLeft = 65; // left of the kraken's x
constexpr std::int32_t kKrakenBulletRise = 48; // above the kraken's y
constexpr std::int32_t kCancerBulletRight = 48;
constexpr std::int32_t kCancerBulletAbove = 65;

// The orbits: the outermost ring's radius in pixels, each inner ring 1/50
// of it less, all around the playfield's centre; pi as 3.14, as the orbits
// have always been drawn.
constexpr float kOuterRingRadius = 190.0f;
constexpr double kOrbitPi = 3.14;
