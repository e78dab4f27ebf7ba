// The real gyrelance.exe under Wine played with a pad alone: our scripted
// xinput1_4.dll (platform/win32/tests/xinput_script_win32.cpp) copied beside
// it, set from the script file this test rewrites, and the game watched
// through screenshots. Registered with the Wine end-to-end tests, under the
// same variables (GYRE_WINDOWS_BUILD, WINEPREFIX, the overrides).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

#include "shell/game_window.h"
#include "tests/shell/fixture_files.h"
#include "tests/shell/x_session.h"

namespace {

constexpr PixelRgb kClear{0, 0, 76};
constexpr PixelRgb kRingBlue{0, 0, 255};
// XInput's own button bits, as a real pad reports them.
constexpr unsigned kXInputDpadRight = 0x0008;
constexpr unsigned kXInputA = 0x1000;
constexpr unsigned kXInputB = 0x2000;
// Windows takes a library from the program's folder before the system's;
// Wine takes its own of a name it ships unless told to look there first.
constexpr const char* kOursBeforeWines = ";xinput1_4=n,b";

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool CopyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
    return in.good() && out.good();
}

class WinePadEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        build = Env("GYRE_WINDOWS_BUILD");
        ASSERT_FALSE(build.empty()) << "GYRE_WINDOWS_BUILD is not set";
        ASSERT_FALSE(Env("WINEPREFIX").empty()) << "WINEPREFIX is not set";
        ASSERT_NE(std::getenv("GYRE_WINE_SILENT_OVERRIDES"), nullptr) << "no Wine overrides set";
        ASSERT_TRUE(x.Start());
        dir = MakeTempDir("wine_pad");
        ASSERT_FALSE(dir.empty());
        ASSERT_TRUE(WriteFixturePictures(dir));
        // The program in the folder, so that its own folder is where the
        // pad library is looked for first.
        ASSERT_TRUE(CopyFile(build + "/shell/gyrelance.exe", dir + "/gyrelance.exe"));
    }
    void TearDown() override {
        game.Kill();
        std::system("wineserver -k >/dev/null 2>&1; wineserver -w >/dev/null 2>&1");
        x.Stop();
        RemoveDir(dir);
    }

    void Start(const std::string& overrides) {
        ASSERT_TRUE(game.Start("wine", dir, x.display(),
                               {"WINEDLLOVERRIDES=" + overrides, "WINEDEBUG=-all"},
                               {dir + "/gyrelance.exe"}));
        ASSERT_TRUE(WaitUntil([&] { return !game.HasExited() && ClientArea(); })) << game.Stderr();
        ASSERT_TRUE(WaitUntil([&] { return ScreenShows(kTitleColor); })) << game.Stderr();
    }

    // The pads from now on: a line "SLOT BUTTONS LX LY" each.
    void Script(const std::string& lines) {
        const std::string script = dir + "/xinput_script.txt";
        {
            std::ofstream out(script + ".new");
            out << lines;
            ASSERT_TRUE(out.good());
        }
        ASSERT_EQ(std::rename((script + ".new").c_str(), script.c_str()), 0);
    }
    // The pad in slot 0 from now on, beside otherPads; none with plugged
    // false.
    void Pad(unsigned buttons, int lx = 0, int ly = 0, bool plugged = true) {
        Script((plugged ? "0 " + std::to_string(buttons) + ' ' + std::to_string(lx) + ' ' +
                              std::to_string(ly) + '\n'
                        : std::string()) +
               otherPads);
    }

    bool PressUntil(unsigned button, const std::function<bool()>& outcome) {
        for (double hold : {0.1, 0.4, 1.5}) {
            Pad(button);
            WaitUntil([] { return false; }, hold);
            Pad(0);
            if (WaitUntil(outcome, 20.0)) {
                return true;
            }
        }
        return false;
    }

    bool ClientArea() {
        int width = 0, height = 0;
        x.RootSize(&width, &height);
        const Screenshot shot = x.Shoot(0, 0, width, height);
        int l = 0, t = 0, r = 0, b = 0;
        if (!shot.Bounds(kClear, &l, &t, &r, &b) || r - l + 1 != 640 || b - t + 1 != 480) {
            return false;
        }
        left = l;
        top = t;
        return true;
    }
    Screenshot Client() const { return x.Shoot(left, top, 640, 480); }
    bool ScreenShows(PixelRgb centre) {
        const Screenshot shot = Client();
        return !game.HasExited() && shot.At(left + 320, top + 240) == centre &&
               shot.At(left + 4, top + 470) == kClear;
    }
    bool PlayShows() {
        const Screenshot shot = Client();
        return shot.Count(kRingBlue, left, top, left + 640, top + 480) > 300 &&
               shot.Count(kFishColor, left, top, left + 640, top + 480) > 500;
    }
    bool FishLeft(int* fishLeft) {
        int t = 0, r = 0, b = 0;
        return Client().Bounds(kFishColor, fishLeft, &t, &r, &b);
    }
    bool FishAt(int* fishLeft, int* fishTop) {
        int r = 0, b = 0;
        return Client().Bounds(kFishColor, fishLeft, fishTop, &r, &b);
    }
    // How far the fish's centre is from the playfield's, in pixels either
    // way; a large number when no fish shows.
    int FishFromCentre() {
        int fishLeft = 0, fishTop = 0;
        if (!FishAt(&fishLeft, &fishTop)) {
            return 100000;
        }
        return std::abs(fishLeft - left + 32 - 320) + std::abs(fishTop - top + 16 - 240);
    }
    // The fish turns on: it leaves where it is now.
    bool FishMoves() {
        int startLeft = 0, startTop = 0;
        if (!FishAt(&startLeft, &startTop)) {
            return false;
        }
        return WaitUntil(
            [&] {
                int fishLeft = 0, fishTop = 0;
                return FishAt(&fishLeft, &fishTop) &&
                       (fishLeft != startLeft || fishTop != startTop);
            },
            10.0);
    }
    // The fish rests: the same place on ten screens in a row.
    bool FishRests() {
        int lastLeft = -1, lastTop = -1, same = 0;
        return WaitUntil(
            [&] {
                int fishLeft = 0, fishTop = 0;
                if (!FishAt(&fishLeft, &fishTop)) {
                    return false;
                }
                same = fishLeft == lastLeft && fishTop == lastTop ? same + 1 : 0;
                lastLeft = fishLeft;
                lastTop = fishTop;
                return same >= 10;
            },
            30.0);
    }

    // The scripted library beside the program, A to start and the d-pad's
    // Right held until the fish has turned along its orbit.
    void PlayAndTurnRight() {
        ASSERT_TRUE(CopyFile(build + "/platform/win32/xinput_script/xinput1_4.dll",
                             dir + "/xinput1_4.dll"));
        Pad(0);
        ASSERT_NO_FATAL_FAILURE(Start(Env("GYRE_WINE_SILENT_OVERRIDES") + kOursBeforeWines));
        ASSERT_TRUE(PressUntil(kXInputA, [&] { return PlayShows(); })) << game.Stderr();
        int startLeft = 0;
        ASSERT_TRUE(FishLeft(&startLeft));
        Pad(kXInputDpadRight);
        ASSERT_TRUE(WaitUntil([&] {
            int fishLeft = 0;
            return FishLeft(&fishLeft) && fishLeft > startLeft + 20;
        })) << "the d-pad did not turn the fish";
    }

    std::string otherPads; // script lines of the pads beside slot 0's
    XSession x;
    GameProcess game;
    std::string build;
    std::string dir;
    int left = -1;
    int top = -1;
};

