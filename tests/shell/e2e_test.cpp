// The real program under a private X server, in a folder of fixture
// pictures, driven with xdotool and watched through screenshots.
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <zlib.h>

#include <X11/Xatom.h>

#include "assets/pictures/icon_art.h"
#include "game/game_files.h"
#include "shell/game_window.h"
#include "tests/platform/picture_samples.h"
#include "tests/shell/fixture_files.h"
#include "tests/shell/shot_speed.h"
#include "tests/shell/x_session.h"
#include "tests/support/row_names.h"

namespace {

constexpr const char* kTitle = kWindowTitle;
constexpr PixelRgb kClear{0, 0, 76};
constexpr PixelRgb kRingBlue{0, 0, 255};

class GameEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(x.Start());
        dir = MakeTempDir("e2e");
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override {
        game.Kill();
        x.Stop();
        RemoveDir(dir);
    }

    // Starts the program with every picture and waits for its title screen.
    void StartOnTitle(std::vector<std::string> env = {}) {
        ASSERT_TRUE(WriteFixturePictures(dir));
        if (env.empty()) {
            env = {"SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"};
        }
        ASSERT_TRUE(game.Start(GYRE_BINARY, dir, x.display(), env));
        ASSERT_TRUE(WaitForScreen(kTitleColor)) << game.Stderr();
        // Keys go to the window under the pointer when no window manager runs.
        x.Xdotool({"mousemove", "100", "100"});
    }

    // The centre of the playfield shows the colour (the window at 0, 0).
    bool WaitForScreen(PixelRgb centre, double seconds = 60.0) {
        return WaitUntil([&] { return ScreenShows(centre); }, seconds);
    }

    bool Press(const char* key, const std::function<bool()>& outcome) {
        return PressUntil(x, key, outcome);
    }

    bool PressForScreen(const char* key, PixelRgb centre) {
        return Press(key, [&] { return ScreenShows(centre); });
    }

