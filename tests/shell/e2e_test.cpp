// The real program under a private X server, in a folder of fixture
// pictures, driven with xdotool and watched through screenshots: each
// scenario once, over the rows of tests/shell/e2e_launchers.h.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <X11/Xatom.h>

#include "assets/pictures/icon_art.h"
#include "game/game_files.h"
#include "shell/game_window.h"
#include "tests/platform/picture_samples.h"
#include "tests/shell/e2e_launchers.h"
#include "tests/shell/fixture_files.h"
#include "tests/shell/shot_speed.h"

namespace {

constexpr const char* kTitle = kWindowTitle;
constexpr PixelRgb kClear{0, 0, 76};
constexpr PixelRgb kRingBlue{0, 0, 255};

} // namespace

void EndToEndTest::SetUp() {
    const std::string missing = launcher().missing();
    ASSERT_TRUE(missing.empty()) << launcher().name << ": " << missing;
    ASSERT_TRUE(x.Start());
    dir = MakeTempDir("e2e");
    ASSERT_FALSE(dir.empty());
}

void EndToEndTest::TearDown() {
    game.Kill();
    sound.Stop();
    launcher().cleanUp(x.display());
    x.Stop();
    RemoveDir(outer.empty() ? dir : outer);
}

bool EndToEndTest::StartGame(const std::string& display, const std::vector<std::string>& env) {
    return launcher().start(&game, dir, display, env);
}

void EndToEndTest::StartOnTitle(const std::vector<std::string>& env) {
    ASSERT_TRUE(WriteFixturePictures(dir));
    ASSERT_TRUE(StartGame(x.display(), env));
    ASSERT_TRUE(WaitUntil([&] { return !game.HasExited() && ClientArea(); })) << game.Stderr();
    ASSERT_TRUE(WaitForScreen(kTitleColor)) << game.Stderr();
    // Keys go to the window under the pointer when no window manager runs.
    x.Xdotool({"mousemove", std::to_string(left + 100), std::to_string(top + 100)});
}

