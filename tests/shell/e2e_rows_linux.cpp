// The rows the Linux test build runs: the Linux program, every scenario it
// can show.
#include "tests/shell/e2e_launchers.h"
#include "tests/support/row_names.h"

INSTANTIATE_TEST_SUITE_P(Launchers, PadEndToEnd, ::testing::Values(kLinuxLauncher), RowName());
INSTANTIATE_TEST_SUITE_P(Launchers, EndToEnd, ::testing::Values(kLinuxLauncher), RowName());
INSTANTIATE_TEST_SUITE_P(Launchers, NativeEndToEnd, ::testing::Values(kLinuxLauncher), RowName());
// Its display mode is asked for by a signal, not by a companion program.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CompanionEndToEnd);
INSTANTIATE_TEST_SUITE_P(Displays, PacedEndToEnd, ::testing::ValuesIn(kPacedDisplays), RowName());
