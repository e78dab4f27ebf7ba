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

// Never ahead of the clock, and never behind it by more than a step.
TEST_P(TickCadence, TrailsTheClockByOneStepAtMost) {
    const std::uint64_t start = GetParam().start;
    for (std::uint64_t ms = start; ms < start + 1000; ++ms) {
        const std::uint32_t behind = static_cast<std::uint32_t>(ms) - DesktopTickCount(ms);
        EXPECT_LE(behind, 16u) << "at " << ms;
    }
}

INSTANTIATE_TEST_SUITE_P(Seconds, TickCadence, testing::ValuesIn(kSeconds), RowName());

TEST(TickCadence, WrapsAtTwoToTheThirtyTwo) {
    // The last sixty-fourth before 2^32 ms starts at 4294967281.25 ms; the
    // next one at 4294967296.875, one step later and 0 after the wrap.
    EXPECT_EQ(DesktopTickCount(kWrap - 1), 4294967281u);
    EXPECT_EQ(DesktopTickCount(kWrap), 4294967281u);
    EXPECT_EQ(DesktopTickCount(kWrap + 1), 0u);
    EXPECT_EQ(DesktopTickCount(kWrap + 1) - DesktopTickCount(kWrap - 1), 15u);
}

TEST(TickCadence, FirstStepsAfterBoot) {
    const struct {
        std::uint64_t ms;
        std::uint32_t tick;
    } cases[] = {{0, 0},   {15, 0},  {16, 15},   {31, 15},    {32, 31},
                 {46, 31}, {47, 46}, {999, 984}, {1000, 1000}};
    for (const auto& c : cases) {
        EXPECT_EQ(DesktopTickCount(c.ms), c.tick) << "at " << c.ms;
    }
}

} // namespace
