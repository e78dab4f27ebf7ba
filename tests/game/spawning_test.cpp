#include <cstdint>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "game/frame_update.h"
#include "game/game_world.h"
#include "game/spawning.h"
#include "tests/game/rules_fixture.h"

namespace {
constexpr std::uint32_t kLastSpawn = 100000;

// What a spawn should make, replayed from the stream as it stands.
struct Expected {
    bool spawns;
    int draws;
    EnemyKind kind;
    std::int32_t width;
    std::int32_t height;
    std::int32_t y;
    std::int32_t nextLegUp;
};

Expected Replay(bool windowDraw) {
    Expected e{};
    if (windowDraw) {
        ++e.draws;
        if (gameWorld.random.Next() % 2 == 0) {
            return e;
        }
    }
    e.spawns = true;
    ++e.draws;
    const int c = gameWorld.random.Next() % 10;
    if (c < 2) {
        e.kind = Kraken;
        e.width = e.height = 128;
        e.y = gameWorld.random.Next() % 224 + 128;
        ++e.draws;
    } else if (c < 5) {
        e.kind = Jellyfish;
        e.width = 64;
        e.height = 128;
        e.y = gameWorld.random.Next() % 224 + 128;
        e.nextLegUp = gameWorld.random.Next() % 2;
        e.draws += 2;
    } else if (c == 5) {
        e.kind = Cancer;
        e.width = 128;
        e.height = 64;
        e.y = 0;
    } else {
        e.kind = Seastar;
        e.width = e.height = 64;
        e.y = gameWorld.random.Next() % 352 + 64;
        ++e.draws;
    }
    return e;
}

class SpawnTest : public RulesTest {
  protected:
    void SetUp() override {
        RulesTest::SetUp();
        gameWorld.state = Playing;
        gameWorld.lastSpawnTime = kLastSpawn;
    }
    void SetSecondsPlayed(std::uint32_t now, std::uint32_t seconds) {
        gameWorld.gameStartTime = now - (seconds * 1000 + 500);
    }
    // Marks what a spawn must overwrite, and what it must leave.
    void Dirty(int i) {
        Enemy& e = gameWorld.enemies[i];
        e.isMoving = 1;
        e.nextLegUp = 1;
        e.lastShotTime = 99;
        e.driftX = -7;
        e.targetY = 777;
    }
    void ExpectSpawned(int i, const Expected& want, std::uint32_t now) {
        const Enemy& e = gameWorld.enemies[i];
        ASSERT_EQ(gameWorld.enemyActive[i], 1);
        EXPECT_EQ(e.kind, want.kind);
        EXPECT_EQ(e.width, want.width);
        EXPECT_EQ(e.height, want.height);
        EXPECT_EQ(e.x, 640);
        EXPECT_EQ(e.y, want.y);
        EXPECT_EQ(e.nextLegUp, want.nextLegUp);
        EXPECT_EQ(e.isMoving, 0);
        EXPECT_EQ(e.lastShotTime, 0u);
        EXPECT_EQ(e.driftX, -7);
        EXPECT_EQ(e.targetY, 777);
        EXPECT_EQ(gameWorld.lastSpawnTime, now);
    }
};

enum class Decides { Nothing, Draw, Certain };

struct WindowCase {
    const char* name;
    std::uint32_t sinceLast;
    std::uint32_t secondsPlayed;
    Decides decides;
};

const WindowCase kWindows[] = {
    {"AtSevenFiftyNothing", 750, 0, Decides::Nothing},
    {"AtSevenFiftyOneADrawDecides", 751, 0, Decides::Draw},
    {"AtSevenFiftyMinusSecondsNothing", 743, 7, Decides::Nothing},
    {"AtSevenFiftyOneMinusSecondsADrawDecides", 744, 7, Decides::Draw},
    {"AtTimeLimitFourFiftyNothing", 450, 300, Decides::Nothing},
    {"AtTimeLimitFourFiftyOneADrawDecides", 451, 300, Decides::Draw},
    {"AtThreeThousandADrawStillDecides", 3000, 0, Decides::Draw},
    {"PastThreeThousandCertain", 3001, 0, Decides::Certain},
    {"PastThreeThousandCertainLateInGame", 3001, 250, Decides::Certain},
};

class SpawnWindowTest : public SpawnTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(SpawnWindowTest, DrawsAndSpawnsAsTheWindowSays) {
    const WindowCase& c = GetParam();
    const std::uint32_t now = kLastSpawn + c.sinceLast;
    // One stream whose first draw refuses a spawn in the window, one that allows it.
    for (const int firstDraw : {0, 1}) {
        SCOPED_TRACE(firstDraw);
        gameWorld.enemyActive[0] = 0;
        gameWorld.lastSpawnTime = kLastSpawn;
        SetSecondsPlayed(now, c.secondsPlayed);
        Dirty(0);
        const unsigned seed =
            FindSeed([firstDraw] { return gameWorld.random.Next() % 2 == firstDraw; });
        const Expected want =
            c.decides == Decides::Nothing ? Expected{} : Replay(c.decides == Decides::Draw);
        gameWorld.random.Seed(seed);

        UpdateSpawning(now);

        if (!want.spawns) {
            EXPECT_EQ(gameWorld.enemyActive[0], 0);
            EXPECT_EQ(gameWorld.lastSpawnTime, kLastSpawn);
        } else {
            ExpectSpawned(0, want, now);
        }
        EXPECT_TRUE(NextDrawIsNumber(seed, want.draws)) << "draws made: " << want.draws;
    }
}

INSTANTIATE_TEST_SUITE_P(Spawning, SpawnWindowTest, ::testing::ValuesIn(kWindows), RowName());

class SpawnKindTest : public SpawnTest, public ::testing::WithParamInterface<int> {};

TEST_P(SpawnKindTest, KindDrawDecidesRecordAndFurtherDraws) {
    const int kindDraw = GetParam();
    const std::uint32_t now = kLastSpawn + 3001;
    SetSecondsPlayed(now, 10);
    const unsigned seed = FindSeed([kindDraw] { return gameWorld.random.Next() % 10 == kindDraw; });
    const Expected want = Replay(false);
    gameWorld.random.Seed(seed);
    Dirty(0);

    UpdateSpawning(now);

    ExpectSpawned(0, want, now);
    EXPECT_TRUE(NextDrawIsNumber(seed, want.draws));
}

INSTANTIATE_TEST_SUITE_P(Spawning, SpawnKindTest, ::testing::Range(0, 10),
                         [](const ::testing::TestParamInfo<int>& row) {
                             return "KindDraw" + std::to_string(row.param);
                         });

TEST_F(SpawnTest, EveryCreatureEntersWhollyRightOfPlayfieldAndBelowTop) {
    for (int n = 0; n < 500; ++n) {
        gameWorld.enemyActive[0] = 0;
        gameWorld.lastSpawnTime = kLastSpawn;
        UpdateSpawning(kLastSpawn + 3001);
        ASSERT_EQ(gameWorld.enemyActive[0], 1);
        const Enemy& e = gameWorld.enemies[0];
        EXPECT_EQ(e.x, 640);
        EXPECT_GE(e.y, 0);
        EXPECT_LE(e.y + e.height, 480);
    }
}

TEST_F(SpawnTest, NewCreatureTakesLowestFreeSlot) {
    for (int k = 0; k < kEnemySlots; ++k) {
        gameWorld.enemyActive[k] = k == 4 ? 0 : 1;
    }
    UpdateSpawning(kLastSpawn + 3001);
    EXPECT_EQ(gameWorld.enemyActive[4], 1);
    EXPECT_EQ(gameWorld.enemies[4].x, 640);
}

TEST_F(SpawnTest, FullTableSpawnsNothingAndTriesAgainNextFrame) {
    for (int k = 0; k < kEnemySlots; ++k) {
        gameWorld.enemyActive[k] = 1;
    }
    SetSecondsPlayed(kLastSpawn + 1000, 0);
    const unsigned seed = FindSeed([] { return gameWorld.random.Next() % 2 == 1; });
    // In the window each such frame still makes its draw.
    UpdateSpawning(kLastSpawn + 1000);
    EXPECT_EQ(gameWorld.lastSpawnTime, kLastSpawn);
    EXPECT_TRUE(NextDrawIsNumber(seed, 1));
    // Past 3000 ms there is no draw to make.
    gameWorld.random.Seed(seed);
    UpdateSpawning(kLastSpawn + 3001);
    EXPECT_EQ(gameWorld.lastSpawnTime, kLastSpawn);
    EXPECT_TRUE(NextDrawIsNumber(seed, 0));

    gameWorld.enemyActive[11] = 0;
    UpdateSpawning(kLastSpawn + 3002);
    EXPECT_EQ(gameWorld.enemyActive[11], 1);
    EXPECT_EQ(gameWorld.lastSpawnTime, kLastSpawn + 3002);
}

TEST_F(SpawnTest, FirstPlayingFrameSpawnsAndNextWaitsSevenFiftyOne) {
    StartNewGame(50000);
    UpdateFrame(50010);
    ASSERT_EQ(gameWorld.enemyActive[0], 1);
    for (std::uint32_t now = 50020; now <= 50010 + 750; now += 10) {
        UpdateFrame(now);
        ASSERT_EQ(gameWorld.lastSpawnTime, 50010u) << "at " << now;
    }
}
} // namespace