    bool PressForPlay(const char* key) {
        return Press(key, [&] { return PlayShows(); });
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

    void ExpectWindowedAt640x480() {
        // After a switch the screen may still show the last frame while the
        // new window is on its way: wait for the window itself.
        Window window = 0;
        WaitUntil([&] { return (window = x.FindWindow(kTitle)) != 0; });
        ASSERT_NE(window, 0u);
        int wx = -1, wy = -1, width = 0, height = 0;
        ASSERT_TRUE(x.Geometry(window, &wx, &wy, &width, &height));
        EXPECT_EQ(wx, 0);
        EXPECT_EQ(wy, 0);
        EXPECT_EQ(width, 640);
        EXPECT_EQ(height, 480);
    }

    int ExitCode(double seconds = 60.0) {
        int code = -1;
        EXPECT_TRUE(game.WaitExit(&code, seconds)) << "still running";
        return code;
    }

    // Rightmost column of the label's yellow text; -1 when none shows.
    int LabelTextRight() const {
        const Screenshot shot = x.Shoot(0, 0, 64, 16);
        int right = -1;
        for (int py = 0; py < 16; ++py) {
            for (int px = 0; px < 64; ++px) {
                const PixelRgb p = shot.At(px, py);
                if (p.red > 150 && p.green > 150 && p.blue < 120) {
                    right = std::max(right, px);
                }
            }
        }
        return right;
    }

    XSession x;
    GameProcess game;
    std::string dir;
};

TEST_F(GameEndToEnd, TitleOnTheClearColourInA640x480Window) {
    StartOnTitle();
    ExpectWindowedAt640x480();
    const Screenshot shot = x.Shoot(0, 0, 640, 480);
    // The 512-wide picture in the middle, the clear colour either side.
    EXPECT_EQ(shot.At(320, 240), kTitleColor);
    EXPECT_EQ(shot.At(10, 240), kClear);
    EXPECT_EQ(shot.At(630, 240), kClear);
}

TEST_F(GameEndToEnd, PlayMoveAndStepBackToTheTitleThenOut) {
    StartOnTitle();
    ASSERT_TRUE(PressForPlay("space"));
    const Screenshot play = x.Shoot(0, 0, 640, 480);
    // The fish stands at the bottom of the outer ring.
    int left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_TRUE(play.Bounds(kFishColor, &left, &top, &right, &bottom));
    EXPECT_NEAR(left, 320, 4);
    EXPECT_NEAR(bottom, 429, 4);
    EXPECT_NEAR(right - left, 63, 2);
    const int fiveLivesRight = LabelTextRight();
    EXPECT_GT(fiveLivesRight, 0) << "no lives label";

    // Right turns the fish along its orbit.
    ASSERT_EQ(x.Xdotool({"keydown", "Right"}), 0);
    EXPECT_TRUE(WaitUntil([&] {
        int l = 0, t = 0, r = 0, b = 0;
        return x.Shoot(0, 0, 640, 480).Bounds(kFishColor, &l, &t, &r, &b) && l > left + 20;
    }));
    ASSERT_EQ(x.Xdotool({"keyup", "Right"}), 0);

    ASSERT_TRUE(PressForScreen("Escape", kGameOverColor));
    ASSERT_TRUE(PressForScreen("Escape", kTitleColor));

    // F9: 300 lives, a wider label than 5.
    ASSERT_TRUE(PressForPlay("F9"));
    EXPECT_TRUE(WaitUntil([&] { return LabelTextRight() > fiveLivesRight + 4; }))
        << "label for 5 lives ended at " << fiveLivesRight << ", now " << LabelTextRight();
    ASSERT_TRUE(PressForScreen("Escape", kGameOverColor));
    ASSERT_TRUE(PressForScreen("Escape", kTitleColor));

    ASSERT_TRUE(Press("Escape", [&] { return game.HasExited(); }));
    EXPECT_EQ(ExitCode(), 1);
}

// How the swaps reach the screen: straight (Xvfb never syncs them), or
// through a driver that holds each for the next sixtieth of a second and
// either refuses the game's request for swap interval 0 or honours it.
struct SwapCase {
    const char* name;
    const char* pacedSwap; // GYRE_PACED_SWAP, or null for Xvfb's own swaps
    double leastSwapsASecond;
    double mostSwapsASecond;
};

const SwapCase kDisplays[] = {
    {"Unpaced", nullptr, 0.0, 0.0},
    {"SyncedRefusingIntervalZero", "refuse", 55.0, 60.5},
    {"SyncedHonouringIntervalZero", "honour", 90.0, 1e9},
};

class GamePace : public GameEndToEnd, public ::testing::WithParamInterface<SwapCase> {};

// The game runs at the desktop's pace on every display: a shot's 5 pixels a
// step at 64 steps a second. A clock that moved every millisecond would step
// every 6 ms and send it across at 833 px/s; a game that stepped once a
// frame on a 60 Hz display, at 300 px/s.
TEST_P(GamePace, ShotsCrossAtThreeHundredTwentyPixelsASecond) {
    const SwapCase& display = GetParam();
    const std::string log = dir + "/swaps.txt";
    std::vector<std::string> env = {"SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"};
    if (display.pacedSwap != nullptr) {
#ifdef GYRE_PACED_SWAP
        // Loaded ahead of the sanitizers' runtime, which would refuse that.
        env = {"SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0",
               std::string("LD_PRELOAD=") + GYRE_PACED_SWAP,
               std::string("GYRE_PACED_SWAP=") + display.pacedSwap, "GYRE_PACED_SWAP_LOG=" + log};
#else
        GTEST_SKIP() << "this backend builds no paced swap";
#endif
    }
    StartOnTitle(env);
    // 300 lives: the crabs that walk the bottom cannot end the game first.
    ASSERT_TRUE(PressForPlay("F9"));
    const ShotSpeed speed = MeasureShotSpeed(x, 0, 0);
    std::printf("%s: shots at %.1f px/s at best, %.1f at worst (%d followed)\n", display.name,
                speed.pixelsPerSecond, speed.slowest, speed.shotsFollowed);
    ASSERT_GE(speed.shotsFollowed, 3);
    EXPECT_NEAR(speed.pixelsPerSecond, kShotPixelsPerSecond, kShotPixelsPerSecond * 0.03);
    if (display.pacedSwap == nullptr) {
        return;
    }
    // The driver saw the request and paced (or stopped pacing) as told.
    x.RequestClose(x.FindWindow(kTitle));
    ASSERT_EQ(ExitCode(), 0) << game.Stderr();
    std::ifstream in(log);
    std::string swapsWord, secondsWord, asksWord;
    long swaps = 0, asks = 0;
    double seconds = 0;
    ASSERT_TRUE(in >> swapsWord >> swaps >> secondsWord >> seconds >> asksWord >> asks)
        << "no swap log";
    const double rate = static_cast<double>(swaps) / seconds;
    std::printf("%s: %ld swaps in %.1f s, %.1f a second; interval 0 asked for %ld time(s)\n",
                display.name, swaps, seconds, rate, asks);
    EXPECT_GE(asks, 1);
    EXPECT_GE(rate, display.leastSwapsASecond);
    EXPECT_LE(rate, display.mostSwapsASecond);
}

INSTANTIATE_TEST_SUITE_P(Displays, GamePace, ::testing::ValuesIn(kDisplays), RowName());

// The fish's box on screen; false when no fish shows.
bool FishBox(const XSession& x, int* left, int* top) {
    const Screenshot shot = x.Shoot(0, 0, 640, 480);
    int right = 0, bottom = 0;
    return shot.Bounds(kFishColor, left, top, &right, &bottom);
}

// A key held when the window loses the keyboard is let go there and then:
// its real release lands in another window, and the game would otherwise
// hold it for ever.
TEST_F(GameEndToEnd, AKeyHeldWhenTheWindowLosesTheKeyboardIsLetGo) {
    StartOnTitle();
    ASSERT_TRUE(PressForPlay("space"));
    const Window other = x.OpenWindow(700, 100, 200, 200);
    ASSERT_NE(other, 0u);
    const Window window = x.FindWindow(kTitle);
    ASSERT_NE(window, 0u);
    x.Focus(window);
    int startX = 0, startY = 0;
    ASSERT_TRUE(FishBox(x, &startX, &startY));
    ASSERT_EQ(x.Xdotool({"keydown", "Right"}), 0);
    // Held, Right turns the fish around its orbit.
    ASSERT_TRUE(WaitUntil([&] {
        int fx = 0, fy = 0;
        return FishBox(x, &fx, &fy) && (fx != startX || fy != startY);
    }));
    // The player turns to another window, where Right goes up in the end.
    x.Focus(other);
    // The fish comes to rest: the same place on ten screens in a row.
    int lastX = -1, lastY = -1, same = 0;
    const bool rests = WaitUntil(
        [&] {
            int fx = 0, fy = 0;
            if (!FishBox(x, &fx, &fy)) {
                return false;
            }
            same = fx == lastX && fy == lastY ? same + 1 : 0;
            lastX = fx;
            lastY = fy;
            return same >= 10;
        },
        30.0);
    x.Xdotool({"keyup", "Right"});
    EXPECT_TRUE(rests) << "the fish still turns: Right is stuck down";
}

// What a command prints on stdout, run on the test's display.
std::string OutputOf(const std::string& command, const std::string& display) {
    std::string output;
    if (std::FILE* pipe = popen(("DISPLAY=" + display + " " + command).c_str(), "r")) {
        char chunk[4096];
        std::size_t n = 0;
        while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) {
            output.append(chunk, n);
        }
        pclose(pipe);
    }
    return output;
}

