#include <cstdint>
#include <cstdlib>

#include <gtest/gtest.h>

#include "game/frame_update.h"
#include "game/game_world.h"
#include "tests/game/rules_fixture.h"
#include "tests/support/alloc_counter.h"

namespace {
using NoAllocationTest = RulesTest;

// Keeps both slot tables full: whatever the last frame freed comes back.
void RefillSlots(std::uint32_t frame) {
    for (int j = 0; j < kShotSlots; ++j) {
        if (gameWorld.shotActive[j] == 0) {
            gameWorld.shots[j] = {static_cast<std::int32_t>(j * 50), 300 + j * 10};
            gameWorld.shotActive[j] = 1;
        }
    }
    for (int i = 0; i < kEnemySlots; ++i) {
        if (gameWorld.enemyActive[i] == 0) {
            Enemy& e = gameWorld.enemies[i];
            e = Enemy{};
            e.kind = static_cast<EnemyKind>((i + static_cast<int>(frame)) % 6);
            e.width = 64;
            e.height = 64;
            e.x = 100 + i * 25;
            e.y = 20 * (i % 20);
            e.driftX = 2;
            gameWorld.enemyActive[i] = 1;
        }
    }
}

// A counter that missed a way of allocating would make the test below say
// nothing.
TEST(AllocationCounter, SeesEveryWayOfAllocating) {
#ifdef _WIN32
    GTEST_SKIP() << "the C allocator lives in msvcrt.dll there; only operator new is counted";
#endif
    // Kept where the optimiser cannot see them unused.
    static void* volatile kept[3];
    StartCountingAllocations();
    kept[0] = std::malloc(16);
    kept[1] = std::calloc(4, 4);
    kept[0] = std::realloc(kept[0], 4096);
    int* c = new int(3);
    kept[2] = c;
    const std::size_t counted = StopCountingAllocations();
    delete c;
    std::free(kept[0]);
    std::free(kept[1]);
    EXPECT_EQ(counted, 4u);
}

TEST_F(NoAllocationTest, ThousandsOfFullPlayingFramesAllocateNothing) {
    const std::uint32_t start = 100000;
    StartNewGame(start);
    gameWorld.lives = 1000000; // the game must not end for want of lives
    Hold(kKeySpace);
    Hold(kKeyDown);
    Hold(kKeyLeft);
    RefillSlots(0);

    constexpr int kFrames = 40000;
    std::uint32_t now = start;
    int stepsRun = 0;
    StartCountingAllocations();
    for (int frame = 1; frame <= kFrames; ++frame) {
        now += 6; // a step is due every frame
        UpdateFrame(now);
        stepsRun += gameWorld.lastStepTime == now ? 1 : 0;
        RefillSlots(static_cast<std::uint32_t>(frame));
        if (frame % 500 == 0) {
            Hold(kKeyDown, frame % 1000 == 0); // Up and Down take turns
            Hold(kKeyUp, frame % 1000 != 0);
        }
    }
    const std::size_t allocations = StopCountingAllocations();

    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(gameWorld.state, Playing);
    EXPECT_EQ(stepsRun, kFrames);
    EXPECT_LT(gameWorld.lives, 1000000) << "contacts happened";
}
} // namespace
