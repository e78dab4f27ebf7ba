// The real gyrelance.exe under Wine on a private X server, in a folder of
// fixture files, driven with xdotool and the companion program and watched
// through screenshots. A Linux program; the test preset gives it
//   GYRE_WINDOWS_BUILD  the cross-build folder (gyrelance.exe, the companion)
//   WINEPREFIX          a prefix made by scripts/wine_prefix.sh
// Every test ends the prefix's Wine server, so the next starts on its own
// display afresh.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "shell/game_window.h"
#include "tests/shell/fixture_files.h"
#include "tests/shell/shot_speed.h"
#include "tests/shell/x_session.h"

extern char** environ;

namespace {

constexpr const char* kTitle = kWindowTitle;
constexpr PixelRgb kClear{0, 0, 76};
constexpr PixelRgb kRingBlue{0, 0, 255};
// Wine's own drivers for sound stay off unless a test brings a sound server.
// The tests' launcher (scripts/test_session.sh) hands over both sets of
// overrides from scripts/wine_env.sh, which every run under Wine shares.
std::string OverridesFrom(const char* variable) {
    const char* value = std::getenv(variable);
    return std::string("WINEDLLOVERRIDES=") + (value != nullptr ? value : "");
}
const char* SilentOverrides() {
    static const std::string setting = OverridesFrom("GYRE_WINE_SILENT_OVERRIDES");
    return setting.c_str();
}
const char* PulseOverrides() {
    static const std::string setting = OverridesFrom("GYRE_WINE_PULSE_OVERRIDES");
    return setting.c_str();
}

std::string BuildFolder() {
    const char* build = std::getenv("GYRE_WINDOWS_BUILD");
    return build != nullptr ? build : "";
}

std::string GameExe() {
    return BuildFolder() + "/shell/gyrelance.exe";
}

std::string CompanionExe() {
    return BuildFolder() + "/platform/win32/gyrelance-fullscreen.exe";
}

void EndWineServer() {
    std::system("wineserver -k >/dev/null 2>&1; wineserver -w >/dev/null 2>&1");
}

class WineEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(BuildFolder().empty()) << "GYRE_WINDOWS_BUILD is not set";
        ASSERT_NE(std::getenv("WINEPREFIX"), nullptr) << "WINEPREFIX is not set";
        ASSERT_NE(std::getenv("GYRE_WINE_SILENT_OVERRIDES"), nullptr) << "no Wine overrides set";
        ASSERT_NE(std::getenv("GYRE_WINE_PULSE_OVERRIDES"), nullptr) << "no Wine overrides set";
        ASSERT_EQ(access(GameExe().c_str(), R_OK), 0) << GameExe();
        ASSERT_TRUE(x.Start());
        dir = MakeTempDir("wine_e2e");
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override {
        game.Kill();
        EndWineServer();
        // Whatever the program did, the next test's server starts afresh;
        // put the mode back anyway, as Wine remembers it.
        RunCommand({"xrandr", "-s", "0"}, x.display());
        x.Stop();
        RemoveDir(outer.empty() ? dir : outer);
    }

    bool StartGame(const std::string& display, const char* overrides = SilentOverrides(),
                   std::vector<std::string> env = {}) {
        env.push_back(overrides);
        env.push_back("WINEDEBUG=-all");
        return game.Start("wine", dir, display, env, {GameExe()});
    }

    // Starts the program with every picture and waits for its title screen,
    // then learns where its client area is from the clear colour around it.
    void StartOnTitle(const char* overrides = SilentOverrides(),
                      std::vector<std::string> env = {}) {
        ASSERT_TRUE(WriteFixturePictures(dir));
        ASSERT_TRUE(StartGame(x.display(), overrides, env));
        ASSERT_TRUE(WaitUntil([&] { return !game.HasExited() && ClientArea(); })) << game.Stderr();
        ASSERT_TRUE(WaitForScreen(kTitleColor)) << game.Stderr();
        // Keys go to the window under the pointer when no window manager runs.
        x.Xdotool({"mousemove", std::to_string(left + 100), std::to_string(top + 100)});
    }

