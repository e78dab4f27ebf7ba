/*
 * Pins down the rules of one world step and of firing, mostly at the exact pixel or millisecond
 * where the outcome changes. StepWorld first moves the shots and frees those past the right edge,
 * then takes the enemies in slot order: contact with the player, then hits by shots, then drift
 * and action. StepEnemy does the enemy part for one slot, and UpdateFiring turns a held Space into
 * new shots. Tests place things one step short of where they should meet, 5 pixels for a shot, and
 * read the outcome from slots, lives and recorded call-outs.
 */
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "game/game_world.h"
#include "game/shots_and_step.h"
#include "tests/game/rules_fixture.h"

namespace {
struct TouchCase {
    const char* name;
    Box a;
    Box b;
    bool touch;
};

TEST(BoxesTouchTest, InclusiveAtBothEnds) {
    // Covers x 100 to 164 and y 100 to 132, both ends included. A box at x 36 and 64 wide ends at
    // 100 and touches; at x 35 it ends at 99 and does not.
    const Box b{100, 100, 64, 32};
    const TouchCase cases[] = {
        {"Overlapping", {120, 110, 64, 32}, b, true},
        {"Inside", {110, 105, 10, 10}, b, true},
        {"SharedLeftEdgeLine", {36, 100, 64, 32}, b, true},
        {"GapOfOneOnLeft", {35, 100, 64, 32}, b, false},
        {"SharedRightEdgeLine", {164, 100, 64, 32}, b, true},
        {"GapOfOneOnRight", {165, 100, 64, 32}, b, false},
        {"SharedTopEdgeLine", {100, 132, 64, 32}, b, true},
        {"GapOfOneAbove", {100, 133, 64, 32}, b, false},
        {"SharedBottomEdgeLine", {100, 68, 64, 32}, b, true},
        {"GapOfOneBelow", {100, 67, 64, 32}, b, false},
        {"SharedTopRightCorner", {164, 132, 10, 10}, b, true},
        {"SharedBottomLeftCorner", {90, 90, 10, 10}, b, true},
        {"CornerOffByOneInX", {165, 132, 10, 10}, b, false},
        {"CornerOffByOneInY", {164, 133, 10, 10}, b, false},
        {"NegativeCoordinates", {-70, -40, 64, 32}, {-6, -8, 10, 10}, true},
    };
    for (const TouchCase& c : cases) {
        EXPECT_EQ(BoxesTouch(c.a, c.b), c.touch) << c.name;
        // Touching must not depend on the order of the boxes, so a comparison that is wrong on one
        // side shows here.
        EXPECT_EQ(BoxesTouch(c.b, c.a), c.touch) << c.name << ", swapped";
    }
}

class StepTest : public RulesTest {
  protected:
    void SetUp() override {
        // The base must run first, because it zeroes the whole world and would wipe the values set
        // below.
        RulesTest::SetUp();
        gameWorld.state = Playing;
        gameWorld.lives = 5;
        // The player's box then spans x 319 to 383 and y 50 to 82; enemies meant to be left alone
        // are placed clear of it.
        gameWorld.playerX = 319;
        gameWorld.playerY = 50;
        gameWorld.lastStepTime = 1000;
    }
    // Six milliseconds after lastStepTime, the shortest wait that lets a step run.
    static constexpr std::uint32_t kStepDue = 1006;
};

TEST_F(StepTest, StepRunsOnlyWhenMoreThanFiveMillisecondsPassed) {
    struct Case {
        std::uint32_t last;
        std::uint32_t now;
        bool steps;
    };
    // The elapsed time is an unsigned difference, which survives the clock's wrap: 4 - 0xFFFFFFFE
    // is 6. Testing last + 5 < now instead would refuse 0xFFFFFFFA -> 0, because 0xFFFFFFFF is not
    // below 0.
    const Case cases[] = {
        {1000, 1005, false},
        {1000, 1006, true},
        {0xFFFFFFFEu, 3, false},
        {0xFFFFFFFEu, 4, true},
        {0xFFFFFFFAu, 0xFFFFFFFFu, false},
        // Taken just before the wrap, looked at just after it: 266 and 6 ms.
        {0xFFFFFF00u, 10, true},
        {0xFFFFFFFAu, 0, true},
    };
    for (const Case& c : cases) {
        gameWorld.lastStepTime = c.last;
        // Puts the shot back at 100 for each row, so 105 means that exactly one step ran.
        PlaceShot(0, 100, 300);
        StepWorld(c.now);
        EXPECT_EQ(gameWorld.shots[0].x, c.steps ? 105 : 100) << c.last << " -> " << c.now;
        // A refused step must leave the time alone; otherwise frequent short frames would keep
        // putting the step off.
        EXPECT_EQ(gameWorld.lastStepTime, c.steps ? c.now : c.last);
    }
}

TEST_F(StepTest, ShotReachingSixFortyIsFreed) {
    PlaceShot(0, 634, 300);
    // One step takes 634 to 639, still in play, and 635 to 640, which is already out.
    PlaceShot(1, 635, 300);
    StepWorld(kStepDue);
    EXPECT_EQ(gameWorld.shotActive[0], 1);
    EXPECT_EQ(gameWorld.shots[0].x, 639);
    EXPECT_EQ(gameWorld.shotActive[1], 0);
}

TEST_F(StepTest, EnemyLeavesOnlyPastItsWidthBeyondLeftEdge) {
    // Krakens, so that staying in play shows as the start of a leg.
    Enemy& edge = PlaceEnemy(0, Kraken, -128 + 3, 300);
    Enemy& past = PlaceEnemy(1, Kraken, -129 + 3, 300);
    StepWorld(kStepDue);
    EXPECT_EQ(gameWorld.enemyActive[0], 1);
    EXPECT_EQ(edge.x, -128);
    EXPECT_EQ(edge.isMoving, 1);
    EXPECT_EQ(gameWorld.enemyActive[1], 0);
    EXPECT_EQ(past.isMoving, 0) << "a freed enemy does not act";
}

TEST_F(StepTest, PlayerContactComesBeforeShots) {
    Enemy& e = PlaceEnemy(0, Kraken, 319 + 64, 50); // shares the player's right edge
    PlaceShot(0, e.x - 64 - 5, 50);                 // will share its left edge too
    StepWorld(kStepDue);
    EXPECT_EQ(gameWorld.lives, 4);
    EXPECT_EQ(gameWorld.enemyActive[0], 0);
    EXPECT_EQ(gameWorld.shotActive[0], 1) << "a shot is not spent on an enemy already gone";
    EXPECT_EQ(e.x, 319 + 64) << "no drift after contact";
    // The label is drawn before the sound, and both already see the lowered count of 4.
    EXPECT_EQ(RecordedCalls(),
              (std::vector<Outcall>{LabelCall(false, 4), SoundCall(LoseLifeSound, 4)}));
}

// Shots test the enemy where it stood before its drift: here only the
// undrifted box touches the moved shot.
TEST_F(StepTest, ShotsTestBeforeDriftAndAHitEnemyNeitherDriftsNorActs) {
    PlaceShot(0, 300, 300); // at 305 after the step's move
    // Its right edge is at 305, just on the shot's left edge. After a drift of 3 it would be at
    // 302 and the shot would miss.
    Enemy& e = PlaceEnemy(0, Kraken, 305 - 128, 250);
    StepWorld(kStepDue);
    EXPECT_EQ(gameWorld.enemyActive[0], 0);
    EXPECT_EQ(gameWorld.shotActive[0], 0);
    EXPECT_EQ(e.x, 305 - 128);
    EXPECT_EQ(e.isMoving, 0);
    EXPECT_EQ(RecordedSounds(), (std::vector<SoundId>{HitSound}));
}

struct HitCase {
    const char* name;
    EnemyKind kind;
    bool destroyed;
};

class ShotHitTest : public StepTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(ShotHitTest, ShotIsSpentAndKindDecidesTheEnemysFate) {
    const HitCase& c = GetParam();
    Enemy& e = PlaceEnemy(0, c.kind, 400, 300);
    e.lastShotTime = kStepDue; // keeps attackers from attacking
    // A leg already under way towards a far target keeps movers from starting a new one during
    // this step.
    e.isMoving = 1;
    e.targetY = 300 + 1000;
    // After its move the shot stands at 336 and its right edge at 400, exactly on the enemy's left
    // edge.
    PlaceShot(0, 400 - 64 - 5, 300);
    StepWorld(kStepDue);
    EXPECT_EQ(gameWorld.shotActive[0], 0);
    EXPECT_EQ(gameWorld.enemyActive[0], c.destroyed ? 0 : 1);
    // The hit sound belongs to the destruction, so a shot absorbed by a survivor is silent.
    EXPECT_EQ(RecordedSounds(),
              c.destroyed ? std::vector<SoundId>{HitSound} : std::vector<SoundId>{});
    if (!c.destroyed) {
        EXPECT_EQ(e.x, 397) << "a survivor drifts on";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShotHitTest,
                         ::testing::Values(HitCase{"Kraken", Kraken, true},
                                           HitCase{"Seastar", Seastar, false},
                                           HitCase{"Jellyfish", Jellyfish, true},
                                           HitCase{"Cancer", Cancer, false},
                                           HitCase{"EnemyBullet", EnemyBullet, true},
                                           HitCase{"CancerBullet", CancerBullet, true}),
                         RowName());

TEST_F(StepTest, EveryShotSlotCanHit) {
    for (int j = 0; j < kShotSlots; ++j) {
        SCOPED_TRACE(j);
        // The step in the previous round set this to 1006; without the reset no time would have
        // passed and the step would not run.
        gameWorld.lastStepTime = 1000;
        PlaceEnemy(0, Jellyfish, 400, 300);
        // Meets the enemy in a single corner point, (400, 428), after the move. The shot and the
        // enemy of the last round are both gone, so this slot alone can make the hit.
        PlaceShot(j, 400 - 64 - 5, 300 + 128);
        StepWorld(kStepDue);
        EXPECT_EQ(gameWorld.shotActive[j], 0);
        EXPECT_EQ(gameWorld.enemyActive[0], 0);
    }
}

TEST_F(StepTest, StepEnemyOnItsOwnSeesTheShotsAsTheyStand) {
    // This leaves behind whatever a step may remember about shots; the direct call below must
    // still find the shot placed after it.
    StepWorld(kStepDue); // a step with no shot in flight
    PlaceEnemy(0, Kraken, 400, 300).lastShotTime = kStepDue;
    // Already at the touching position, since StepEnemy does not move shots.
    PlaceShot(3, 400 - 64, 300);
    StepEnemy(0, kStepDue);
    EXPECT_EQ(gameWorld.enemyActive[0], 0);
    EXPECT_EQ(gameWorld.shotActive[3], 0);
}

TEST_F(StepTest, OneShotDestroysKrakenAndOthersFlyOn) {
    PlaceEnemy(0, Kraken, 400, 300).lastShotTime = kStepDue;
    PlaceShot(2, 400 - 64 - 5, 300);
    // This shot touches the Kraken too, but slot 2 is tested first and the enemy is gone by then.
    PlaceShot(5, 400 - 64 - 5, 320);
    StepWorld(kStepDue);
    EXPECT_EQ(gameWorld.enemyActive[0], 0);
    EXPECT_EQ(gameWorld.shotActive[2], 0);
    EXPECT_EQ(gameWorld.shotActive[5], 1);
}

TEST_F(StepTest, SeastarAbsorbsEveryShotTouchingIt) {
    PlaceEnemy(0, Seastar, 400, 300);
    PlaceShot(2, 400 - 64 - 5, 300);
    PlaceShot(5, 400 - 64 - 5, 330);
    StepWorld(kStepDue);
    EXPECT_EQ(gameWorld.enemyActive[0], 1);
    // A surviving enemy goes on testing the remaining shots, so both are spent in the same step.
    EXPECT_EQ(gameWorld.shotActive[2], 0);
    EXPECT_EQ(gameWorld.shotActive[5], 0);
    EXPECT_TRUE(RecordedSounds().empty());
}

TEST_F(StepTest, ShotTouchingTwoEnemiesIsSpentOnLowerSlot) {
    PlaceEnemy(3, Seastar, 400, 300);
    PlaceEnemy(4, Kraken, 400, 300).lastShotTime = kStepDue;
    PlaceShot(0, 400 - 64 - 5, 300);
    StepWorld(kStepDue);
    EXPECT_EQ(gameWorld.shotActive[0], 0);
    EXPECT_EQ(gameWorld.enemyActive[3], 1);
    EXPECT_EQ(gameWorld.enemyActive[4], 1) << "the spent shot cannot hit a second enemy";
}

TEST_F(StepTest, TwoContactsWithOneLifeLeftEndAtMinusOne) {
    // The first contact takes the lives to 0 and ends the game, yet the second still counts and
    // takes them to -1. Code that reads lives must therefore expect values below zero.
    gameWorld.lives = 1;
    PlaceEnemy(0, Seastar, 319, 50);
    PlaceEnemy(1, Seastar, 330, 60);
    PlaceEnemy(2, Seastar, 500, 300);
    StepWorld(kStepDue);
    EXPECT_EQ(gameWorld.lives, -1);
    EXPECT_EQ(gameWorld.state, GameOver);
    EXPECT_EQ(gameWorld.enemies[2].x, 497) << "the rest of the step still runs";
    // Each contact that leaves no life sets the clear colour and restarts
    // the game-over sound before its own lose-life sound.
    EXPECT_EQ(RecordedCalls(),
              (std::vector<Outcall>{ScreenCall(GameOver, 0), SoundCall(GameOverSound, 0),
                                    SoundCall(LoseLifeSound, 0), ScreenCall(GameOver, -1),
                                    SoundCall(GameOverSound, -1), SoundCall(LoseLifeSound, -1)}));
}

TEST_F(StepTest, FiringPlacesShotAtPlayersRightEdgeInLowestFreeSlot) {
    PlaceShot(0, 10, 10);
    Hold(kKeySpace);
    // lastFireTime is still 0 from the fixture, so the fire wait is long over.
    UpdateFiring(5000);
    ASSERT_EQ(gameWorld.shotActive[1], 1);
    EXPECT_EQ(gameWorld.shots[1].x, 319 + 64);
    EXPECT_EQ(gameWorld.shots[1].y, 50);
    EXPECT_EQ(gameWorld.spaceLatch, 1);
    EXPECT_EQ(gameWorld.lastFireTime, 5000u);
    EXPECT_EQ(RecordedSounds(), (std::vector<SoundId>{ShootSound}));
}

TEST_F(StepTest, HeldSpaceFiresAgainOnlyAfterMoreThanEightHundredMs) {
    Hold(kKeySpace);
    UpdateFiring(5000);
    UpdateFiring(5800);
    EXPECT_EQ(gameWorld.shotActive[1], 0);
    UpdateFiring(5801);
    EXPECT_EQ(gameWorld.shotActive[1], 1);
    EXPECT_EQ(gameWorld.lastFireTime, 5801u);
}

TEST_F(StepTest, AllShotsInFlightRestartsWaitWithoutShotOrSound) {
    for (int j = 0; j < kShotSlots; ++j) {
        PlaceShot(j, 100, 10 * j);
    }
    Hold(kKeySpace);
    UpdateFiring(5000);
    EXPECT_TRUE(RecordedSounds().empty());
    // A refused shot still costs the full wait: slot 4, freed right afterwards, stays empty at
    // 5800 and is filled at 5801.
    EXPECT_EQ(gameWorld.lastFireTime, 5000u);
    EXPECT_EQ(gameWorld.spaceLatch, 1);
    gameWorld.shotActive[4] = 0;
    UpdateFiring(5800);
    EXPECT_EQ(gameWorld.shotActive[4], 0);
    UpdateFiring(5801);
    EXPECT_EQ(gameWorld.shotActive[4], 1);
}

TEST_F(StepTest, SpaceUpClearsLatchAndFiresNothing) {
    // No key is held here, so the update sees Space up with the latch still set from before.
    gameWorld.spaceLatch = 1;
    UpdateFiring(5000);
    EXPECT_EQ(gameWorld.spaceLatch, 0);
    EXPECT_EQ(gameWorld.shotActive[0], 0);
}
} // namespace

namespace {
// The player's box is 64 x 32 both ways: an enemy whose edge lies on the
// player's top or right edge line touches; one a pixel further does not.
TEST_F(StepTest, PlayerBoxIsSixtyFourByThirtyTwo) {
    struct Case {
        const char* name;
        std::int32_t x;
        std::int32_t y;
        bool touches;
    };
    const Case cases[] = {
        {"OnTheTopEdge", 319, 50 + 32, true},
        {"OnePixelAbove", 319, 50 + 33, false},
        {"OnTheRightEdge", 319 + 64, 50, true},
        {"OnePixelRight", 319 + 65, 50, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gameWorld.lives = 5;
        PlaceEnemy(0, Seastar, c.x, c.y);
        // Called directly, so the enemy is tested exactly where it was placed. An enemy that
        // misses is simply replaced in the next round.
        StepEnemy(0, kStepDue);
        EXPECT_EQ(gameWorld.lives, c.touches ? 4 : 5);
    }
}

// A shot's box is 32 high: a shot whose top edge line is the enemy's bottom
// edge line hits it.
TEST_F(StepTest, ShotBoxIsThirtyTwoHigh) {
    struct Case {
        const char* name;
        std::int32_t shotY;
        bool hits;
    };
    const Case cases[] = {
        {"TopOnTheEnemysBottom", 300 - 32, true},
        {"OnePixelLower", 300 - 33, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceEnemy(0, Jellyfish, 400, 300);
        PlaceShot(0, 400, c.shotY);
        StepEnemy(0, kStepDue);
        EXPECT_EQ(gameWorld.enemyActive[0], c.hits ? 0 : 1);
        EXPECT_EQ(gameWorld.shotActive[0], c.hits ? 0 : 1);
    }
}

// Shots past the right edge go before the enemies move, so a creature that
// has just come in at x = 640 cannot be hit by one.
TEST_F(StepTest, ShotsLeavingOnTheRightAreGoneBeforeEnemiesStep) {
    PlaceShot(0, 636, 300); // at 641 after this step's move
    // The shot at 641 would lie inside this box, so the enemy survives only because the shot is
    // freed first.
    PlaceEnemy(0, Jellyfish, 640, 300);
    StepWorld(kStepDue);
    EXPECT_EQ(gameWorld.shotActive[0], 0);
    EXPECT_EQ(gameWorld.enemyActive[0], 1);
    EXPECT_TRUE(RecordedSounds().empty());
}

// The latch that Space on the game-over screen waits for is set only by a
// shot that is allowed; a Space held through the fire wait leaves it clear.
TEST_F(StepTest, SpaceLatchIsSetOnlyWhenAShotIsAllowed) {
    Hold(kKeySpace);
    gameWorld.lastFireTime = 4500;
    UpdateFiring(5000); // 500 ms since the last shot: not yet
    EXPECT_EQ(gameWorld.spaceLatch, 0);
    EXPECT_EQ(gameWorld.shotActive[0], 0);
    // 801 ms after 4500. Had the refused try at 5000 restarted the wait, only 301 ms would have
    // passed and nothing would fire.
    UpdateFiring(5301);
    EXPECT_EQ(gameWorld.spaceLatch, 1);
    EXPECT_EQ(gameWorld.shotActive[0], 1);
}
} // namespace
