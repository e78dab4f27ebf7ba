// Signals sent to the real program under a private X server, in every state
// it can be in: starting, loading pictures (windowed and in full screen),
// with a message box open, in full screen. Uses the end-to-end helpers of
// tests/shell (XSession, GameProcess, the fixture pictures).
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "shell/game_window.h"
#include "tests/platform/picture_samples.h"
#include "tests/shell/fixture_files.h"
#include "tests/shell/x_session.h"

namespace {

constexpr const char* kTitle = kWindowTitle;
constexpr PixelRgb kClear{0, 0, 76};
// An end request is met within a second; the rest is slack for a loaded
// machine and for the polling.
constexpr double kMostSecondsToEnd = 1.5;
const char* const kSprites[] = {"fish.bmp",
                                "bullet.bmp",
                                "enemy_bullet.bmp",
                                "enemy_cancer.bmp",
                                "enemy_cancerbullet.bmp",
                                "enemy_jellyfish.bmp",
                                "enemy_kraken.bmp",
                                "enemy_seastar.bmp"};

std::string ProcStatusField(pid_t pid, const char* field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.compare(0, key.size(), key) == 0) {
            std::istringstream rest(line.substr(key.size()));
            std::string value;
            rest >> value;
            return value;
        }
    }
    return "";
}

bool RunsTheGame(pid_t pid) {
    char target[4096] = {};
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
    const std::string exe(target, n > 0 ? static_cast<std::size_t>(n) : 0);
    return exe.size() >= 9 && exe.compare(exe.size() - 9, 9, "gyrelance") == 0;
}

bool Blocks(pid_t pid, int signal) {
    const std::string mask = ProcStatusField(pid, "SigBlk");
    return !mask.empty() && ((std::stoull(mask, nullptr, 16) >> (signal - 1)) & 1u) != 0;
}

class SignalEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(x.Start());
        dir = MakeTempDir("signals");
        ASSERT_FALSE(dir.empty());
        ASSERT_TRUE(WriteFixturePictures(dir));
    }
    void TearDown() override {
        game.Kill();
        x.Stop();
        RemoveDir(dir);
    }

    // The sprites as 4096 x 2048 JPEGs of 100 scans under their BMP names:
    // the decoder walks 100 times over 131072 blocks for each, a third of a
    // second a sprite in any build (the time is the system decoder's), so
    // every window cycle loads for seconds, far past the end request's
    // grace, with a main thread that answers nothing.
    void MakeSpritesSlowToLoad() {
        const Bytes big = EncodeManyScanJpeg(4096, 2048);
        for (const char* name : kSprites) {
            ASSERT_TRUE(WriteByteFile(dir + "/" + name, big));
        }
    }

    void StartGame(std::vector<std::string> env = {}) {
        env.push_back("SDL_AUDIODRIVER=dummy");
        env.push_back("ASAN_OPTIONS=detect_leaks=0");
        ASSERT_TRUE(game.Start(GYRE_BINARY, dir, x.display(), env));
    }

    // SDL's video starts on its dummy driver, which shows nothing: the
    // window class is refused and the start-up error box comes up before
    // the window system could watch for signals.
    void StartOnTheStartUpErrorBox() {
        StartGame({"SDL_VIDEODRIVER=dummy"});
        ASSERT_TRUE(WaitUntil([&] { return x.FindWindow("Error") != 0; })) << game.Stderr();
    }

    // Any process still running the game in its folder: a leftover box.
    bool GameLeftInItsFolder() {
        char real[4096] = {};
        if (realpath(dir.c_str(), real) == nullptr) {
            return false;
        }
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            const std::string name = entry.path().filename();
            if (name.find_first_not_of("0123456789") != std::string::npos) {
                continue;
            }
            const pid_t pid = static_cast<pid_t>(std::stol(name));
            char cwd[4096] = {};
            const std::string link = "/proc/" + name + "/cwd";
            const ssize_t n = readlink(link.c_str(), cwd, sizeof cwd - 1);
            if (n > 0 && std::string(cwd, static_cast<std::size_t>(n)) == real &&
                RunsTheGame(pid) && ProcStatusField(pid, "State") != "Z") {
                return true;
            }
        }
        return false;
    }

    bool TitleShows() {
        const Screenshot shot = x.Shoot(0, 0, 640, 480);
        return !game.HasExited() && shot.At(320, 240) == kTitleColor && shot.At(4, 470) == kClear;
    }

    bool RootIs(int width, int height) {
        int w = 0;
        int h = 0;
        x.RootSize(&w, &h);
        return w == width && h == height;
    }

    // Sends the signal and waits for the end; the seconds it took, and the
    // exit status in *code (128 + signal when it died of one).
    double SignalAndTimeTheEnd(int signal, int* code) {
        const auto sent = std::chrono::steady_clock::now();
        game.Signal(signal);
        EXPECT_TRUE(game.WaitExit(code, 30.0)) << "still running";
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
    }

    XSession x;
    GameProcess game;
    std::string dir;
};

