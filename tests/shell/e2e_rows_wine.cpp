// The rows the Wine tests run: the Windows program under Wine. Not native
// here: its signals, memory and leak checker are Wine's.
#include "tests/shell/e2e_launchers.h"
#include "tests/support/row_names.h"

INSTANTIATE_TEST_SUITE_P(Launchers, PadEndToEnd, ::testing::Values(kWineLauncher), RowName());
INSTANTIATE_TEST_SUITE_P(Launchers, EndToEnd, ::testing::Values(kWineLauncher), RowName());
INSTANTIATE_TEST_SUITE_P(Launchers, CompanionEndToEnd, ::testing::Values(kWineLauncher), RowName());
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(NativeEndToEnd);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PacedEndToEnd);
