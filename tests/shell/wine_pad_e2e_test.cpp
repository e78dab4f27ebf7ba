// What only the Windows program under Wine shows of pads: with neither
// XInput library it plays on the keyboard and says nothing of pads. The pad
// scenarios of every row are pad_e2e_test.cpp's.
#include <cstdlib>
#include <string>

#include "tests/shell/e2e_launchers.h"
#include "tests/shell/fixture_files.h"

namespace {

class WinePadEndToEnd : public EndToEndTest {
  protected:
    WinePadEndToEnd() : EndToEndTest(kWineLauncher) {}
};

TEST_F(WinePadEndToEnd, WithNoXInputLibraryTheKeyboardPlaysAndNothingIsSaid) {
    const char* overrides = std::getenv("GYRE_WINE_SILENT_OVERRIDES");
    ASSERT_NE(overrides, nullptr);
    ASSERT_NO_FATAL_FAILURE(StartOnTitle(
        {std::string("WINEDLLOVERRIDES=") + overrides + ";xinput1_4=d;xinput9_1_0=d"}));
    EXPECT_EQ(x.FindWindow("Error"), 0u);
    ASSERT_TRUE(PressForPlay("space")) << game.Stderr();
    EXPECT_EQ(x.FindWindow("Error"), 0u);
}

} // namespace