// The window's _NET_WM_ICON: width, height and ARGB pixels, one after another.
std::vector<unsigned long> WindowIcon(Display* display, Window window) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> icon;
    const Atom property = XInternAtom(display, "_NET_WM_ICON", False);
    if (XGetWindowProperty(display, window, property, 0, 1L << 24, False, XA_CARDINAL, &type,
                           &format, &count, &left, &data) == Success &&
        data != nullptr) {
        if (format == 32) {
            const auto* longs = reinterpret_cast<const unsigned long*>(data);
            icon.assign(longs, longs + count);
        }
        XFree(data);
    }
    return icon;
}

// Docks and task bars match the window to the menu entry by its class
// (StartupWMClass=gyrelance) and show the icon it carries: the fish at every
// side the package installs, pixel for pixel as the installed PNGs have it.
TEST_F(GameEndToEnd, TheWindowHasTheMenuEntrysClassAndCarriesTheIconAtEveryInstalledSide) {
    StartOnTitle();
    const Window window = x.FindWindow(kTitle);
    ASSERT_NE(window, 0u);
    const std::string id = std::to_string(window);
    EXPECT_EQ(OutputOf("xprop -id " + id + " WM_CLASS", x.display()),
              "WM_CLASS(STRING) = \"gyrelance\", \"gyrelance\"\n");
    // xprop names the sizes it prints (it leaves out the largest).
    EXPECT_NE(OutputOf("xprop -id " + id + " _NET_WM_ICON", x.display()).find("Icon (16 x 16)"),
              std::string::npos);

    const std::vector<unsigned long> icon = WindowIcon(x.x(), window);
    std::size_t at = 0;
    for (int side : {GYRE_ICON_SIDES}) {
        SCOPED_TRACE(side);
        ASSERT_LE(at + 2, icon.size()) << "no icon of this side";
        ASSERT_EQ(icon[at], static_cast<unsigned long>(side));
        ASSERT_EQ(icon[at + 1], static_cast<unsigned long>(side));
        at += 2;
        const std::vector<std::uint8_t> rgba = DrawFishIcon(side);
        ASSERT_LE(at + rgba.size() / 4, icon.size());
        int wrong = 0;
        for (std::size_t p = 0; p < rgba.size(); p += 4, ++at) {
            const unsigned long argb = static_cast<unsigned long>(rgba[p + 3]) << 24 |
                                       static_cast<unsigned long>(rgba[p]) << 16 |
                                       static_cast<unsigned long>(rgba[p + 1]) << 8 | rgba[p + 2];
            // Xlib hands 32-bit items back in longs, sign-extended.
            wrong += (icon[at] & 0xFFFFFFFFul) != argb ? 1 : 0;
        }
        EXPECT_EQ(wrong, 0);
    }
    EXPECT_EQ(at, icon.size()) << "more in the icon than the installed sides";
}

