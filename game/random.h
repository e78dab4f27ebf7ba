// The rules' own stream of chance: the generator of the desktop C runtime
// the game was tuned on, so that every build plays the same game from the
// same seed.
#pragma once

#include <cstdint>

constexpr std::int32_t kRandomMax = 32767;

struct RandomGenerator {
    std::uint32_t state;

    void Seed(std::uint32_t seed) { state = seed; }
    // 0 to kRandomMax.
    std::int32_t Next() {
        state = state * 214013u + 2531011u;
        return static_cast<std::int32_t>((state >> 16) & 0x7FFFu);
    }
};
