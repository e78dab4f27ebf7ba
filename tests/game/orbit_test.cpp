/*
 * Checks the table of orbit points and the two updates that walk the player over it with the arrow
 * keys. UpdateRing moves between rings and UpdateAngle turns along one; both take the frame's
 * time, change orbitPosition and copy the matching table point to playerX and playerY. The fixture
 * builds the table and zeroes latches and times before a test starts. The tests then hold keys and
 * pass made-up times, so repeat intervals are exact to the millisecond.
 */
#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "game/game_world.h"
#include "game/orbit.h"
#include "tests/game/rules_fixture.h"
#include "tests/support/alloc_counter.h"

namespace {
using OrbitTest = RulesTest;

// The table is flat, 360 points to a ring: ring 3 at 350 degrees is index 1430. The degree must be
// 0 to 359, or the index lands in another ring.
const OrbitPoint& At(int ring, int degree) {
    return gameWorld.orbitTable.points[ring * 360 + degree];
}

TEST_F(OrbitTest, RingRadiiComeFromSinglePrecision) {
    // These values fit steps of 3.8 cut to whole pixels, except that rings 30 and 40 hold 75 and
    // 37 where exact arithmetic gives 76 and 38. A change of float type or of the order of
    // operations would show there first.
    const int radii[kRingCount] = {190, 186, 182, 178, 174, 171, 167, 163, 159, 155, 152, 148, 144,
                                   140, 136, 133, 129, 125, 121, 117, 114, 110, 106, 102, 98,  95,
                                   91,  87,  83,  79,  75,  72,  68,  64,  60,  57,  53,  49,  45,
                                   41,  37,  34,  30,  26,  22,  19,  15,  11,  7,   3};
    // At degree 0 the cosine is exactly 1, so x - 320 is the ring's radius.
    for (int r = 0; r < kRingCount; ++r) {
        EXPECT_EQ(At(r, 0).x - 320, radii[r]) << "ring " << r;
        EXPECT_EQ(At(r, 0).y, 240) << "ring " << r;
    }
}

struct PointCase {
    int ring;
    int degree;
    std::int32_t x;
    std::int32_t y;
};

TEST_F(OrbitTest, KnownPointsWithPiAsThreePointOneFour) {
    // With 3.14 the sine at 90 degrees stays just below 1, so 240 + 190 * sine is just below 430
    // and is cut to 429. At 270 degrees the cosine is slightly negative, which puts x at 319 and
    // not 320.
    const PointCase points[] = {
        {0, 0, 510, 240},   {0, 90, 320, 429},   {0, 180, 130, 240},
        {0, 270, 319, 50},  {30, 0, 395, 240},   {49, 0, 323, 240},
        {49, 90, 320, 242}, {49, 180, 317, 240}, {49, 270, 319, 237},
    };
    for (const PointCase& p : points) {
        EXPECT_EQ(At(p.ring, p.degree).x, p.x) << "ring " << p.ring << " degree " << p.degree;
        EXPECT_EQ(At(p.ring, p.degree).y, p.y) << "ring " << p.ring << " degree " << p.degree;
    }
}

TEST_F(OrbitTest, RebuildWritesSameValuesWithoutAllocating) {
    // Static because the table is large for a stack frame. SetUp has already built the table, so
    // this copy holds a finished build to compare with.
    static OrbitTable first;
    first = gameWorld.orbitTable;
    StartCountingAllocations();
    BuildOrbitTable();
    EXPECT_EQ(StopCountingAllocations(), 0u);
    EXPECT_EQ(std::memcmp(&first, &gameWorld.orbitTable, sizeof first), 0);
}

struct MoveCase {
    const char* name;
    int keyA;
    int keyB; // 0: only keyA held
    OrbitPosition from;
    OrbitPosition to;
};

const MoveCase kMoves[] = {
    {"DownMovesInward", kKeyDown, 0, {0, 270}, {1, 270}},
    {"UpMovesOutward", kKeyUp, 0, {5, 270}, {4, 270}},
    {"DownAtInnermostStays", kKeyDown, 0, {49, 90}, {49, 90}},
    {"UpAtOutermostStays", kKeyUp, 0, {0, 90}, {0, 90}},
    {"DownWinsOverUp", kKeyDown, kKeyUp, {10, 0}, {11, 0}},
    {"LeftTurnsBack", kKeyLeft, 0, {0, 270}, {0, 260}},
    {"RightTurnsForward", kKeyRight, 0, {0, 270}, {0, 280}},
    {"LeftAtZeroWraps", kKeyLeft, 0, {3, 0}, {3, 350}},
    {"LeftAtTenGivesZero", kKeyLeft, 0, {3, 10}, {3, 0}},
    {"RightAtThreeFiftyWraps", kKeyRight, 0, {3, 350}, {3, 0}},
    {"LeftWinsOverRight", kKeyLeft, kKeyRight, {3, 100}, {3, 90}},
};

class PlayerMoveTest : public RulesTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(PlayerMoveTest, FirstFrameMovesAndPlacesPlayer) {
    const MoveCase& c = GetParam();
    gameWorld.orbitPosition = c.from;
    // No table point is at -1, so a player left unplaced fails the checks below.
    gameWorld.playerX = gameWorld.playerY = -1;
    Hold(c.keyA);
    if (c.keyB != 0) {
        Hold(c.keyB);
    }
    UpdateRing(1000);
    UpdateAngle(1000);
    EXPECT_EQ(gameWorld.orbitPosition.ring, c.to.ring);
    EXPECT_EQ(gameWorld.orbitPosition.angle, c.to.angle);
    // Even a move at the edge places the player and takes the time.
    EXPECT_EQ(gameWorld.playerX, At(c.to.ring, c.to.angle).x);
    EXPECT_EQ(gameWorld.playerY, At(c.to.ring, c.to.angle).y);
    const bool ringKey = c.keyA == kKeyDown || c.keyA == kKeyUp;
    EXPECT_EQ(ringKey ? gameWorld.lastRingMoveTime : gameWorld.lastAngleMoveTime, 1000u);
}

INSTANTIATE_TEST_SUITE_P(Orbit, PlayerMoveTest, ::testing::ValuesIn(kMoves), RowName());

struct RepeatCase {
    const char* name;
    int key;
    std::uint32_t interval;
};

class RepeatTest : public RulesTest, public ::testing::WithParamInterface<RepeatCase> {
  protected:
    // Lets one test body serve both pairs of keys: the ring for Down, the angle for Left.
    int Position() const {
        return GetParam().key == kKeyDown ? gameWorld.orbitPosition.ring
                                          : gameWorld.orbitPosition.angle;
    }
    void Frame(std::uint32_t now) {
        UpdateRing(now);
        UpdateAngle(now);
    }
};

TEST_P(RepeatTest, HeldKeyRepeatsOnlyAfterMoreThanInterval) {
    const RepeatCase& c = GetParam();
    // From here Down has rings left to move to and Left can turn without wrapping, so a missing
    // move means the wait and not an edge.
    gameWorld.orbitPosition = {0, 180};
    Hold(c.key);
    Frame(5000);
    const int afterFirst = Position();
    Frame(5000 + c.interval);
    EXPECT_EQ(Position(), afterFirst) << "exactly the interval is not enough";
    Frame(5000 + c.interval + 1);
    EXPECT_NE(Position(), afterFirst);
}

TEST_P(RepeatTest, ReleaseClearsLatchSoNextPressMovesAtOnce) {
    const RepeatCase& c = GetParam();
    gameWorld.orbitPosition = {0, 180};
    Hold(c.key);
    Frame(5000);
    Hold(c.key, false);
    Frame(5001);
    const int afterRelease = Position();
    Hold(c.key);
    // Two milliseconds after the first move is less than either interval, so this move can come
    // only from the cleared latch.
    Frame(5002);
    EXPECT_NE(Position(), afterRelease);
}

INSTANTIATE_TEST_SUITE_P(Orbit, RepeatTest,
                         ::testing::Values(RepeatCase{"Ring", kKeyDown, 10},
                                           RepeatCase{"Angle", kKeyLeft, 20}),
                         RowName());

TEST_F(OrbitTest, SwitchingKeysOfAPairWithoutGapWaitsForInterval) {
    gameWorld.orbitPosition = {10, 180};
    Hold(kKeyDown);
    UpdateRing(5000);
    ASSERT_EQ(gameWorld.orbitPosition.ring, 11);
    // No update sees both keys up, so the wait from the move at 5000 still holds for Up: 10 ms is
    // too short, 11 ms moves.
    Hold(kKeyDown, false);
    Hold(kKeyUp);
    UpdateRing(5010);
    EXPECT_EQ(gameWorld.orbitPosition.ring, 11);
    UpdateRing(5011);
    EXPECT_EQ(gameWorld.orbitPosition.ring, 10);
}

TEST_F(OrbitTest, HoldingDownFromOuterRingStopsAtInnermost) {
    gameWorld.orbitPosition = {0, 270};
    Hold(kKeyDown);
    std::uint32_t now = 1000;
    // Moves 11 ms apart each clear the 10 ms interval, so 49 updates lead from ring 0 to ring 49.
    for (int move = 0; move < 49; ++move, now += 11) {
        UpdateRing(now);
    }
    EXPECT_EQ(gameWorld.orbitPosition.ring, 49);
    UpdateRing(now + 100);
    EXPECT_EQ(gameWorld.orbitPosition.ring, 49);
    EXPECT_EQ(gameWorld.playerX, 319);
    EXPECT_EQ(gameWorld.playerY, 237);
}
} // namespace