TEST_F(GameEndToEnd, ClosingTheWindowEndsWithZero) {
    StartOnTitle();
    x.RequestClose(x.FindWindow(kTitle));
    EXPECT_EQ(ExitCode(), 0);
}

// Failures of the display under the game: each is told on stderr, in a box
// where one can still be shown, and ends with a status of its own.
TEST_F(GameEndToEnd, GlContextTheServerRefusesIsToldAndEndsWithItsOwnStatus) {
    ASSERT_TRUE(WriteFixturePictures(dir));
    // Xvfb makes no indirect GL contexts.
    ASSERT_TRUE(game.Start(
        GYRE_BINARY, dir, x.display(),
        {"SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0", "LIBGL_ALWAYS_INDIRECT=1"}));
    Window box = 0;
    ASSERT_TRUE(WaitUntil([&] { return (box = x.FindWindow("Error")) != 0; })) << game.Stderr();
    ASSERT_EQ(x.Xdotool({"key", "--window", std::to_string(box), "Return"}), 0);
    EXPECT_EQ(ExitCode(), 3);
    EXPECT_NE(game.Stderr().find("Error Creating OpenGL Window\n"), std::string::npos)
        << game.Stderr();
}

TEST_F(GameEndToEnd, LostDisplayIsToldAndEndsWithItsOwnStatus) {
    StartOnTitle();
    x.Stop();
    EXPECT_EQ(ExitCode(), 4);
    EXPECT_NE(game.Stderr().find("The connection to the display was lost.\n"), std::string::npos)
        << game.Stderr();
}

