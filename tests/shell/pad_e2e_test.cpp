// The real Linux program played with a pad alone: one of SDL's virtual pads
// put under it with LD_PRELOAD (our own test library, which the program
// never links), set from a script file this test writes, and the game
// watched through screenshots of a private X server.
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "platform/gamepad_keys.h"
#include "shell/game_window.h"
#include "tests/shell/fixture_files.h"
#include "tests/shell/x_session.h"

namespace {

constexpr PixelRgb kClear{0, 0, 76};
constexpr PixelRgb kRingBlue{0, 0, 255};

class PadEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(x.Start());
        dir = MakeTempDir("pad-e2e");
        ASSERT_FALSE(dir.empty());
        script = dir + "/pad_script.txt";
        ASSERT_TRUE(std::ofstream(script).good());
    }
    void TearDown() override {
        game.Kill();
        x.Stop();
        RemoveDir(dir);
    }

    void Say(const std::string& line) {
        std::ofstream out(script, std::ios::app);
        out << line << '\n';
        ASSERT_TRUE(out.good());
    }
    void Set(std::uint16_t buttons, int stickX = 0, int stickY = 0) {
        Say("set 0 " + std::to_string(buttons) + " " + std::to_string(stickX) + " " +
            std::to_string(stickY));
    }

    // The game acts on a button seen held in one frame and let go in a later
    // one: held longer on each try until outcome() holds.
    bool PressUntil(std::uint16_t button, const std::function<bool()>& outcome) {
        for (double hold : {0.1, 0.4, 1.5}) {
            Set(button);
            WaitUntil([] { return false; }, hold);
            Set(0);
            if (WaitUntil(outcome, 20.0)) {
                return true;
            }
        }
        return false;
    }

    bool ScreenShows(PixelRgb centre) {
        const Screenshot shot = x.Shoot(0, 0, 640, 480);
        return !game.HasExited() && shot.At(320, 240) == centre && shot.At(4, 470) == kClear;
    }
    bool PlayShows() {
        const Screenshot shot = x.Shoot(0, 0, 640, 480);
        return shot.Count(kRingBlue, 0, 0, 640, 480) > 300 &&
               shot.Count(kFishColor, 0, 0, 640, 480) > 500;
    }
    bool FishBox(int* left, int* top) {
        int right = 0, bottom = 0;
        return x.Shoot(0, 0, 640, 480).Bounds(kFishColor, left, top, &right, &bottom);
    }

    XSession x;
    GameProcess game;
    std::string dir;
    std::string script;
};

TEST_F(PadEndToEnd, StartMoveFireAndStepBackWithAPadAlone) {
    ASSERT_TRUE(WriteFixturePictures(dir));
    ASSERT_TRUE(game.Start(GYRE_BINARY, dir, x.display(),
                           {"SDL_AUDIODRIVER=dummy", "LD_PRELOAD=" GYRE_VIRTUAL_PAD_PRELOAD,
                            "GYRE_VIRTUAL_PAD_SCRIPT=" + script,
                            // Our preload comes before the sanitizer's runtime.
                            "ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0"}));
    ASSERT_TRUE(WaitUntil([&] { return ScreenShows(kTitleColor); })) << game.Stderr();
    // The keyboard's focus, as a window manager gives it: SDL ignores a
    // pad's presses while the game's window does not have it.
    x.Focus(x.FindWindow(kWindowTitle));
    Say("plug");

    // South (A) starts a game.
    ASSERT_TRUE(PressUntil(kPadSouth, [&] { return PlayShows(); })) << game.Stderr();
    int startX = 0, startY = 0;
    ASSERT_TRUE(FishBox(&startX, &startY));

    // The d-pad's Right turns the fish along its orbit, and it rests when let go.
    Set(kPadRight);
    EXPECT_TRUE(WaitUntil([&] {
        int fx = 0, fy = 0;
        return FishBox(&fx, &fy) && fx > startX + 20;
    }));
    Set(0);
    // The stick pushed down takes it to an inner orbit, nearer the centre.
    int midX = 0, midY = 0;
    ASSERT_TRUE(FishBox(&midX, &midY));
    Set(0, 0, 32767);
    EXPECT_TRUE(WaitUntil([&] {
        int fx = 0, fy = 0;
        return FishBox(&fx, &fy) && std::abs(fx + 32 - 320) + std::abs(fy + 16 - 240) + 40 <
                                        std::abs(midX + 32 - 320) + std::abs(midY + 16 - 240);
    })) << "the stick did not move the fish inwards";
    Set(0);

    // South held fires: shots fly across the playfield.
    Set(kPadSouth);
    EXPECT_TRUE(WaitUntil([&] {
        return x.Shoot(0, 0, 640, 480).Count(kShotColor, 0, 0, 640, 480) > 20;
    })) << "no shot seen";
    Set(0);

    // East (B) steps back: to the game-over screen, the title, and out.
    ASSERT_TRUE(PressUntil(kPadEast, [&] { return ScreenShows(kGameOverColor); }));
    ASSERT_TRUE(PressUntil(kPadEast, [&] { return ScreenShows(kTitleColor); }));
    ASSERT_TRUE(PressUntil(kPadEast, [&] { return game.HasExited(); }));
    int code = -1;
    ASSERT_TRUE(game.WaitExit(&code));
    EXPECT_EQ(code, 1);
}

} // namespace
