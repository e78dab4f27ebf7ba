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