// The largest picture the checks let through, 16384 x 4096 (2^26 pixels),
// as a grey PNG of a few hundred kilobytes.
Bytes LargestLegalPng() {
    constexpr std::uint32_t kWidth = 16384;
    constexpr std::uint32_t kHeight = 4096;
    Bytes rows;
    rows.reserve(static_cast<std::size_t>(kWidth + 1) * kHeight);
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        rows.push_back(0); // no filter
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            rows.push_back(static_cast<std::uint8_t>(40 + (x / 64 + y / 64) % 160));
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    Bytes packed(packedSize);
    if (compress(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size())) !=
        Z_OK) {
        return {};
    }
    packed.resize(packedSize);
    Bytes png = PngSignatureAndHeader(kWidth, kHeight, 8, 0);
    AppendPngChunk(&png, "IDAT", packed);
    AppendPngChunk(&png, "IEND", {});
    return png;
}

TEST_F(GameEndToEnd, LargestLegalPictureCostsAtMostTwiceItsPixelsAboveANormalStart) {
    // The sanitizer's quarantine would keep what the game lets go.
    const std::vector<std::string> env = {"SDL_AUDIODRIVER=dummy",
                                          "ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=0"};
    StartOnTitle(env);
    x.RequestClose(x.FindWindow(kTitle));
    ASSERT_EQ(ExitCode(), 0);
    const long normalKb = game.PeakKb();

    const Bytes big = LargestLegalPng();
    ASSERT_FALSE(big.empty());
    ASSERT_TRUE(WriteByteFile(dir + "/titlescreen.bmp", big));
    ASSERT_TRUE(game.Start(GYRE_BINARY, dir, x.display(), env));
    ASSERT_TRUE(WaitUntil(
        [&] {
            return x.FindWindow(kTitle) != 0 && game.HasExited() == false &&
                   x.Shoot(0, 0, 640, 480).Count(kClear, 0, 0, 640, 480) < 1000;
        },
        120.0))
        << game.Stderr();
    x.RequestClose(x.FindWindow(kTitle));
    ASSERT_EQ(ExitCode(), 0);
    const long bigKb = game.PeakKb();
    // The decoded picture is 2^26 pixels of 4 bytes: the GL driver's copy and
    // one of ours, no more.
    long allowedKb = 2L * (1L << 26) * 4 / 1024;
#ifdef __SANITIZE_ADDRESS__
    allowedKb += allowedKb / 8; // the address sanitizer's shadow of that memory
#endif
    std::printf(
        "peak: %ld KB normally, %ld KB with the largest picture (%ld KB more, %ld allowed)\n",
        normalKb, bigKb, bigKb - normalKb, allowedKb);
    EXPECT_LE(bigKb - normalKb, allowedKb);
}