bool EndToEndTest::ClientArea() {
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

bool EndToEndTest::ScreenShows(PixelRgb centre) {
    const Screenshot shot = Client();
    return !game.HasExited() && shot.At(left + 320, top + 240) == centre &&
           shot.At(left + 4, top + 470) == kClear;
}

bool EndToEndTest::WaitForScreen(PixelRgb centre, double seconds) {
    return WaitUntil([&] { return ScreenShows(centre); }, seconds);
}

bool EndToEndTest::PlayShows() {
    const Screenshot shot = Client();
    return shot.Count(kRingBlue, left, top, left + 640, top + 480) > 300 &&
           shot.Count(kFishColor, left, top, left + 640, top + 480) > 500;
}

bool EndToEndTest::Press(const char* key, const std::function<bool()>& outcome) {
    return PressUntil(x, key, outcome);
}

bool EndToEndTest::PressForScreen(const char* key, PixelRgb centre) {
    return Press(key, [&] { return ScreenShows(centre); });
}

bool EndToEndTest::PressForPlay(const char* key) {
    return Press(key, [&] { return PlayShows(); });
}

void EndToEndTest::StartFullScreen() {
    ASSERT_TRUE(x.AddMode640x480());
    StartOnTitle();
    ASSERT_TRUE(launcher().toggleMode(game, x.display()));
    ASSERT_TRUE(RootIs(640, 480));
    // The whole screen is the playfield: clear colour from corner to corner.
    ASSERT_TRUE(WaitUntil(
        [&] { return ClientArea() && left == 0 && top == 0 && ScreenShows(kTitleColor); }));
}

void EndToEndTest::ExpectTheDisplaysOwnSize() {
    int width = 0, height = 0;
    x.RootSize(&width, &height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
}

bool EndToEndTest::RootIs(int width, int height) {
    return WaitUntil([&] {
        int w = 0, h = 0;
        x.RootSize(&w, &h);
        return w == width && h == height;
    });
}

void EndToEndTest::ExpectWindowed() {
    // After a switch the screen may still show the last frame while the new
    // window is on its way: wait for the window itself.
    Window window = 0;
    ASSERT_TRUE(WaitUntil([&] { return (window = x.FindWindow(kTitle)) != 0 && ClientArea(); }))
        << "no window with the game's caption";
    int wx = -1, wy = -1, width = 0, height = 0;
    ASSERT_TRUE(x.Geometry(window, &wx, &wy, &width, &height));
    if (launcher().framed) {
        // The frame is drawn inside the X window; the client area lies within.
        EXPECT_GE(left, wx);
        EXPECT_GT(top, wy) << "a caption bar above the client area";
        EXPECT_LE(left + 640, wx + width);
        EXPECT_LE(top + 480, wy + height);
    } else {
        EXPECT_EQ(wx, left);
        EXPECT_EQ(wy, top);
        EXPECT_EQ(width, 640);
        EXPECT_EQ(height, 480);
    }
    int rootWidth = 0, rootHeight = 0;
    x.RootSize(&rootWidth, &rootHeight);
    EXPECT_EQ(rootWidth, 1024) << "the display's own size";
}

int EndToEndTest::LabelTextRight() const {
    const Screenshot shot = x.Shoot(left, top, 64, 16);
    int right = -1;
    for (int py = 0; py < 16; ++py) {
        for (int px = 0; px < 64; ++px) {
            const PixelRgb p = shot.At(left + px, top + py);
            if (p.red > 150 && p.green > 150 && p.blue < 120) {
                right = std::max(right, px);
            }
        }
    }
    return right;
}

bool EndToEndTest::FishBox(int* fishLeft, int* fishTop) const {
    int right = 0, bottom = 0;
    return Client().Bounds(kFishColor, fishLeft, fishTop, &right, &bottom);
}

int EndToEndTest::ExitCode(double seconds) {
    int code = -1;
    EXPECT_TRUE(game.WaitExit(&code, seconds)) << "still running";
    return code;
}

void EndToEndTest::ExpectTold(const std::string& lines) {
    // A Windows program's text-mode stderr ends its lines in "\r\n".
    std::string told = game.Stderr();
    told.erase(std::remove(told.begin(), told.end(), '\r'), told.end());
    if (launcher().stderrIsOurs) {
        EXPECT_EQ(told, lines);
    } else {
        EXPECT_NE(told.find(lines), std::string::npos) << told;
    }
}

// A synced display shows at most 60 swaps a second; a busy machine may show
// fewer (54.7 was seen on two loaded cores), which the catch-up makes up for
// just the same, so only the top bound tells that the sync held.
const PacedDisplay kPacedDisplays[2] = {
    {"SyncedRefusingIntervalZero", "refuse", 30.0, 60.5},
    {"SyncedHonouringIntervalZero", "honour", 90.0, 1e9},
};

namespace {

TEST_P(EndToEnd, TitleInA640x480ClientAreaOnTheClearColour) {
    StartOnTitle();
    ExpectWindowed();
    const Screenshot shot = Client();
    // The 512-wide picture in the middle, the clear colour either side.
    EXPECT_EQ(shot.At(left + 320, top + 240), kTitleColor);
    EXPECT_EQ(shot.At(left + 10, top + 240), kClear);
    EXPECT_EQ(shot.At(left + 630, top + 240), kClear);
}

TEST_P(EndToEnd, PlayMoveAndStepBackToTheTitleThenOutWithOne) {
    StartOnTitle();
    ASSERT_TRUE(PressForPlay("space"));
    const Screenshot play = Client();
    // The fish stands at the bottom of the outer ring.
    int l = 0, t = 0, r = 0, b = 0;
    ASSERT_TRUE(play.Bounds(kFishColor, &l, &t, &r, &b));
    EXPECT_NEAR(l - left, 320, 4);
    EXPECT_NEAR(b - top, 429, 4);
    EXPECT_NEAR(r - l, 63, 2);
    const int fiveLivesRight = LabelTextRight();
    EXPECT_GT(fiveLivesRight, 0) << "no lives label";

    // Right turns the fish along its orbit.
    ASSERT_EQ(x.Xdotool({"keydown", "Right"}), 0);
    EXPECT_TRUE(WaitUntil([&] {
        int fx = 0, fy = 0;
        return FishBox(&fx, &fy) && fx > l + 20;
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

// The game runs at the desktop's pace: a shot's 5 pixels a step at 64 steps
// a second. A clock that moved every millisecond would step every 6 ms and
// send it across at 833 px/s; a game that stepped once a frame on a 60 Hz
// display, at 300 px/s (PacedEndToEnd). A row other than the Linux program's is held
// beside the Linux program too, measured one after the other on the same
// server.
TEST_P(EndToEnd, ShotsCrossAtThreeHundredTwentyPixelsASecond) {
    StartOnTitle();
    // 300 lives: the crabs that walk the bottom cannot end the game first.
    ASSERT_TRUE(PressForPlay("F9"));
    const ShotSpeed speed = MeasureShotSpeed(x, left, top);
    std::printf("%s: shots at %.1f px/s at best, %.1f at worst (%d followed)\n", launcher().name,
                speed.pixelsPerSecond, speed.slowest, speed.shotsFollowed);
    ASSERT_GE(speed.shotsFollowed, 3);
    EXPECT_NEAR(speed.pixelsPerSecond, kShotPixelsPerSecond,
                kShotPixelsPerSecond * launcher().paceTolerance);
    if (launcher().start == kLinuxLauncher.start) {
        return;
    }
    game.Kill();
    launcher().cleanUp(x.display());

    ASSERT_TRUE(kLinuxLauncher.start(&game, dir, x.display(), {}));
    ASSERT_TRUE(WaitUntil([&] { return !game.HasExited() && ClientArea(); })) << game.Stderr();
    ASSERT_TRUE(WaitForScreen(kTitleColor)) << game.Stderr();
    x.Xdotool({"mousemove", std::to_string(left + 100), std::to_string(top + 100)});
    ASSERT_TRUE(PressForPlay("F9"));
    const ShotSpeed onLinux = MeasureShotSpeed(x, left, top);
    std::printf("Linux: shots at %.1f px/s at best, %.1f at worst (%d followed)\n",
                onLinux.pixelsPerSecond, onLinux.slowest, onLinux.shotsFollowed);
    ASSERT_GE(onLinux.shotsFollowed, 3);
    EXPECT_NEAR(speed.pixelsPerSecond, onLinux.pixelsPerSecond, onLinux.pixelsPerSecond * 0.05);
}

TEST_P(PacedEndToEnd, ShotsCrossAtThreeHundredTwentyPixelsASecond) {
#ifndef GYRE_PACED_SWAP
    GTEST_SKIP() << "this backend builds no paced swap";
#else
    const PacedDisplay& display = GetParam();
    const std::string log = dir + "/swaps.txt";
    // Loaded ahead of the sanitizers' runtime, which would refuse that.
    StartOnTitle({"ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0",
                  std::string("LD_PRELOAD=") + GYRE_PACED_SWAP,
                  std::string("GYRE_PACED_SWAP=") + display.pacedSwap,
                  "GYRE_PACED_SWAP_LOG=" + log});
    // 300 lives: the crabs that walk the bottom cannot end the game first.
    ASSERT_TRUE(PressForPlay("F9"));
    const ShotSpeed speed = MeasureShotSpeed(x, left, top);
    std::printf("%s: shots at %.1f px/s at best, %.1f at worst (%d followed)\n", display.name,
                speed.pixelsPerSecond, speed.slowest, speed.shotsFollowed);
    ASSERT_GE(speed.shotsFollowed, 3);
    EXPECT_NEAR(speed.pixelsPerSecond, kShotPixelsPerSecond,
                kShotPixelsPerSecond * launcher().paceTolerance);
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
#endif
}

TEST_P(EndToEnd, ClosingTheWindowEndsWithZero) {
    StartOnTitle();
    x.RequestClose(x.FindWindow(kTitle));
    EXPECT_EQ(ExitCode(), 0);
}

TEST_P(EndToEnd, NoDisplayIsToldOnStandardErrorWithItsOwnStatus) {
    ASSERT_TRUE(WriteFixturePictures(dir));
    ASSERT_TRUE(StartGame(""));
    EXPECT_EQ(ExitCode(), launcher().noDisplayStatus);
    ExpectTold(launcher().noDisplayTold);
}

// A missing or malformed picture ends the start before any frame, saying
// which file and why in the error box and on stderr, with status 2: not a
// window that flashes and goes. The same checks refuse the same files on
// every row.
TEST_P(EndToEnd, MissingOrMalformedPictureIsToldAndEndsWithTwoBeforeAnyFrame) {
    const std::string huge = BmpClaiming(30000, 30000);
    const struct {
        const char* name;
        const std::string* replacement; // null: the file is missing
        const char* reason;             // and what the check found, on a line of its own
    } cases[] = {{kPictureFiles[CompletedPicture].fileName, nullptr, "no such file.\n"},
                 {kPictureFiles[KrakenPicture].fileName, &huge,
                  "larger than 16384 pixels on a side.\nIts header promises 30000 x 30000 "
                  "pixels.\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteFixturePictures(dir, c.name));
        if (c.replacement != nullptr) {
            ASSERT_TRUE(WriteBytes(dir + "/" + c.name, *c.replacement));
        }
        ASSERT_TRUE(StartGame(x.display()));
        Window box = 0;
        ASSERT_TRUE(
            WaitUntil([&] { return (box = x.FindWindow("Error")) != 0 || game.HasExited(); }));
        ASSERT_NE(box, 0u) << game.Stderr();
        // No frame ever showed: not one pixel of the clear colour.
        int width = 0, height = 0;
        x.RootSize(&width, &height);
        EXPECT_EQ(x.Shoot(0, 0, width, height).Count(kClear, 0, 0, width, height), 0);
        launcher().dismissBox(x, box);
        EXPECT_EQ(ExitCode(), 2);
        ExpectTold(std::string("Cannot load the picture \"") + c.name + "\": " + c.reason);
        launcher().cleanUp(x.display());
        RemoveDir(dir);
        dir = MakeTempDir("e2e");
        ASSERT_FALSE(dir.empty());
    }
}

// A player's folder may be named in any script, inside the system's ANSI
// code page or not: the game finds its files there, plays, and a missing
// picture is still told by its name.
TEST_P(EndToEnd, InAFolderNamedInAnyScriptItPlaysAndTellsAMissingPicture) {
    outer = dir;
    const char* const folders[] = {
        "\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0 \xD0\x98\xD0\xB3\xD1\x80\xD0\xB0",
        "\xCE\xA0\xCE\xB1\xCE\xB9\xCF\x87\xCE\xBD\xCE\xAF\xCE\xB4\xCE\xB9",
        "Fish \xF0\x9F\x90\x9F"};
    for (const char* folder : folders) {
        SCOPED_TRACE(folder);
        dir = outer + "/" + folder;
        ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
        StartOnTitle();
        ASSERT_TRUE(PressForPlay("space")) << game.Stderr();
        x.RequestClose(x.FindWindow(kTitle));
        EXPECT_EQ(ExitCode(), 0);
        launcher().cleanUp(x.display());

        ASSERT_EQ(std::remove((dir + "/gamecompleted.bmp").c_str()), 0);
        ASSERT_TRUE(StartGame(x.display()));
        Window box = 0;
        ASSERT_TRUE(
            WaitUntil([&] { return (box = x.FindWindow("Error")) != 0 || game.HasExited(); }));
        ASSERT_NE(box, 0u) << game.Stderr();
        launcher().dismissBox(x, box);
        EXPECT_EQ(ExitCode(), 2);
        ExpectTold("Cannot load the picture \"gamecompleted.bmp\": no such file.\n");
        launcher().cleanUp(x.display());
    }
}

TEST_P(EndToEnd, RefusedSwitchShowsOneMessageAndComesBackWindowed) {
    StartOnTitle();
    ASSERT_TRUE(PressForPlay("space"));
    ASSERT_TRUE(launcher().toggleMode(game, x.display()));
    Window box = 0;
    ASSERT_TRUE(WaitUntil([&] { return (box = x.FindWindow("Error")) != 0; }));
    EXPECT_EQ(x.FindWindow(kTitle), 0u) << "no game window while the message shows";
    launcher().dismissBox(x, box);
    // Back windowed, on the title screen: the game in progress is gone.
    ASSERT_TRUE(WaitUntil([&] { return ClientArea() && ScreenShows(kTitleColor); }));
    EXPECT_EQ(x.FindWindow("Error"), 0u);
    ExpectWindowed();

    // The next toggle asks for windowed again: a new window, no message.
    const Window before = x.FindWindow(kTitle);
    ASSERT_TRUE(launcher().toggleMode(game, x.display()));
    ASSERT_TRUE(WaitUntil([&] {
        const Window now = x.FindWindow(kTitle);
        return (now != 0 && now != before) || x.FindWindow("Error") != 0;
    }));
    ASSERT_TRUE(WaitUntil([&] { return ClientArea() && ScreenShows(kTitleColor); }));
    EXPECT_EQ(x.FindWindow("Error"), 0u);
    x.RequestClose(x.FindWindow(kTitle));
    EXPECT_EQ(ExitCode(), 0);
}

TEST_P(EndToEnd, RealSwitchCoversTheDisplayAndGivesItBack) {
    ASSERT_NO_FATAL_FAILURE(StartFullScreen());
    EXPECT_EQ(x.FindWindow("Error"), 0u);
    if (launcher().fullScreenAbove) {
        const Window window = x.FindWindow(kTitle);
        ASSERT_NE(window, 0u);
        EXPECT_TRUE(x.HasNetWmState(window, "_NET_WM_STATE_ABOVE")) << "always on top";
    }

    // Windowed again, on the display's own size.
    ASSERT_TRUE(launcher().toggleMode(game, x.display()));
    ASSERT_TRUE(RootIs(1024, 768));
    ASSERT_TRUE(WaitForScreen(kTitleColor));
    ExpectWindowed();

    // Full screen once more, then out through Escape on the title: the
    // display must not stay switched after the process.
    ASSERT_TRUE(launcher().toggleMode(game, x.display()));
    ASSERT_TRUE(RootIs(640, 480));
    ASSERT_TRUE(WaitUntil([&] { return ClientArea() && top == 0 && ScreenShows(kTitleColor); }));
    x.Xdotool({"mousemove", "100", "100"});
    ASSERT_TRUE(Press("Escape", [&] { return game.HasExited(); }));
    EXPECT_EQ(ExitCode(), 1);
    EXPECT_TRUE(RootIs(1024, 768));
}

TEST_P(EndToEnd, ClosingInFullScreenGivesTheDisplayBack) {
    ASSERT_NO_FATAL_FAILURE(StartFullScreen());
    x.RequestClose(x.FindWindow(kTitle));
    EXPECT_EQ(ExitCode(), 0);
    ExpectTheDisplaysOwnSize();
}

TEST_P(EndToEnd, HeldSpaceInPlayIsHeardInTheCapture) {
    const std::string capture = dir + "/captured.raw";
    std::vector<std::string> env;
    ASSERT_TRUE(launcher().captureSound(&sound, dir, capture, &env));
    ASSERT_TRUE(WriteSquareWav(dir + "/shoot.wav", 200, 12000));
    StartOnTitle(env);
    // Loud samples come only from the shot.
    EXPECT_EQ(LoudSamples(capture), 0) << "silent on the title";
    ASSERT_TRUE(PressForPlay("space"));
    ASSERT_EQ(x.Xdotool({"keydown", "space"}), 0);
    EXPECT_TRUE(WaitUntil([&] { return LoudSamples(capture) > 1000; }));
    x.Xdotool({"keyup", "space"});
}

// A key held when the window loses the keyboard is let go there and then:
// its real release lands in another window, and the game would otherwise
// hold it for ever.
TEST_P(NativeEndToEnd, AKeyHeldWhenTheWindowLosesTheKeyboardIsLetGo) {
    StartOnTitle();
    ASSERT_TRUE(PressForPlay("space"));
    const Window other = x.OpenWindow(700, 100, 200, 200);
    ASSERT_NE(other, 0u);
    const Window window = x.FindWindow(kTitle);
    ASSERT_NE(window, 0u);
    x.Focus(window);
    int startX = 0, startY = 0;
    ASSERT_TRUE(FishBox(&startX, &startY));
    ASSERT_EQ(x.Xdotool({"keydown", "Right"}), 0);
    // Held, Right turns the fish around its orbit.
    ASSERT_TRUE(WaitUntil([&] {
        int fx = 0, fy = 0;
        return FishBox(&fx, &fy) && (fx != startX || fy != startY);
    }));
    // The player turns to another window, where Right goes up in the end.
    x.Focus(other);
    // The fish comes to rest: the same place on ten screens in a row.
    int lastX = -1, lastY = -1, same = 0;
    const bool rests = WaitUntil(
        [&] {
            int fx = 0, fy = 0;
            if (!FishBox(&fx, &fy)) {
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
TEST_P(NativeEndToEnd, TheWindowHasTheMenuEntrysClassAndCarriesTheIconAtEveryInstalledSide) {
    StartOnTitle();
    const Window window = x.FindWindow(kTitle);
    ASSERT_NE(window, 0u);
    const std::string id = std::to_string(window);
    const std::vector<std::string> onDisplay = EnvironmentWith({"DISPLAY=" + x.display()});
    EXPECT_EQ(OutputOf({"xprop", "-id", id, "WM_CLASS"}, onDisplay),
              "WM_CLASS(STRING) = \"gyrelance\", \"gyrelance\"\n");
    // xprop names the sizes it prints (it leaves out the largest).
    EXPECT_NE(OutputOf({"xprop", "-id", id, "_NET_WM_ICON"}, onDisplay).find("Icon (16 x 16)"),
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

// Failures of the display under the game: each is told on stderr, in a box
// where one can still be shown, and ends with a status of its own.
TEST_P(NativeEndToEnd, GlContextTheServerRefusesIsToldAndEndsWithItsOwnStatus) {
    ASSERT_TRUE(WriteFixturePictures(dir));
    // Xvfb makes no indirect GL contexts.
    ASSERT_TRUE(StartGame(x.display(), {"LIBGL_ALWAYS_INDIRECT=1"}));
    Window box = 0;
    ASSERT_TRUE(WaitUntil([&] { return (box = x.FindWindow("Error")) != 0; })) << game.Stderr();
    launcher().dismissBox(x, box);
    EXPECT_EQ(ExitCode(), 3);
    EXPECT_NE(game.Stderr().find("Error Creating OpenGL Window\n"), std::string::npos)
        << game.Stderr();
}

TEST_P(NativeEndToEnd, LostDisplayIsToldAndEndsWithItsOwnStatus) {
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

TEST_P(NativeEndToEnd, LargestLegalPictureCostsAtMostTwiceItsPixelsAboveANormalStart) {
    // The sanitizer's quarantine would keep what the game lets go.
    const std::vector<std::string> env = {"ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=0"};
    StartOnTitle(env);
    x.RequestClose(x.FindWindow(kTitle));
    ASSERT_EQ(ExitCode(), 0);
    const long normalKb = game.PeakKb();

    const Bytes big = LargestLegalPng();
    ASSERT_FALSE(big.empty());
    ASSERT_TRUE(WriteByteFile(dir + "/titlescreen.bmp", big));
    ASSERT_TRUE(StartGame(x.display(), env));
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

TEST_P(NativeEndToEnd, TerminationInFullScreenClosesAndGivesTheDisplayBack) {
    ASSERT_NO_FATAL_FAILURE(StartFullScreen());
    game.Signal(SIGTERM);
    EXPECT_EQ(ExitCode(), 0);
    ExpectTheDisplaysOwnSize();
}

TEST_P(NativeEndToEnd, TenTogglesAndAGameLeaveNothingBehind) {
    ASSERT_TRUE(x.AddMode640x480());
    // The leak check turns a leak into a failing exit status.
    StartOnTitle({"ASAN_OPTIONS=detect_leaks=1", std::string("LSAN_OPTIONS=suppressions='") +
                                                     GYRE_LSAN_SUPP + "':print_suppressions=0"});
    for (int toggle = 1; toggle <= 10; ++toggle) {
        SCOPED_TRACE(toggle);
        ASSERT_TRUE(launcher().toggleMode(game, x.display()));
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
    EXPECT_EQ(ExitCode(120), 0) << game.Stderr();
}

// With no game running, the companion finds nothing to ask and says so.
TEST_P(CompanionEndToEnd, WithNoGameTheCompanionAsksNobody) {
    EXPECT_FALSE(launcher().toggleMode(game, x.display()));
    StartOnTitle();
    EXPECT_TRUE(launcher().toggleMode(game, x.display()));
}

} // namespace