TEST_F(SignalEndToEnd, ToggleBeforeTheWindowSystemRunsIsNeverFatal) {
    ASSERT_TRUE(x.AddMode640x480());
    StartGame();
    // The earliest moment the process is ours and has run main's first
    // instruction: the toggle shows as blocked. Polled without pause.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool blocked = false;
    while (!blocked && std::chrono::steady_clock::now() < limit && !game.HasExited()) {
        blocked = RunsTheGame(game.pid()) && Blocks(game.pid(), SIGUSR1);
    }
    ASSERT_TRUE(blocked);
    const std::string threads = ProcStatusField(game.pid(), "Threads");
    game.Signal(SIGUSR1);
    std::printf("toggle sent with %s thread(s) running\n", threads.c_str());
    // The game comes up, windowed or in full screen, and stays.
    ASSERT_TRUE(WaitUntil([&] { return TitleShows() || game.HasExited(); })) << game.Stderr();
    EXPECT_FALSE(game.HasExited()) << game.Stderr();
    // End requests are blocked with it.
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        EXPECT_TRUE(Blocks(game.pid(), signal)) << signal;
    }
}

TEST_F(SignalEndToEnd, TerminationWhilePicturesLoadEndsWithinASecond) {
    MakeSpritesSlowToLoad();
    StartGame();
    // The window is there before the pictures are: loading has begun.
    ASSERT_TRUE(WaitUntil([&] { return x.FindWindow(kTitle) != 0 || game.HasExited(); }));
    ASSERT_FALSE(TitleShows()) << "loaded already; the pictures are too fast to load";
    int code = -1;
    const double seconds = SignalAndTimeTheEnd(SIGTERM, &code);
    std::printf("SIGTERM while loading: ended in %.3f s with status %d\n", seconds, code);
    EXPECT_LT(seconds, kMostSecondsToEnd);
    EXPECT_EQ(code, 128 + SIGTERM);
}

TEST_F(SignalEndToEnd, TerminationWhileLoadingInFullScreenGivesTheDisplayBack) {
    ASSERT_TRUE(x.AddMode640x480());
    MakeSpritesSlowToLoad();
    StartGame();
    ASSERT_TRUE(WaitUntil([&] { return TitleShows(); }, 120.0)) << game.Stderr();
    // The switch makes a new window, which loads every picture again.
    game.Signal(SIGUSR1);
    ASSERT_TRUE(WaitUntil([&] { return RootIs(640, 480); }));
    ASSERT_FALSE(TitleShows()) << "reloaded already; the pictures are too fast to load";
    int code = -1;
    const double seconds = SignalAndTimeTheEnd(SIGTERM, &code);
    std::printf("SIGTERM while loading in full screen: ended in %.3f s with status %d\n", seconds,
                code);
    EXPECT_LT(seconds, kMostSecondsToEnd);
    EXPECT_EQ(code, 128 + SIGTERM);
    EXPECT_TRUE(RootIs(1024, 768));
}