TEST_F(GameEndToEnd, RefusedSwitchShowsOneMessageAndComesBackWindowed) {
    StartOnTitle();
    ASSERT_TRUE(PressForPlay("space"));
    game.Signal(SIGUSR1);
    Window box = 0;
    ASSERT_TRUE(WaitUntil([&] { return (box = x.FindWindow("Error")) != 0; }));
    EXPECT_EQ(x.FindWindow(kTitle), 0u) << "no game window while the message shows";
    ASSERT_EQ(x.Xdotool({"key", "--window", std::to_string(box), "Return"}), 0);
    // Back windowed, on the title screen: the game in progress is gone.
    ASSERT_TRUE(WaitForScreen(kTitleColor));
    EXPECT_EQ(x.FindWindow("Error"), 0u);
    ExpectWindowedAt640x480();
    int width = 0, height = 0;
    x.RootSize(&width, &height);
    EXPECT_EQ(width, 1024);

    // The next toggle asks for windowed again: a new window, no message.
    const Window before = x.FindWindow(kTitle);
    game.Signal(SIGUSR1);
    ASSERT_TRUE(WaitUntil([&] {
        const Window now = x.FindWindow(kTitle);
        return (now != 0 && now != before) || x.FindWindow("Error") != 0;
    }));
    ASSERT_TRUE(WaitForScreen(kTitleColor));
    EXPECT_EQ(x.FindWindow("Error"), 0u);
    x.RequestClose(x.FindWindow(kTitle));
    EXPECT_EQ(ExitCode(), 0);
}

TEST_F(GameEndToEnd, RealSwitchCoversTheDisplayAndGivesItBack) {
    ASSERT_TRUE(x.AddMode640x480());
    StartOnTitle();
    auto rootIs = [&](int w, int h) {
        return WaitUntil([&] {
            int width = 0, height = 0;
            x.RootSize(&width, &height);
            return width == w && height == h;
        });
    };
    game.Signal(SIGUSR1);
    ASSERT_TRUE(rootIs(640, 480));
    ASSERT_TRUE(WaitForScreen(kTitleColor));
    const Window window = x.FindWindow(kTitle);
    ASSERT_NE(window, 0u);
    int wx = -1, wy = -1, width = 0, height = 0;
    ASSERT_TRUE(x.Geometry(window, &wx, &wy, &width, &height));
    EXPECT_EQ(wx, 0);
    EXPECT_EQ(wy, 0);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_TRUE(x.HasNetWmState(window, "_NET_WM_STATE_ABOVE")) << "always on top";
    EXPECT_EQ(x.FindWindow("Error"), 0u);

    // Windowed again, on the display's own size.
    game.Signal(SIGUSR1);
    ASSERT_TRUE(rootIs(1024, 768));
    ASSERT_TRUE(WaitForScreen(kTitleColor));
    ExpectWindowedAt640x480();

    // Full screen once more, then out through Escape on the title: the
    // display must not stay switched after the process.
    game.Signal(SIGUSR1);
    ASSERT_TRUE(rootIs(640, 480));
    ASSERT_TRUE(WaitForScreen(kTitleColor));
    x.Xdotool({"mousemove", "100", "100"});
    ASSERT_TRUE(Press("Escape", [&] { return game.HasExited(); }));
    EXPECT_EQ(ExitCode(), 1);
    EXPECT_TRUE(rootIs(1024, 768));
}