    // The clear colour's bounding box, which the title leaves at both sides
    // of the playfield from top to bottom; true when it spans 640 x 480.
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

    bool WaitForScreen(PixelRgb centre, double seconds = 60.0) {
        return WaitUntil([&] { return ScreenShows(centre); }, seconds);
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

    bool Press(const char* key, const std::function<bool()>& outcome) {
        return PressUntil(x, key, outcome);
    }

    bool PressForScreen(const char* key, PixelRgb centre) {
        return Press(key, [&] { return ScreenShows(centre); });
    }

    int ExitCode(double seconds = 60.0) {
        int code = -1;
        EXPECT_TRUE(game.WaitExit(&code, seconds)) << "still running";
        return code;
    }

    // The companion program in the same prefix; its exit status.
    int Companion() {
        return RunCommand({"env", "WINEDEBUG=-all", SilentOverrides(), "wine", CompanionExe()},
                          x.display());
    }

    bool RootIs(int w, int h) {
        return WaitUntil([&] {
            int width = 0, height = 0;
            x.RootSize(&width, &height);
            return width == w && height == h;
        });
    }

    XSession x;
    GameProcess game;
    std::string dir;
    std::string outer; // the folder dir lies in, when a test chose one inside
    int left = -1;
    int top = -1;
};

TEST_F(WineEndToEnd, TitleInA640x480ClientAreaUnderTheCaption) {
    StartOnTitle();
    const Window window = x.FindWindow(kTitle);
    ASSERT_NE(window, 0u) << "no window with the game's caption";
    int wx = -1, wy = -1, width = 0, height = 0;
    ASSERT_TRUE(x.Geometry(window, &wx, &wy, &width, &height));
    // Wine draws the frame inside its X window; the client area lies within.
    EXPECT_GE(left, wx);
    EXPECT_GT(top, wy) << "a caption bar above the client area";
    EXPECT_LE(left + 640, wx + width);
    EXPECT_LE(top + 480, wy + height);
    const Screenshot shot = Client();
    // The 512-wide picture in the middle, the clear colour either side.
    EXPECT_EQ(shot.At(left + 320, top + 240), kTitleColor);
    EXPECT_EQ(shot.At(left + 10, top + 240), kClear);
    EXPECT_EQ(shot.At(left + 630, top + 240), kClear);
}

TEST_F(WineEndToEnd, PlayMoveAndStepBackToTheTitleThenOutWithOne) {
    StartOnTitle();
    ASSERT_TRUE(Press("space", [&] { return PlayShows(); }));
    const Screenshot play = Client();
    // The fish stands at the bottom of the outer ring.
    int l = 0, t = 0, r = 0, b = 0;
    ASSERT_TRUE(play.Bounds(kFishColor, &l, &t, &r, &b));
    EXPECT_NEAR(l - left, 320, 4);
    EXPECT_NEAR(b - top, 429, 4);
    EXPECT_NEAR(r - l, 63, 2);

    // Right turns the fish along its orbit.
    ASSERT_EQ(x.Xdotool({"keydown", "Right"}), 0);
    EXPECT_TRUE(WaitUntil([&] {
        int l2 = 0, t2 = 0, r2 = 0, b2 = 0;
        return Client().Bounds(kFishColor, &l2, &t2, &r2, &b2) && l2 > l + 20;
    }));
    ASSERT_EQ(x.Xdotool({"keyup", "Right"}), 0);

    ASSERT_TRUE(PressForScreen("Escape", kGameOverColor));
    ASSERT_TRUE(PressForScreen("Escape", kTitleColor));
    ASSERT_TRUE(Press("Escape", [&] { return game.HasExited(); }));
    EXPECT_EQ(ExitCode(), 1);
}

TEST_F(WineEndToEnd, ClosingTheWindowEndsWithZero) {
    StartOnTitle();
    x.RequestClose(x.FindWindow(kTitle));
    EXPECT_EQ(ExitCode(), 0);
}

TEST_F(WineEndToEnd, WithNoDisplayTheCreationFailureIsReported) {
    ASSERT_TRUE(WriteFixturePictures(dir));
    // Under Wine the class registers without a display; the window does not.
    ASSERT_TRUE(StartGame(""));
    EXPECT_EQ(ExitCode(), 3);
    EXPECT_NE(game.Stderr().find("Error: Error Creating OpenGL Window\n"), std::string::npos)
        << game.Stderr();
}

// A missing or malformed picture ends the start before any frame, saying
// which file and why in the error box and on stderr, with status 2, as on
// Linux: the same checks refuse the same files before OLE sees them.
TEST_F(WineEndToEnd, MissingOrMalformedPictureIsToldAndEndsWithTwo) {
    const std::string huge = BmpClaiming(30000, 30000);
    const struct {
        const char* name;
        const std::string* replacement; // null: the file is missing
        const char* reason;
    } cases[] = {{"gamecompleted.bmp", nullptr, "no such file"},
                 {"enemy_kraken.bmp", &huge, "larger than 16384 pixels on a side"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteFixturePictures(dir, c.name));
        if (c.replacement != nullptr) {
            std::ofstream out(dir + "/" + c.name, std::ios::binary);
            out << *c.replacement;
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
        x.Xdotool({"mousemove", "1", "1"});
        ASSERT_EQ(x.Xdotool({"key", "Return"}), 0);
        EXPECT_EQ(ExitCode(), 2);
        EXPECT_NE(game.Stderr().find(std::string("Cannot load the picture \"") + c.name +
                                     "\": " + c.reason + "."),
                  std::string::npos)
            << game.Stderr();
        RemoveDir(dir);
        dir = MakeTempDir("wine_e2e");
        ASSERT_FALSE(dir.empty());
    }
}

// A player's folder may be named in any script, inside the system's ANSI
// code page or not: the game finds its files there, plays, and a missing
// picture is still told by its name.
TEST_F(WineEndToEnd, InAFolderNamedInAnyScriptItPlaysAndTellsAMissingPicture) {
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
        ASSERT_TRUE(Press("space", [&] { return PlayShows(); })) << game.Stderr();
        x.RequestClose(x.FindWindow(kTitle));
        EXPECT_EQ(ExitCode(), 0);
        EndWineServer();

        ASSERT_EQ(std::remove((dir + "/gamecompleted.bmp").c_str()), 0);
        ASSERT_TRUE(StartGame(x.display()));
        ASSERT_TRUE(WaitUntil([&] { return x.FindWindow("Error") != 0 || game.HasExited(); }));
        ASSERT_NE(x.FindWindow("Error"), 0u) << game.Stderr();
        x.Xdotool({"mousemove", "1", "1"});
        ASSERT_EQ(x.Xdotool({"key", "Return"}), 0);
        EXPECT_EQ(ExitCode(), 2);
        EXPECT_NE(
            game.Stderr().find("Cannot load the picture \"gamecompleted.bmp\": no such file."),
            std::string::npos)
            << game.Stderr();
        EndWineServer();
    }
}

TEST_F(WineEndToEnd, RefusedSwitchShowsItsBoxAndComesBackWindowed) {
    // No game yet: the companion finds nothing to ask.
    EXPECT_EQ(Companion(), 1);
    StartOnTitle();
    ASSERT_TRUE(Press("space", [&] { return PlayShows(); }));
    ASSERT_EQ(Companion(), 0);
    Window box = 0;
    ASSERT_TRUE(WaitUntil([&] { return (box = x.FindWindow("Error")) != 0; }));
    EXPECT_EQ(x.FindWindow(kTitle), 0u) << "no game window while the message shows";
    // Plain key: a key sent to a window that then closes stays stuck down.
    x.Xdotool({"mousemove", "1", "1"});
    ASSERT_EQ(x.Xdotool({"key", "Return"}), 0);
    // Back windowed, on the title screen: the game in progress is gone.
    ASSERT_TRUE(WaitUntil([&] { return ClientArea() && ScreenShows(kTitleColor); }));
    EXPECT_EQ(x.FindWindow("Error"), 0u);
    EXPECT_GT(top, 0) << "windowed, under a caption";
    int width = 0, height = 0;
    x.RootSize(&width, &height);
    EXPECT_EQ(width, 1024);
    x.RequestClose(x.FindWindow(kTitle));
    EXPECT_EQ(ExitCode(), 0);
}

TEST_F(WineEndToEnd, RealSwitchCoversTheScreenAndTheCompanionTogglesBack) {
    ASSERT_TRUE(x.AddMode640x480());
    StartOnTitle();
    ASSERT_EQ(Companion(), 0);
    ASSERT_TRUE(RootIs(640, 480));
    // The whole screen is the playfield: clear colour from corner to corner.
    ASSERT_TRUE(WaitUntil([&] { return ClientArea() && left == 0 && top == 0; }));
    ASSERT_TRUE(WaitForScreen(kTitleColor));
    EXPECT_EQ(x.FindWindow("Error"), 0u);

    ASSERT_EQ(Companion(), 0);
    ASSERT_TRUE(RootIs(1024, 768));
    ASSERT_TRUE(WaitUntil([&] { return ClientArea() && top > 0; }));
    ASSERT_TRUE(WaitForScreen(kTitleColor));

    // Full screen once more, then out through Escape on the title: the
    // display must not stay switched after the process.
    ASSERT_EQ(Companion(), 0);
    ASSERT_TRUE(RootIs(640, 480));
    ASSERT_TRUE(WaitUntil([&] { return ClientArea() && top == 0; }));
    x.Xdotool({"mousemove", "100", "100"});
    ASSERT_TRUE(Press("Escape", [&] { return game.HasExited(); }));
    EXPECT_EQ(ExitCode(), 1);
    EXPECT_TRUE(RootIs(1024, 768));
}

TEST_F(WineEndToEnd, ClosingInFullScreenGivesTheDisplayBack) {
    ASSERT_TRUE(x.AddMode640x480());
    StartOnTitle();
    ASSERT_EQ(Companion(), 0);
    ASSERT_TRUE(RootIs(640, 480));
    ASSERT_TRUE(WaitUntil([&] { return ClientArea() && top == 0; }));
    x.RequestClose(x.FindWindow(kTitle));
    EXPECT_EQ(ExitCode(), 0);
    int width = 0, height = 0;
    x.RootSize(&width, &height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
}

// A PulseAudio of the test's own with a null sink, and a recording of what
// reaches it.
class PrivateSoundServer {
  public:
    bool Start(const std::string& folder) {
        runtime_ = folder + "/pulse";
        if (std::system(("mkdir -p '" + runtime_ + "'").c_str()) != 0) {
            return false;
        }
        socket_ = runtime_ + "/native";
        server_ =
            Spawn({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                   "--disable-shm=yes", "-L", "module-null-sink sink_name=gyre rate=44100", "-L",
                   "module-native-protocol-unix socket=" + socket_});
        if (server_ <= 0) {
            return false;
        }
        return WaitUntil([&] { return Pactl({"info"}) == 0; }, 30.0);
    }
    // Records the sink's monitor into file as 16-bit stereo at 44100 Hz.
    bool Record(const std::string& file) {
        // The shell's own redirection comes after the spawn's stdout.
        recorder_ = Spawn({"sh", "-c",
                           "exec parec -d gyre.monitor --raw --latency-msec=20 --format=s16le "
                           "--rate=44100 --channels=2 > '" +
                               file + "'"});
        return recorder_ > 0;
    }
    std::string ServerSetting() const { return "PULSE_SERVER=unix:" + socket_; }
    void Stop() {
        for (pid_t* pid : {&recorder_, &server_}) {
            if (*pid > 0) {
                kill(*pid, SIGINT);
                int status = 0;
                waitpid(*pid, &status, 0);
                *pid = -1;
            }
        }
    }
    ~PrivateSoundServer() { Stop(); }

  private:
    std::vector<std::string> Environment() const {
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            env.emplace_back(*e);
        }
        env.push_back("PULSE_RUNTIME_PATH=" + runtime_);
        env.push_back("PULSE_STATE_PATH=" + runtime_);
        env.push_back("HOME=" + runtime_);
        env.push_back(ServerSetting());
        return env;
    }
    pid_t Spawn(std::vector<std::string> argv) const {
        argv = EndingWithTest(std::move(argv));
        std::vector<std::string> env = Environment();
        std::vector<char*> args;
        for (std::string& a : argv) {
            args.push_back(a.data());
        }
        args.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& e : env) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        return failed == 0 ? pid : -1;
    }
    int Pactl(std::vector<std::string> args) const {
        args.insert(args.begin(), "pactl");
        const pid_t pid = Spawn(args);
        int status = 0;
        if (pid <= 0 || waitpid(pid, &status, 0) != pid) {
            return -1;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string runtime_;
    std::string socket_;
    pid_t server_ = -1;
    pid_t recorder_ = -1;
};

TEST_F(WineEndToEnd, HeldSpaceInPlayIsHeardInTheCapture) {
    PrivateSoundServer sound;
    ASSERT_TRUE(sound.Start(dir));
    const std::string capture = dir + "/captured.raw";
    ASSERT_TRUE(sound.Record(capture));
    ASSERT_TRUE(WriteSquareWav(dir + "/shoot.wav", 200, 12000));
    // Loud samples come only from the shot.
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
    StartOnTitle(PulseOverrides(), {sound.ServerSetting()});
    EXPECT_EQ(loudSamples(), 0) << "silent on the title";
    ASSERT_TRUE(Press("space", [&] { return PlayShows(); }));
    ASSERT_EQ(x.Xdotool({"keydown", "space"}), 0);
    EXPECT_TRUE(WaitUntil([&] { return loudSamples() > 1000; }));
    x.Xdotool({"keyup", "space"});
}

// One game on both builds: the Windows program's tick count is the
// desktop's own, the Linux one's keeps its cadence, so a shot crosses at
// 320 px/s in both, measured one after the other on the same server.
TEST_F(WineEndToEnd, ShotsCrossAtThreeHundredTwentyPixelsASecondAsOnLinux) {
    StartOnTitle();
    // 300 lives: the crabs that walk the bottom cannot end the game first.
    ASSERT_TRUE(Press("F9", [&] { return PlayShows(); }));
    const ShotSpeed windows = MeasureShotSpeed(x, left, top);
    std::printf(
        "Windows build under Wine: shots at %.1f px/s at best, %.1f at worst (%d followed)\n",
        windows.pixelsPerSecond, windows.slowest, windows.shotsFollowed);
    game.Kill();
    EndWineServer();

    ASSERT_TRUE(game.Start(GYRE_LINUX_BINARY, dir, x.display(),
                           {"SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"}));
    ASSERT_TRUE(WaitUntil([&] { return !game.HasExited() && ClientArea(); })) << game.Stderr();
    ASSERT_TRUE(WaitForScreen(kTitleColor)) << game.Stderr();
    x.Xdotool({"mousemove", std::to_string(left + 100), std::to_string(top + 100)});
    ASSERT_TRUE(Press("F9", [&] { return PlayShows(); }));
    const ShotSpeed onLinux = MeasureShotSpeed(x, left, top);
    std::printf("Linux build: shots at %.1f px/s at best, %.1f at worst (%d followed)\n",
                onLinux.pixelsPerSecond, onLinux.slowest, onLinux.shotsFollowed);

    ASSERT_GE(windows.shotsFollowed, 3);
    ASSERT_GE(onLinux.shotsFollowed, 3);
    EXPECT_NEAR(windows.pixelsPerSecond, kShotPixelsPerSecond, kShotPixelsPerSecond * 0.10);
    EXPECT_NEAR(windows.pixelsPerSecond, onLinux.pixelsPerSecond, onLinux.pixelsPerSecond * 0.05);
}

} // namespace
