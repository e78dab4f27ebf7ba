// The tick count every backend with a millisecond clock returns: the
// desktop's cadence, from the clock reading alone.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/ticks_cadence.h"
#include "tests/support/row_names.h"

namespace {

struct SecondCase {
    const char* name;
    std::uint64_t start; // a clock reading on a whole second
};

constexpr std::uint64_t kWrap = std::uint64_t{1} << 32;

const SecondCase kSeconds[] = {
    {"FirstSecondAfterBoot", 0},
    {"AfterADay", 86400000},
    {"AcrossTheFirstWrap", kWrap / 1000 * 1000},
    {"AcrossTheSecondWrap", 2 * kWrap / 1000 * 1000},
    {"AfterAYear", 365ull * 86400000},
};

class TickCadence : public testing::TestWithParam<SecondCase> {};

// Read every millisecond of the second, as a frame loop faster than the
// timer would: 64 changes, each of 15 or 16 ms, adding up to the second.
TEST_P(TickCadence, MovesSixtyFourTimesASecondInStepsOfFifteenOrSixteen) {
    const std::uint64_t start = GetParam().start;
    std::uint32_t last = DesktopTickCount(start);
    std::uint32_t sum = 0;
    int changes = 0;
    for (std::uint64_t ms = start + 1; ms <= start + 1000; ++ms) {
        const std::uint32_t tick = DesktopTickCount(ms);
        if (tick == last)
            continue;
        const std::uint32_t step = tick - last;
        EXPECT_TRUE(step == 15 || step == 16) << "step of " << step << " at " << ms;
        sum += step;
        ++changes;
        last = tick;
    }
    EXPECT_EQ(changes, 64);
    EXPECT_EQ(sum, 1000u);
    EXPECT_EQ(DesktopTickCount(start + 1000) - DesktopTickCount(start), 1000u);
}

// Never ahead of the clock, and behind it by less than a step.
TEST_P(TickCadence, TrailsTheClockByLessThanAStep) {
    const std::uint64_t start = GetParam().start;
    for (std::uint64_t ms = start; ms < start + 1000; ++ms) {
        const std::uint32_t behind = static_cast<std::uint32_t>(ms) - DesktopTickCount(ms);
        EXPECT_LE(behind, 15u) << "at " << ms;
    }
}

INSTANTIATE_TEST_SUITE_P(Seconds, TickCadence, testing::ValuesIn(kSeconds), RowName());

TEST(TickCadence, WrapsAtTwoToTheThirtyTwo) {
    // The last sixty-fourth before 2^32 ms begins at 4294967281.25 ms, the
    // next at 4294967296.875, which is 0 after the wrap: one step of 15; the
    // one after at 16.
    const struct {
        std::uint64_t ms;
        std::uint32_t tick;
    } cases[] = {{kWrap - 16, 4294967265u}, {kWrap - 15, 4294967281u},
                 {kWrap - 1, 4294967281u},  {kWrap, 0},
                 {kWrap + 15, 0},           {kWrap + 16, 16}};
    for (const auto& c : cases) {
        EXPECT_EQ(DesktopTickCount(c.ms), c.tick) << "at 2^32 + " << std::int64_t(c.ms - kWrap);
    }
}

TEST(TickCadence, FirstStepsAfterBoot) {
    const struct {
        std::uint64_t ms;
        std::uint32_t tick;
    } cases[] = {{0, 0},   {14, 0},    {15, 15},   {30, 15},   {31, 31},    {45, 31},
                 {46, 46}, {983, 968}, {984, 984}, {999, 984}, {1000, 1000}};
    for (const auto& c : cases) {
        EXPECT_EQ(DesktopTickCount(c.ms), c.tick) << "at " << c.ms;
    }
}

// Where the clock is the desktop's own count (Windows), it passes unchanged.
TEST(TickCadence, LeavesTheDesktopsOwnReadingsAsTheyAre) {
    for (std::uint64_t n = 0; n < 200000; ++n) {
        const std::uint64_t reading = n * 1000 / 64;
        ASSERT_EQ(DesktopTickCount(reading), static_cast<std::uint32_t>(reading)) << "step " << n;
    }
    const std::uint64_t afterAYear = 365ull * 86400000 * 64 / 1000;
    for (std::uint64_t n = afterAYear; n < afterAYear + 1000; ++n) {
        const std::uint64_t reading = n * 1000 / 64;
        ASSERT_EQ(DesktopTickCount(reading), static_cast<std::uint32_t>(reading)) << "step " << n;
    }
}

} // namespace
