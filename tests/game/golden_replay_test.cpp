// A whole scripted minute of play from a fixed seed and fixed frame times,
// ending in a digest of the world: any change to what the rules do, or to
// the order of their draws, changes the digest. The Windows build replays
// the same script and must reach the same digest.
#include <cstdint>

#include <gtest/gtest.h>

#include "game/frame_update.h"
#include "game/game_world.h"
#include "game/random.h"
#include "tests/game/rules_fixture.h"
#include "tests/game/world_digest.h"

namespace {

// The desktop C runtime's rand() after srand(1), the sequence every player
// of the game has seen.
TEST(RandomGenerator, ReproducesTheDesktopRuntimeSequence) {
    RandomGenerator random{};
    random.Seed(1);
    const std::int32_t expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (std::int32_t value : expected) {
        EXPECT_EQ(random.Next(), value);
    }
    random.Seed(0xFFFFFFFFu);
    for (int n = 0; n < 100000; ++n) {
        const std::int32_t value = random.Next();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, kRandomMax);
    }
}

using GoldenReplayTest = RulesTest;

struct ReplayCounts {
    int gamesStarted = 0;
    int framesPlayed = 0;
    int livesLost = 0;
    int enemiesSeen = 0;
};

// The keys of frame f: Space held in long stretches, the arrows in turns,
// and Escape now and then to step back through the screens.
void HoldKeysOfFrame(KeyTable& keys, int f) {
    keys = KeyTable{};
    keys.key[kKeySpace] = (f / 90) % 3 != 2;
    keys.key[kKeyUp] = (f / 140) % 4 == 0;
    keys.key[kKeyDown] = (f / 140) % 4 == 2;
    keys.key[kKeyLeft] = (f / 55) % 5 == 1;
    keys.key[kKeyRight] = (f / 55) % 5 == 3;
    keys.key[kKeyEscape] = f % 2600 >= 2590;
}

TEST_F(GoldenReplayTest, AScriptedMinuteEndsInTheKnownWorld) {
    gameWorld.random.Seed(20261222);
    std::uint32_t now = 1000000;
    ReplayCounts counts;
    constexpr int kFrames = 8600;
    for (int f = 0; f < kFrames; ++f) {
        HoldKeysOfFrame(keys, f);
        // Uneven frame times, 4 to 10 ms, so that some frames run no step.
        now += 4 + static_cast<std::uint32_t>((f * 5) % 7);
        const GameState before = gameWorld.state;
        const std::int32_t livesBefore = gameWorld.lives;
        UpdateFrame(now);
        counts.gamesStarted += before != Playing && gameWorld.state == Playing;
        counts.framesPlayed += gameWorld.state == Playing;
        counts.livesLost += before == Playing && gameWorld.lives < livesBefore;
        for (int i = 0; i < kEnemySlots; ++i) {
            counts.enemiesSeen += gameWorld.enemyActive[i] != 0 && gameWorld.enemies[i].x == 640;
        }
    }
    // The script really played: games began, lives went, creatures came.
    EXPECT_EQ(counts.gamesStarted, 8);
    EXPECT_EQ(counts.framesPlayed, 5892);
    EXPECT_EQ(counts.livesLost, 22);
    EXPECT_EQ(counts.enemiesSeen, 74);
    EXPECT_EQ(now - 1000000u, 60197u);
    // Reached both by these rules and by the rules before they owned their
    // generator, with the C runtime's rand() standing in.
    EXPECT_EQ(DigestOf(gameWorld), 0x38120ba9e3a7a846u)
        << "digest 0x" << std::hex << DigestOf(gameWorld);
}

} // namespace
