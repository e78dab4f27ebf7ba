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

// What a spawn should make, and how many draws the frame takes.
struct Expected {
    bool spawns;
    int draws;
    EnemyKind kind;
    std::int32_t width;
    std::int32_t height;
    std::int32_t y;
    std::int32_t nextLegUp;
};

// Two streams of the rules' generator, with their first draws written out:
// seed 3 draws 48, 7196, 9294, ...; seed 1 draws 41, 18467, 6334, ...
constexpr unsigned kSeedFirstDrawEven = 3;
constexpr unsigned kSeedFirstDrawOdd = 1;

class SpawnTest : public RulesTest {
  protected:
    void SetUp() override {
        RulesTest::SetUp();
        gameWorld.state = Playing;
        gameWorld.lastSpawnTime = kLastSpawn;
    }
    void SetPlayed(std::uint32_t now, std::uint32_t playedMs) {
        gameWorld.gameStartTime = now - playedMs;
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
    std::uint32_t playedMs; // since the game began
    Decides decides;
};

const WindowCase kWindows[] = {
    {"AtSevenFiftyNothing", 750, 500, Decides::Nothing},
    {"AtSevenFiftyOneADrawDecides", 751, 500, Decides::Draw},
    {"AtSevenFiftyMinusSecondsNothing", 743, 7500, Decides::Nothing},
    {"AtSevenFiftyOneMinusSecondsADrawDecides", 744, 7500, Decides::Draw},
    {"AtTimeLimitFourFiftyNothing", 450, 300500, Decides::Nothing},
    {"AtTimeLimitFourFiftyOneADrawDecides", 451, 300500, Decides::Draw},
    // Only whole seconds count: the first millisecond comes off at 1000 ms
    // played, and 299.9 s played take 299 ms off, not 300.
    {"JustShortOfASecondSevenFiftyNothing", 750, 999, Decides::Nothing},
    {"AtOneSecondSevenFiftyADrawDecides", 750, 1000, Decides::Draw},
    {"LateInGameFourFiftyOneNothing", 451, 299900, Decides::Nothing},
    {"LateInGameFourFiftyTwoADrawDecides", 452, 299900, Decides::Draw},
    {"AtThreeThousandADrawStillDecides", 3000, 500, Decides::Draw},
    {"PastThreeThousandCertain", 3001, 500, Decides::Certain},
    {"PastThreeThousandCertainLateInGame", 3001, 250500, Decides::Certain},
};

class SpawnWindowTest : public SpawnTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(SpawnWindowTest, DrawsAndSpawnsAsTheWindowSays) {
    const WindowCase& c = GetParam();
    const std::uint32_t now = kLastSpawn + c.sinceLast;
    // What each stream makes: a certain spawn takes its kind from the first
    // draw; in the window the first draw decides and the kind comes second.
    struct Stream {
        unsigned seed;
        Expected whenCertain;
        Expected inTheWindow;
    };
    const Stream streams[] = {
        // 48 % 10 = 8, a seastar at 7196 % 352 + 64; in the window 48 is even.
        {kSeedFirstDrawEven, {true, 2, Seastar, 64, 64, 220, 0}, {false, 1, Kraken, 0, 0, 0, 0}},
        // 41 % 10 = 1, a kraken at 18467 % 224 + 128; in the window 41 is
        // odd, and 18467 % 10 = 7 makes a seastar at 6334 % 352 + 64.
        {kSeedFirstDrawOdd,
         {true, 2, Kraken, 128, 128, 227, 0},
         {true, 3, Seastar, 64, 64, 414, 0}},
    };
    for (const Stream& stream : streams) {
        SCOPED_TRACE(stream.seed);
        gameWorld.enemyActive[0] = 0;
        gameWorld.lastSpawnTime = kLastSpawn;
        SetPlayed(now, c.playedMs);
        Dirty(0);
        const Expected want = c.decides == Decides::Nothing ? Expected{}
                              : c.decides == Decides::Draw  ? stream.inTheWindow
                                                            : stream.whenCertain;
        gameWorld.random.Seed(stream.seed);

        UpdateSpawning(now);

        if (!want.spawns) {
            EXPECT_EQ(gameWorld.enemyActive[0], 0);
            EXPECT_EQ(gameWorld.lastSpawnTime, kLastSpawn);
        } else {
            ExpectSpawned(0, want, now);
        }
        EXPECT_TRUE(NextDrawIsNumber(stream.seed, want.draws)) << "draws made: " << want.draws;
    }
}

INSTANTIATE_TEST_SUITE_P(Spawning, SpawnWindowTest, ::testing::ValuesIn(kWindows), RowName());

// A certain spawn from a stream whose first draw, the kind draw, is
// `firstDraw` (0 and 1 a kraken, 2 to 4 a jellyfish, 5 a cancer, 6 to 9 a
// seastar); the next draw places it (224 heights from 128 for a kraken or
// jellyfish, 352 from 64 for a seastar) and a jellyfish's third draw picks
// its first leg.
struct KindCase {
    const char* name;
    unsigned seed;
    int firstDraw;
    Expected want;
};

const KindCase kKinds[] = {
    {"Draw0Kraken", 16, 90, {true, 2, Kraken, 128, 128, 302, 0}},
    {"Draw1Kraken", 1, 41, {true, 2, Kraken, 128, 128, 227, 0}},
    {"Draw2JellyfishFirstLegDown", 35, 152, {true, 3, Jellyfish, 64, 128, 297, 0}},
    {"Draw3JellyfishFirstLegUp", 20, 103, {true, 3, Jellyfish, 64, 128, 223, 1}},
    {"Draw4Jellyfish", 5, 54, {true, 3, Jellyfish, 64, 128, 149, 1}},
    {"Draw5CancerOnTheBottom", 2, 45, {true, 1, Cancer, 128, 64, 0, 0}},
    {"Draw6Seastar", 24, 116, {true, 2, Seastar, 64, 64, 81, 0}},
    {"Draw7SeastarNearTheTop", 12, 77, {true, 2, Seastar, 64, 64, 412, 0}},
    {"Draw8Seastar", 3, 48, {true, 2, Seastar, 64, 64, 220, 0}},
    {"Draw9Seastar", 31, 139, {true, 2, Seastar, 64, 64, 280, 0}},
};

class SpawnKindTest : public SpawnTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(SpawnKindTest, KindDrawDecidesRecordAndFurtherDraws) {
    const KindCase& c = GetParam();
    const std::uint32_t now = kLastSpawn + 3001;
    SetPlayed(now, 10500);
    gameWorld.random.Seed(c.seed);
    ASSERT_EQ(gameWorld.random.Next(), c.firstDraw) << "the row's stream";
    gameWorld.random.Seed(c.seed);
    Dirty(0);

    UpdateSpawning(now);

    ExpectSpawned(0, c.want, now);
    EXPECT_TRUE(NextDrawIsNumber(c.seed, c.want.draws));
}

INSTANTIATE_TEST_SUITE_P(Spawning, SpawnKindTest, ::testing::ValuesIn(kKinds), RowName());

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
    SetPlayed(kLastSpawn + 1000, 500);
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