TEST_F(WinePadEndToEnd, StartMoveFireAndStepBackWithAPadAlone) {
    ASSERT_NO_FATAL_FAILURE(PlayAndTurnRight());
    // A held, fire: shots fly across.
    Pad(kXInputA);
    EXPECT_TRUE(WaitUntil([&] {
        return Client().Count(kShotColor, left, top, left + 640, top + 480) > 20;
    })) << "no shot seen";
    Pad(0);

    // B steps back to the game-over screen and the title, and out.
    ASSERT_TRUE(PressUntil(kXInputB, [&] { return ScreenShows(kGameOverColor); }));
    ASSERT_TRUE(PressUntil(kXInputB, [&] { return ScreenShows(kTitleColor); }));
    ASSERT_TRUE(PressUntil(kXInputB, [&] { return game.HasExited(); }));
    int code = -1;
    ASSERT_TRUE(game.WaitExit(&code));
    EXPECT_EQ(code, 1);
}

// A pad unplugged while it holds Right lets the fish rest at once.
TEST_F(WinePadEndToEnd, APadUnpluggedWhileHeldLetsGo) {
    ASSERT_NO_FATAL_FAILURE(PlayAndTurnRight());
    Pad(0, 0, 0, false);
    EXPECT_TRUE(FishRests()) << "the fish still turns: the unplugged pad's Right is stuck";
}

// Right held on the keyboard and on two pads: the fish turns until the last
// of them lets go, whichever order they go in.
TEST_F(WinePadEndToEnd, RightHeldOnTwoPadsAndTheKeyboardHoldsUntilAllLetGo) {
    // The second pad plugged in from the start: seen at the first look, and
    // read every frame from then on.
    otherPads = "1 0 0 0\n";
    ASSERT_NO_FATAL_FAILURE(PlayAndTurnRight());
    // Keys go to the window under the pointer when no window manager runs.
    x.Xdotool({"mousemove", std::to_string(left + 100), std::to_string(top + 100)});
    ASSERT_EQ(x.Xdotool({"keydown", "Right"}), 0);
    const std::string right = std::to_string(kXInputDpadRight);
    Script("0 " + right + " 0 0\n1 " + right + " 0 0\n");
    // The first pad pulled out, then the key let go: the second pad holds on.
    Script("1 " + right + " 0 0\n");
    EXPECT_TRUE(FishMoves()) << "Right let go with the keyboard and a pad holding it";
    ASSERT_EQ(x.Xdotool({"keyup", "Right"}), 0);
    // Down after it, held until the fish has come inwards: the release of
    // Right, queued before, has reached the game by then.
    const int outer = FishFromCentre();
    ASSERT_EQ(x.Xdotool({"keydown", "Down"}), 0);
    EXPECT_TRUE(WaitUntil([&] { return FishFromCentre() < outer - 40; }));
    ASSERT_EQ(x.Xdotool({"keyup", "Down"}), 0);
    EXPECT_TRUE(FishMoves()) << "the keyboard's release let go of the second pad's Right";
    Script("1 0 0 0\n");
    EXPECT_TRUE(FishRests()) << "Right still held when all let go";
}

// With neither XInput library the game plays on the keyboard, and says
// nothing of pads.
TEST_F(WinePadEndToEnd, WithNoXInputLibraryTheKeyboardPlaysAndNothingIsSaid) {
    Start(Env("GYRE_WINE_SILENT_OVERRIDES") + ";xinput1_4=d;xinput9_1_0=d");
    x.Xdotool({"mousemove", std::to_string(left + 100), std::to_string(top + 100)});
    EXPECT_EQ(x.FindWindow("Error"), 0u);
    ASSERT_TRUE(::PressUntil(x, "space", [&] { return PlayShows(); })) << game.Stderr();
    EXPECT_EQ(x.FindWindow("Error"), 0u);
}

} // namespace