TEST_F(SignalEndToEnd, TerminationWithTheRefusedSwitchMessageOpenEndsAndTakesTheMessage) {
    // No 640 x 480 mode: the switch is refused and says so in a message box.
    StartGame();
    ASSERT_TRUE(WaitUntil([&] { return TitleShows(); })) << game.Stderr();
    game.Signal(SIGUSR1);
    ASSERT_TRUE(WaitUntil([&] { return x.FindWindow("Error") != 0; }));
    int code = -1;
    const double seconds = SignalAndTimeTheEnd(SIGTERM, &code);
    std::printf("SIGTERM with the message box open: ended in %.3f s with status %d\n", seconds,
                code);
    EXPECT_LT(seconds, kMostSecondsToEnd);
    EXPECT_EQ(code, 128 + SIGTERM);
    // The box lived in a process of its own; it goes with the game.
    EXPECT_TRUE(WaitUntil([&] { return x.FindWindow("Error") == 0; }, 10.0));
    EXPECT_TRUE(RootIs(1024, 768));
}

TEST_F(SignalEndToEnd, EveryEndRequestWithTheStartUpErrorBoxOpenEndsWithinASecond) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        StartOnTheStartUpErrorBox();
        if (HasFatalFailure()) {
            return;
        }
        int code = -1;
        const double seconds = SignalAndTimeTheEnd(signal, &code);
        std::printf("signal %d with the start-up error box open: ended in %.3f s with status %d\n",
                    signal, seconds, code);
        EXPECT_LT(seconds, kMostSecondsToEnd);
        EXPECT_EQ(code, 128 + signal);
        EXPECT_TRUE(WaitUntil([&] { return x.FindWindow("Error") == 0; }, 10.0));
    }
}

// A parent may leave an end signal ignored (a shell's `game &` ignores
// SIGINT, nohup SIGHUP); the box still ends on it, as on the others.
TEST_F(SignalEndToEnd, EveryEndRequestInheritedAsIgnoredStillEndsTheStartUpErrorBox) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        game.InheritIgnored({signal});
        StartOnTheStartUpErrorBox();
        if (HasFatalFailure()) {
            return;
        }
        int code = -1;
        const double seconds = SignalAndTimeTheEnd(signal, &code);
        std::printf("signal %d inherited as ignored, start-up error box open: ended in %.3f s "
                    "with status %d\n",
                    signal, seconds, code);
        EXPECT_LT(seconds, kMostSecondsToEnd);
        EXPECT_EQ(code, 128 + signal);
        EXPECT_TRUE(WaitUntil([&] { return x.FindWindow("Error") == 0; }, 10.0));
        game.Kill(); // one that hung goes before the next starts
    }
}

TEST_F(SignalEndToEnd, KilledOutrightWithAMessageBoxOpenLeavesNoBoxBehind) {
    StartOnTheStartUpErrorBox();
    ASSERT_TRUE(GameLeftInItsFolder()) << "the check finds the running game";
    int code = -1;
    SignalAndTimeTheEnd(SIGKILL, &code);
    EXPECT_EQ(code, 128 + SIGKILL);
    EXPECT_TRUE(WaitUntil([&] { return x.FindWindow("Error") == 0; }, 10.0));
    EXPECT_TRUE(WaitUntil([&] { return !GameLeftInItsFolder(); }, 10.0));
}

TEST_F(SignalEndToEnd, EveryEndRequestInFullScreenGivesTheDisplayBack) {
    ASSERT_TRUE(x.AddMode640x480());
    for (int signal : {SIGHUP, SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        StartGame();
        ASSERT_TRUE(WaitUntil([&] { return TitleShows(); })) << game.Stderr();
        game.Signal(SIGUSR1);
        ASSERT_TRUE(WaitUntil([&] { return RootIs(640, 480); }));
        ASSERT_TRUE(WaitUntil([&] { return TitleShows(); }));
        int code = -1;
        const double seconds = SignalAndTimeTheEnd(signal, &code);
        std::printf("signal %d in full screen: ended in %.3f s with status %d\n", signal, seconds,
                    code);
        EXPECT_LT(seconds, kMostSecondsToEnd);
        // The loop answers: the program leaves through its own tear-down.
        EXPECT_EQ(code, 0) << game.Stderr();
        EXPECT_TRUE(WaitUntil([&] { return RootIs(1024, 768); }, 5.0));
    }
}

} // namespace
