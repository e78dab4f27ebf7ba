// The tick count a painting window hands the game: every sixty-fourth of a
// second is stepped once, however the frames come, up to the catch-up's
// bound.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/tick_catch_up.h"
#include "platform/ticks_cadence.h"
#include "tests/support/row_names.h"

namespace {

// The sixty-fourth of a second in which the tick count wraps at 2^32.
constexpr std::uint64_t kWrapIndex = DesktopTickIndex(std::uint64_t{1} << 32);

struct LateCase {
    const char* name;
    std::uint64_t at; // the clock at the last drawn paint, in sixty-fourths
    int late;         // sixty-fourths the clock has moved since
    int unseen;       // paints that step without drawing before the drawn one
    bool jumps;       // the count goes straight to the clock
};

const LateCase kLate[] = {
    {"OnTime", 320000, 0, 0, false},
    {"OneOn", 320000, 1, 0, false},
    {"TwoOn", 320000, 2, 1, false},
    {"ThreeOn", 320000, 3, 2, false},
    {"FiveOnIsTheMostCaughtUp", 320000, 5, 4, false},
    {"SixOnJumps", 320000, 6, 0, true},
    {"ASecondOnJumps", 320000, 64, 0, true},
    {"TwoOnAcrossTheWrap", kWrapIndex - 1, 2, 1, false},
    {"FiveOnAcrossTheWrap", kWrapIndex - 3, 5, 4, false},
};

class TickCatchUpLate : public testing::TestWithParam<LateCase> {};

// A frame that comes late: the paints that follow at once step every
// sixty-fourth in between, in order, and the one drawn is at the clock.
TEST_P(TickCatchUpLate, StepsEachMissedSixtyFourthUnseenThenDrawsAtTheClock) {
    const LateCase& row = GetParam();
    TickCatchUp catchUp{};
    ASSERT_TRUE(catchUp.StartPaint(row.at)); // the first paint holds the count
    ASSERT_EQ(catchUp.Seen(row.at + 64), DesktopTickOfIndex(row.at));

    const std::uint64_t clock = row.at + static_cast<std::uint64_t>(row.late);
    std::vector<std::uint32_t> seen;
    bool drawn = false;
    for (int paint = 0; paint < 10 && !drawn; ++paint) {
        drawn = catchUp.StartPaint(clock);
        seen.push_back(catchUp.Seen(clock));
    }
    ASSERT_TRUE(drawn) << "no paint was drawn";
    EXPECT_EQ(static_cast<int>(seen.size()) - 1, row.unseen);
    EXPECT_EQ(seen.back(), DesktopTickOfIndex(clock));
    if (!row.jumps && row.late > 0) {
        for (std::size_t n = 0; n < seen.size(); ++n) {
            EXPECT_EQ(seen[n], DesktopTickOfIndex(row.at + 1 + n)) << "paint " << n;
        }
    }
    // Caught up: the next paint at the same clock is drawn and moves nothing.
    EXPECT_TRUE(catchUp.StartPaint(clock));
    EXPECT_EQ(catchUp.Seen(clock), DesktopTickOfIndex(clock));
}

INSTANTIATE_TEST_SUITE_P(Rows, TickCatchUpLate, testing::ValuesIn(kLate), RowName());

TEST(TickCatchUp, FollowsTheClockUntilAWindowPaintsAndAfterItIsReleased) {
    TickCatchUp catchUp{};
    EXPECT_EQ(catchUp.Seen(64), 1000u);
    EXPECT_EQ(catchUp.Seen(65), 1015u);
    EXPECT_TRUE(catchUp.StartPaint(65));
    EXPECT_EQ(catchUp.Seen(96), 1015u);
    catchUp.Release();
    EXPECT_EQ(catchUp.Seen(96), 1500u);
    // A window made again starts from the clock, whatever time passed.
    EXPECT_TRUE(catchUp.StartPaint(5760));
    EXPECT_EQ(catchUp.Seen(5760), 90000u);
}

TEST(TickCatchUp, AClockBehindTheCountIsTakenAsItIs) {
    TickCatchUp catchUp{};
    ASSERT_TRUE(catchUp.StartPaint(3200));
    EXPECT_TRUE(catchUp.StartPaint(3136));
    EXPECT_EQ(catchUp.Seen(3136), 49000u);
}

struct DisplayCase {
    const char* name;
    double hertz;   // frames a second the swap lets through
    int stepsIn10s; // steps of the rules in ten seconds
};

// 60 and 30 Hz are the synced displays, 15 Hz the slowest the catch-up keeps
// whole, 10 Hz one it gives up on (a frame every 6.4 sixty-fourths).
const DisplayCase kDisplays[] = {
    {"Unpaced", 1000.0, 640}, {"At144Hz", 144.0, 640}, {"At60Hz", 60.0, 640},
    {"At30Hz", 30.0, 640},    {"At15Hz", 15.0, 640},   {"At10HzJumps", 10.0, 100},
};

class TickCatchUpDisplay : public testing::TestWithParam<DisplayCase> {};

// The rules step when more than 5 ms have passed since their last step, at
// most once a frame: every paint, drawn or not, is a frame to them.
TEST_P(TickCatchUpDisplay, StepsTheRulesSixtyFourTimesASecond) {
    const DisplayCase& row = GetParam();
    TickCatchUp catchUp{};
    const std::uint64_t start = 123456;
    std::uint32_t lastStep = 0;
    int steps = -1; // the first paint's step only starts the count
    const int frames = static_cast<int>(row.hertz * 10.0);
    for (int frame = 0; frame <= frames; ++frame) {
        const auto ms = start + static_cast<std::uint64_t>(frame * 1000.0 / row.hertz);
        const std::uint64_t clock = DesktopTickIndex(ms);
        bool drawn = false;
        for (int paint = 0; paint < 10 && !drawn; ++paint) {
            drawn = catchUp.StartPaint(clock);
            const std::uint32_t now = catchUp.Seen(clock);
            if (steps < 0 || lastStep + 5 < now) {
                lastStep = now;
                ++steps;
            }
        }
        ASSERT_TRUE(drawn) << "frame " << frame;
    }
    EXPECT_NEAR(steps, row.stepsIn10s, 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, TickCatchUpDisplay, testing::ValuesIn(kDisplays), RowName());

} // namespace
