/*
 * Checks how the enemy kinds move, attack and vanish, with y growing upwards. A test places
 * enemies in slots of the shared gameWorld and, where chance matters, picks a seed whose first
 * draw suits it. It then calls RunEnemyBehaviour for one slot or StepWorld for a whole step; only
 * StepWorld adds the common drift of 3 to the left, so the expected x differs between the two.
 * Positions, slot flags, recorded sounds and the number of draws used are compared afterwards.
 * Seeding has to come before the call under test, since a draw moves the stream on.
 */
#include <cstdint>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "game/enemy_behaviour.h"
#include "game/game_world.h"
#include "game/shots_and_step.h"
#include "tests/game/rules_fixture.h"

namespace {
class BehaviourTest : public RulesTest {
  protected:
    void SetUp() override {
        // The base goes first, so that the values below are written last and hold when a test
        // starts.
        RulesTest::SetUp();
        gameWorld.state = Playing;
        gameWorld.lives = 5;
        gameWorld.playerX = 0; // out of the way in the bottom-left corner
        gameWorld.playerY = 0;
    }
    // Sets only the active flags; the enemies' fields keep what they held, so a test that needs a
    // real enemy places it afterwards.
    void FillAllEnemySlots() {
        for (int k = 0; k < kEnemySlots; ++k) {
            gameWorld.enemyActive[k] = 1;
        }
    }
};

TEST_F(BehaviourTest, FindFreeEnemySlotGivesLowestOrNone) {
    EXPECT_EQ(FindFreeEnemySlot(), 0);
    gameWorld.enemyActive[0] = gameWorld.enemyActive[1] = gameWorld.enemyActive[3] = 1;
    EXPECT_EQ(FindFreeEnemySlot(), 2);
    FillAllEnemySlots();
    EXPECT_EQ(FindFreeEnemySlot(), kNoFreeSlot);
    gameWorld.enemyActive[19] = 0;
    EXPECT_EQ(FindFreeEnemySlot(), 19);
}

// A leg takes one call to choose and 20 calls of 1 px to finish: 200 falls to 180, the call that
// arrives clears isMoving, and the next one only sets the way back to 200. nextLegUp tells of the
// leg after the current one, so it is 0 as soon as the upward leg begins.
TEST_F(BehaviourTest, KrakenBobsBetweenEntryHeightAndTwentyBelow) {
    Enemy& k = PlaceEnemy(0, Kraken, 400, 200);
    // At tick 0 no attack is due, so only the legs show.
    RunEnemyBehaviour(0, 0);
    EXPECT_EQ(k.y, 200) << "starting a leg takes the step";
    EXPECT_EQ(k.targetY, 180);
    EXPECT_EQ(k.isMoving, 1);
    for (int step = 1; step <= 20; ++step) {
        RunEnemyBehaviour(0, 0);
        ASSERT_EQ(k.y, 200 - step);
    }
    EXPECT_EQ(k.isMoving, 0);
    RunEnemyBehaviour(0, 0);
    EXPECT_EQ(k.y, 180);
    EXPECT_EQ(k.targetY, 200);
    EXPECT_EQ(k.nextLegUp, 0);
    RunEnemyBehaviour(0, 0);
    EXPECT_EQ(k.y, 181);
}

TEST_F(BehaviourTest, KrakenLaunchesBulletClearOfItselfOnAGoodDraw) {
    // An odd draw lets the attack go ahead, and 5000 is well past the kraken's wait of 1000.
    FindSeed([] { return gameWorld.random.Next() % 2 == 1; });
    gameWorld.enemies[0].driftX = 77; // left by an earlier occupant
    Enemy& k = PlaceEnemy(3, Kraken, 400, 200);
    RunEnemyBehaviour(3, 5000);
    EXPECT_EQ(k.lastShotTime, 5000u);
    ASSERT_EQ(gameWorld.enemyActive[0], 1);
    const Enemy& b = gameWorld.enemies[0];
    EXPECT_EQ(b.kind, EnemyBullet);
    EXPECT_EQ(b.width, 64);
    EXPECT_EQ(b.height, 32);
    // The bullet is 64 wide and so ends at 399, 1 px short of the kraken; the 48 below centres its
    // 32 rows in the kraken's 128.
    EXPECT_EQ(b.x, 400 - 65);
    EXPECT_EQ(b.y, 200 + 48);
    EXPECT_EQ(b.driftX, 77) << "a launch writes only its own fields";
    // A projectile vanishes on touching another enemy, so a bullet launched in contact with its
    // own kraken would be lost at its first move.
    EXPECT_FALSE(BoxesTouch(EnemyBox(0), EnemyBox(3)));
    EXPECT_EQ(RecordedSounds(), (std::vector<SoundId>{EnemyShootSound}));
}

TEST_F(BehaviourTest, KrakenOnABadDrawOnlyRestartsItsWait) {
    const unsigned seed = FindSeed([] { return gameWorld.random.Next() % 2 == 0; });
    Enemy& k = PlaceEnemy(3, Kraken, 400, 200);
    RunEnemyBehaviour(3, 5000);
    EXPECT_EQ(k.lastShotTime, 5000u);
    EXPECT_EQ(gameWorld.enemyActive[0], 0);
    EXPECT_TRUE(RecordedSounds().empty());
    EXPECT_TRUE(NextDrawIsNumber(seed, 1)) << "exactly one draw";
}

TEST_F(BehaviourTest, CancerLaunchesBulletAboveItselfWithRandomDrift) {
    // Streams whose first draw lets the attack go ahead (odd); the second
    // gives the drift as draw % 3 + 1 and an odd third one turns it round.
    const struct {
        unsigned seed;
        int draws[3];
        // Seed 20 draws 26079 second, and 26079 % 3 + 1 is 1; the odd 18073 turns it into -1. Seed
        // 1 gives 18467 % 3 + 1 = 3, and the even 6334 leaves it positive.
        std::int32_t drift;
    } streams[] = {
        {1, {41, 18467, 6334}, 3},     {50, {201, 20851, 29710}, 2}, {10, {71, 16899, 3272}, 1},
        {20, {103, 26079, 18073}, -1}, {7, {61, 17422, 15215}, -2},  {4, {51, 17945, 27159}, -3},
    };
    for (const auto& stream : streams) {
        SCOPED_TRACE(stream.drift);
        ClearRecordedCalls();
        // Frees the slot filled by the row before; otherwise the bullet would go into slot 1.
        gameWorld.enemyActive[0] = 0;
        gameWorld.random.Seed(stream.seed);
        for (const int draw : stream.draws) {
            ASSERT_EQ(gameWorld.random.Next(), draw) << "the row's stream";
        }
        // The check above used up three draws, so the stream is wound back for the attack to see
        // the same ones.
        gameWorld.random.Seed(stream.seed);

        Enemy& c = PlaceEnemy(5, Cancer, 300, 0);
        RunEnemyBehaviour(5, 5000);
        EXPECT_EQ(c.lastShotTime, 5000u);
        ASSERT_EQ(gameWorld.enemyActive[0], 1);
        const Enemy& b = gameWorld.enemies[0];
        EXPECT_EQ(b.kind, CancerBullet);
        EXPECT_EQ(b.width, 32);
        EXPECT_EQ(b.height, 32);
        EXPECT_EQ(b.x, 300 + 48);
        EXPECT_EQ(b.y, 0 + 65);
        EXPECT_EQ(b.driftX, stream.drift);
        EXPECT_FALSE(BoxesTouch(EnemyBox(0), EnemyBox(5)));
        EXPECT_EQ(RecordedSounds(), (std::vector<SoundId>{EnemyShootSound}));
        EXPECT_TRUE(NextDrawIsNumber(stream.seed, 3));
    }
}

struct AttackerCase {
    const char* name;
    EnemyKind kind;
    // The attack is due only when more than this has passed since lastShotTime.
    std::uint32_t interval;
};

class AttackWaitTest : public BehaviourTest, public ::testing::WithParamInterface<AttackerCase> {};

// With every slot taken a due attack still draws and restarts the wait, but
// launches nothing and plays nothing.
TEST_P(AttackWaitTest, FullTableDrawsAndWaitsAgainWithoutLaunch) {
    const AttackerCase& c = GetParam();
    FillAllEnemySlots();
    Enemy& a = PlaceEnemy(7, c.kind, 300, 0);
    a.lastShotTime = 1000;
    const unsigned seed = FindSeed([] { return gameWorld.random.Next() % 2 == 1; });

    // For the kraken, 1000 + 1000 = 2000 is still too early and 2001 is due. The wait then counts
    // from 2001, so 3001 does nothing and 3002 restarts it.
    RunEnemyBehaviour(7, 1000 + c.interval);
    EXPECT_EQ(a.lastShotTime, 1000u) << "exactly the interval is not enough";
    EXPECT_TRUE(NextDrawIsNumber(seed, 0)) << "no draw before the attack is due";

    gameWorld.random.Seed(seed);
    const std::uint32_t due = 1000 + c.interval + 1;
    RunEnemyBehaviour(7, due);
    EXPECT_EQ(a.lastShotTime, due);
    EXPECT_TRUE(RecordedSounds().empty());
    EXPECT_TRUE(NextDrawIsNumber(seed, 1));

    gameWorld.random.Seed(seed);
    RunEnemyBehaviour(7, due + c.interval);
    EXPECT_EQ(a.lastShotTime, due);
    RunEnemyBehaviour(7, due + c.interval + 1);
    EXPECT_EQ(a.lastShotTime, due + c.interval + 1);
}

INSTANTIATE_TEST_SUITE_P(Attackers, AttackWaitTest,
                         ::testing::Values(AttackerCase{"Kraken", Kraken, 1000},
                                           AttackerCase{"Cancer", Cancer, 800}),
                         RowName());

TEST_F(BehaviourTest, JellyfishLegDownIsRandomAndNoLowerThanItsHeight) {
    struct Case {
        std::int32_t y;
        bool zeroDraw; // else the largest draw, 199
        std::int32_t target;
    };
    // The target is y - 100 - draw % 200, but at least 128: from 400 a draw of 0 gives 300, and
    // 199 gives 101, raised to 128. From 100 the leg down therefore leads up to 128.
    const Case cases[] = {{400, true, 300}, {400, false, 128}, {128, true, 128}, {100, true, 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        FindSeed([&c] { return gameWorld.random.Next() % 200 == (c.zeroDraw ? 0 : 199); });
        Enemy& j = PlaceEnemy(0, Jellyfish, 400, c.y);
        RunEnemyBehaviour(0, 0);
        EXPECT_EQ(j.y, c.y);
        EXPECT_EQ(j.targetY, c.target);
        EXPECT_EQ(j.isMoving, 1);
        EXPECT_EQ(j.nextLegUp, 1);
    }
}

TEST_F(BehaviourTest, JellyfishLegUpIsCappedBelowTopButHasNoFloor) {
    struct Case {
        std::int32_t y;
        int draw;
        std::int32_t target;
    };
    // The target is y + 100 - draw % 200, but at most 352: 340 + 100 = 440 becomes 352. A large
    // draw turns the leg up into a fall, as in 200 + 100 - 199 = 101, and 40 + 100 - 150 = -10 is
    // kept although it lies below the bottom.
    const Case cases[] = {{340, 0, 352}, {200, 0, 300}, {200, 199, 101}, {40, 150, -10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        FindSeed([&c] { return gameWorld.random.Next() % 200 == c.draw; });
        Enemy& j = PlaceEnemy(0, Jellyfish, 400, c.y);
        j.nextLegUp = 1;
        RunEnemyBehaviour(0, 0);
        EXPECT_EQ(j.y, c.y);
        EXPECT_EQ(j.targetY, c.target);
        EXPECT_EQ(j.nextLegUp, 0);
    }
}

TEST_F(BehaviourTest, JellyfishMovesFourTowardTargetWithoutOvershoot) {
    struct Case {
        std::int32_t y;
        std::int32_t target;
        std::int32_t after;
        std::uint8_t moving;
    };
    // With 4 px or less to go the leg ends on its target and clears isMoving, as from 100 to 102
    // or 104, while 100 to 110 gets only as far as 104. A leg with no way to go ends without
    // moving.
    const Case cases[] = {
        {100, 110, 104, 1}, {100, 102, 102, 0}, {100, 104, 104, 0},
        {300, 290, 296, 1}, {300, 298, 298, 0}, {128, 128, 128, 0},
    };
    const unsigned seed = FindSeed([] { return true; });
    for (const Case& c : cases) {
        // Joins both values, so the row from 100 to 110 shows as 100110 and rows with the same y
        // can be told apart.
        SCOPED_TRACE(c.y * 1000 + c.target);
        Enemy& j = PlaceEnemy(0, Jellyfish, 400, c.y);
        j.isMoving = 1;
        j.targetY = c.target;
        RunEnemyBehaviour(0, 0);
        EXPECT_EQ(j.y, c.after);
        EXPECT_EQ(j.isMoving, c.moving);
    }
    EXPECT_TRUE(NextDrawIsNumber(seed, 0)) << "moving legs draw nothing";
}

TEST_F(BehaviourTest, SeastarAndCancerHaveNoMotionOfTheirOwn) {
    Enemy& s = PlaceEnemy(0, Seastar, 400, 200);
    Enemy& c = PlaceEnemy(1, Cancer, 300, 0);
    // Keeps the cancer's attack from being due at 5000, leaving motion as the only thing to check.
    c.lastShotTime = 5000;
    RunEnemyBehaviour(0, 5000);
    RunEnemyBehaviour(1, 5000);
    EXPECT_EQ(s.x, 400);
    EXPECT_EQ(s.y, 200);
    EXPECT_EQ(c.x, 300);
    EXPECT_EQ(c.y, 0);
}

TEST_F(BehaviourTest, ProjectilesMoveByTheirOwnRule) {
    struct Case {
        EnemyKind kind;
        std::int32_t driftX;
        std::int32_t dx;
        std::int32_t dy;
    };
    // Over a whole step, the common 3 px drift included.
    const Case cases[] = {
        {EnemyBullet, 0, -8, 0},  {CancerBullet, -3, 0, 5},  {CancerBullet, 3, -6, 5},
        {CancerBullet, 1, -4, 5}, {CancerBullet, -1, -2, 5},
    };
    // A cancer's bullet has its driftX subtracted on top of the common 3: drift 3 gives -6 and
    // drift -3 cancels out to 0. An EnemyBullet adds 5 of its own, making 8, and keeps its height.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driftX);
        // Winds the step timer back, so that the step at 1000 is due again for each row.
        gameWorld.lastStepTime = 0;
        Enemy& p = PlaceEnemy(0, c.kind, 400, 300);
        p.driftX = c.driftX;
        StepWorld(1000);
        EXPECT_EQ(gameWorld.enemyActive[0], 1);
        EXPECT_EQ(p.x, 400 + c.dx);
        EXPECT_EQ(p.y, 300 + c.dy);
    }
}

class ProjectileTouchTest : public BehaviourTest,
                            public ::testing::WithParamInterface<EnemyKind> {};

TEST_P(ProjectileTouchTest, VanishesOnTouchingAnyOtherEnemyWhichStays) {
    for (const EnemyKind other : {Kraken, Seastar, Jellyfish, Cancer, EnemyBullet, CancerBullet}) {
        SCOPED_TRACE(other);
        PlaceEnemy(4, GetParam(), 400, 300);
        // Even the narrowest kind, 32 px wide, spans 380 to 412 here and so overlaps the
        // projectile.
        PlaceEnemy(9, other, 380, 300);
        RunEnemyBehaviour(4, 0);
        EXPECT_EQ(gameWorld.enemyActive[4], 0);
        EXPECT_EQ(gameWorld.enemyActive[9], 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Projectiles, ProjectileTouchTest,
                         ::testing::Values(EnemyBullet, CancerBullet),
                         [](const ::testing::TestParamInfo<EnemyKind>& row) {
                             return std::string(row.param == EnemyBullet ? "EnemyBullet"
                                                                         : "CancerBullet");
                         });

TEST_F(BehaviourTest, ProjectileIgnoresFreedSlotsAndItself) {
    Enemy& p = PlaceEnemy(4, EnemyBullet, 400, 300);
    PlaceEnemy(9, Seastar, 400 - 8 - 64, 300);
    gameWorld.enemyActive[9] = 0;
    RunEnemyBehaviour(4, 0);
    EXPECT_EQ(gameWorld.enemyActive[4], 1);
    // Only the projectile's own 5 px count here, as the common drift belongs to StepWorld.
    EXPECT_EQ(p.x, 395);
}

// Lower slots are tested where this step moved them, higher ones where they
// still stand.
TEST_F(BehaviourTest, ProjectileTestsOthersWhereTheyStandAtThatMoment) {
    for (const int seastarSlot : {0, 2}) {
        SCOPED_TRACE(seastarSlot);
        gameWorld.lastStepTime = 0;
        gameWorld.enemyActive[0] = gameWorld.enemyActive[2] = 0;
        PlaceEnemy(1, EnemyBullet, 300, 300); // ends the step at 292, right edge 356
        PlaceEnemy(seastarSlot, Seastar, 356 + 3, 300);
        StepWorld(1000);
        // The seastar in slot 0 has already drifted from 359 to 356 and meets the bullet's right
        // edge, and meeting edges count as a touch. In slot 2 it still stands at 359 when the
        // bullet is tested.
        EXPECT_EQ(gameWorld.enemyActive[1], seastarSlot == 0 ? 0 : 1);
    }
}

TEST_F(BehaviourTest, ProjectileLaunchedIntoHigherSlotIsSteppedAtOnce) {
    FindSeed([] { return gameWorld.random.Next() % 2 == 1; });
    PlaceEnemy(0, Kraken, 400, 200);
    StepWorld(5000);
    ASSERT_EQ(gameWorld.enemyActive[1], 1);
    // The kraken drifts from 400 to 397 before it launches at 397 - 65 = 332; the same step then
    // reaches slot 1 and moves the bullet 8 further, to 324.
    EXPECT_EQ(gameWorld.enemies[1].x, 397 - 65 - 8);
    EXPECT_EQ(gameWorld.enemies[1].y, 248);
}

TEST_F(BehaviourTest, ProjectileLaunchedIntoLowerSlotWaitsForNextStep) {
    FindSeed([] { return gameWorld.random.Next() % 2 == 1; });
    PlaceEnemy(5, Kraken, 400, 200);
    StepWorld(5000);
    ASSERT_EQ(gameWorld.enemyActive[0], 1);
    // Slot 0 was passed before the kraken in slot 5 launched, so the bullet still stands at 332.
    EXPECT_EQ(gameWorld.enemies[0].x, 397 - 65);
    EXPECT_EQ(gameWorld.enemies[0].y, 248);
}
} // namespace

namespace {
// The kraken takes its leg step first and attacks from where that left it.
TEST_F(BehaviourTest, KrakenAttacksAfterItsLegFromTheNewHeight) {
    FindSeed([] { return gameWorld.random.Next() % 2 == 1; });
    Enemy& k = PlaceEnemy(3, Kraken, 400, 200);
    k.isMoving = 1;
    k.targetY = 180;
    RunEnemyBehaviour(3, 5000);
    EXPECT_EQ(k.y, 199);
    ASSERT_EQ(gameWorld.enemyActive[0], 1);
    EXPECT_EQ(gameWorld.enemies[0].kind, EnemyBullet);
    EXPECT_EQ(gameWorld.enemies[0].y, 199 + 48);
}

// A cancer's bullet rises before it looks for a touch: here only the risen
// box reaches the seastar above it.
TEST_F(BehaviourTest, CancerBulletRisesBeforeItsTouchTest) {
    Enemy& bullet = PlaceEnemy(0, CancerBullet, 200, 100);
    bullet.driftX = 0;
    // The bullet is 32 high: its top is at 132 before the rise and at 137 after it, exactly the
    // seastar's bottom edge.
    PlaceEnemy(1, Seastar, 200, 100 + 32 + 5);
    RunEnemyBehaviour(0, 5000);
    EXPECT_EQ(bullet.y, 105);
    EXPECT_EQ(gameWorld.enemyActive[0], 0) << "vanished on the seastar";
    EXPECT_EQ(gameWorld.enemyActive[1], 1);
}
} // namespace