TEST_F(GameEndToEnd, TerminationInFullScreenClosesAndGivesTheDisplayBack) {
    ASSERT_TRUE(x.AddMode640x480());
    StartOnTitle();
    game.Signal(SIGUSR1);
    ASSERT_TRUE(WaitUntil([&] {
        int width = 0, height = 0;
        x.RootSize(&width, &height);
        return width == 640 && height == 480;
    }));
    ASSERT_TRUE(WaitForScreen(kTitleColor));
    game.Signal(SIGTERM);
    EXPECT_EQ(ExitCode(), 0);
    int width = 0, height = 0;
    x.RootSize(&width, &height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
}

// A missing picture ends the start before any frame, saying which file and
// why in the error box and on stderr, with status 2: not a window that
// flashes and goes.
TEST_F(GameEndToEnd, MissingPictureIsToldAndEndsWithTwoBeforeAnyFrame) {
    ASSERT_TRUE(WriteFixturePictures(dir, kPictureFiles[CompletedPicture].fileName));
    ASSERT_TRUE(game.Start(GYRE_BINARY, dir, x.display(),
                           {"SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"}));
    Window box = 0;
    ASSERT_TRUE(WaitUntil([&] { return (box = x.FindWindow("Error")) != 0 || game.HasExited(); }));
    ASSERT_NE(box, 0u) << game.Stderr();
    // The screen never showed a frame: not one pixel of the clear colour.
    const Screenshot shot = x.Shoot(0, 0, 1024, 768);
    EXPECT_EQ(shot.Count(kClear, 0, 0, 1024, 768), 0);
    ASSERT_EQ(x.Xdotool({"key", "--window", std::to_string(box), "Return"}), 0);
    EXPECT_EQ(ExitCode(), 2);
    EXPECT_EQ(game.Stderr(), "Cannot load the picture \"gamecompleted.bmp\": no such file.\n");
}

TEST_F(GameEndToEnd, NoDisplayGivesBothMessagesOnStandardErrorAnd255) {
    ASSERT_TRUE(WriteFixturePictures(dir));
    ASSERT_TRUE(
        game.Start(GYRE_BINARY, dir, "", {"SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"}));
    EXPECT_EQ(ExitCode(), 255);
    // Only the program's own words: nothing from the display libraries SDL
    // probes.
    EXPECT_EQ(game.Stderr(), "Error: RegisterClassEx Failed!\n"
                             "Error: Error Registering Window Class!\n");
}

TEST_F(GameEndToEnd, HeldSpaceInPlayIsHeardInTheCapturedAudio) {
    ASSERT_TRUE(WriteSquareWav(dir + "/shoot.wav", 200, 12000));
    const std::string capture = dir + "/captured.raw";
    StartOnTitle(
        {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + capture, "ASAN_OPTIONS=detect_leaks=0"});
    // 16-bit samples; loud ones come only from the shot.
    auto loudSamples = [&] {
        std::ifstream file(capture, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)),
                                std::istreambuf_iterator<char>());
        int loud = 0;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            const auto sample =
                static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                          (static_cast<std::uint8_t>(bytes[i + 1]) << 8));
            loud += (sample > 6000 || sample < -6000) ? 1 : 0;
        }
        return loud;
    };
    EXPECT_EQ(loudSamples(), 0) << "silent on the title";
    ASSERT_TRUE(PressForPlay("space"));
    ASSERT_EQ(x.Xdotool({"keydown", "space"}), 0);
    EXPECT_TRUE(WaitUntil([&] { return loudSamples() > 1000; }));
    x.Xdotool({"keyup", "space"});
}

TEST_F(GameEndToEnd, TenTogglesAndAGameLeaveNothingBehind) {
    ASSERT_TRUE(x.AddMode640x480());
    StartOnTitle(
        {"SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=1",
         std::string("LSAN_OPTIONS=suppressions='") + GYRE_LSAN_SUPP + "':print_suppressions=0"});
    for (int toggle = 1; toggle <= 10; ++toggle) {
        SCOPED_TRACE(toggle);
        game.Signal(SIGUSR1);
        const int wantWidth = toggle % 2 == 1 ? 640 : 1024;
        ASSERT_TRUE(WaitUntil([&] {
            int width = 0, height = 0;
            x.RootSize(&width, &height);
            return width == wantWidth;
        }));
        ASSERT_TRUE(WaitForScreen(kTitleColor));
    }
    x.Xdotool({"mousemove", "100", "100"});
    ASSERT_TRUE(PressForPlay("space"));
    ASSERT_EQ(x.Xdotool({"keydown", "space"}), 0);
    ASSERT_EQ(x.Xdotool({"keydown", "Up"}), 0);
    x.Xdotool({"keyup", "Up"});
    x.Xdotool({"keyup", "space"});
    ASSERT_TRUE(PressForScreen("Escape", kGameOverColor));
    x.RequestClose(x.FindWindow(kTitle));
    // The leak check turns a leak into a failing exit status.
    EXPECT_EQ(ExitCode(120), 0) << game.Stderr();
}

} // namespace
