// The real program on a private Wayland compositor: weston with its x11
// backend inside the private Xvfb (pixman renderer, no configuration), so
// that its output is read back from the Xvfb root window and keys reach it
// through xdotool. The game runs natively (with and without a libdecor
// plugin) and through weston's XWayland. weston follows the Xvfb pointer
// only once the pointer has entered its window, which was made under it: a
// test that clicks takes the pointer out and back in first.
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "shell/game_window.h"
#include "tests/shell/fixture_files.h"
#include "tests/shell/x_session.h"
#include "tests/support/missing_tool.h"

namespace {

constexpr int kRootWidth = 1024;
constexpr int kRootHeight = 768;
constexpr int kPlayfieldPixels = 640 * 480;
constexpr const char* kSocket = "gyrelance-wayland";
constexpr PixelRgb kRingBlue{0, 0, 255};
constexpr PixelRgb kClear{0, 0, 76};
// How many full-screen requests go back and forth in a row.
constexpr int kToggles = 10;

// Walks PATH piece by piece and skips empty entries. For "/a:/b" the first colon is at 2, so the
// second piece starts at 3 and runs to the end. An unset PATH gives one empty piece and so false.
bool OnPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        const std::size_t end = dirs.find(':', start);
        const std::string dir = dirs.substr(start, end == std::string::npos ? end : end - start);
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) {
            return true;
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return false;
}

// weston on the Xvfb display, its socket and its log in a runtime folder of
// its own.
class Weston {
  public:
    // With logsProtocol, every request and event of every client goes to
    // the log as well (weston's "proto" scope).
    bool Start(const std::string& display, const std::string& runtimeDir,
               bool logsProtocol = false) {
        runtimeDir_ = runtimeDir;
        // No screen blanking: an idle output stops answering frames.
        std::vector<std::string> argv = {"weston",
                                         "--no-config",
                                         "--backend=x11-backend.so",
                                         "--use-pixman",
                                         "--width=1024",
                                         "--height=768",
                                         "--idle-time=0",
                                         std::string("--socket=") + kSocket,
                                         "--xwayland"};
        if (logsProtocol) {
            argv.push_back("--logger-scopes=log,proto");
        }
        const std::string log = runtimeDir + "/weston.log";
        pid_ = StartProcess(argv,
                            EnvironmentWith({"DISPLAY=" + display, "XDG_RUNTIME_DIR=" + runtimeDir},
                                            {"WAYLAND_DISPLAY"}),
                            log, log);
        if (pid_ < 0) {
            return false;
        }
        // Ready once its socket is there and its XWayland listens.
        return WaitUntil([&] {
            return Alive() && access((runtimeDir + "/" + kSocket).c_str(), F_OK) == 0 &&
                   !XwaylandDisplay().empty();
        });
    }

    // Asks politely, waits up to 20 seconds, then kills. Both ways reap the child, and clearing
    // the pid makes the second call, from the destructor after TearDown, do nothing.
    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            if (!WaitUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, 20.0)) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
            }
            pid_ = -1;
        }
    }
    ~Weston() { Stop(); }

    // A child that has ended is reaped here, after which the system may reuse its number. The pid
    // is therefore forgotten at once, so that a later Stop cannot hit a stranger.
    bool Alive() {
        if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
        }
        return pid_ > 0;
    }

    // ":N" of weston's XWayland, read from its log; empty until it listens.
    std::string XwaylandDisplay() const {
        const std::string log = ReadBytes(runtimeDir_ + "/weston.log");
        const std::string mark = "xserver listening on display ";
        const std::size_t at = log.find(mark);
        if (at == std::string::npos) {
            return "";
        }
        const std::size_t end = log.find_first_of(" \n", at + mark.size());
        return log.substr(at + mark.size(), end - at - mark.size());
    }

    std::string Log() const { return ReadBytes(runtimeDir_ + "/weston.log"); }

  private:
    pid_t pid_ = -1;
    std::string runtimeDir_;
};

struct Route {
    const char* name;
    bool native;      // SDL's Wayland driver; otherwise XWayland
    bool decorations; // libdecor may load its plugins
    // The title bar's close button, from the client area's top-right
    // corner: pixels to the left and above. 0 when there is no title bar.
    int closeLeft;
    int closeAbove;
};

class WaylandEndToEnd : public ::testing::TestWithParam<Route> {
  protected:
    void SetUp() override {
        if (!OnPath("weston")) {
            GYRE_MISSING_TOOL("weston is not installed: no compositor to run the game on "
                              "(scripts/deps.sh test installs it)");
        }
        ASSERT_TRUE(x.Start());
        dir = MakeTempDir("wayland-game");
        runtimeDir = MakeTempDir("wayland-runtime");
        emptyDir = MakeTempDir("wayland-no-plugins");
        ASSERT_FALSE(dir.empty() || runtimeDir.empty() || emptyDir.empty());
        ASSERT_EQ(chmod(runtimeDir.c_str(), 0700), 0);
        ASSERT_TRUE(weston.Start(x.display(), runtimeDir)) << weston.Log();
    }
    void TearDown() override {
        game.Kill();
        weston.Stop();
        x.Stop();
        RemoveDir(dir);
        RemoveDir(runtimeDir);
        RemoveDir(emptyDir);
    }

    void StartOnTitle() {
        const Route route = GetParam();
        ASSERT_TRUE(WriteFixturePictures(dir));
        // Leak reports at exit would replace the exit status that the test checks.
        std::vector<std::string> env = {"SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0",
                                        "XDG_RUNTIME_DIR=" + runtimeDir};
        // The display for the XWayland route; the native route replaces it with the outer Xvfb.
        std::string display = weston.XwaylandDisplay();
        if (route.native) {
            env.push_back("SDL_VIDEODRIVER=wayland");
            env.push_back(std::string("WAYLAND_DISPLAY=") + kSocket);
            display = x.display(); // where a message box can still be shown
        }
        // An empty plugin folder leaves libdecor nothing to load; otherwise its usual search
        // applies.
        if (!route.decorations) {
            env.push_back("LIBDECOR_PLUGIN_DIR=" + emptyDir);
        }
        ASSERT_TRUE(game.Start(GYRE_BINARY, dir, display, env));
        ASSERT_TRUE(WaitUntil([&] { return Windowed(kTitleColor); }))
            << "title pixels " << CountOnRoot(kTitleColor) << "\n"
            << game.Stderr();
    }

    int CountOnRoot(PixelRgb color) {
        return x.Shoot(0, 0, kRootWidth, kRootHeight).Count(color, 0, 0, kRootWidth, kRootHeight);
    }
    // The screen's picture covers most of the playfield: in a 640 x 480
    // window somewhere on the desktop, or scaled to the whole output.
    bool Windowed(PixelRgb color) {
        // One screenshot serves both bounds: more than 153,600 pixels and at most 307,200. The
        // upper bound is what rejects a picture still scaled to full screen.
        const int count = CountOnRoot(color);
        return !game.HasExited() && count > kPlayfieldPixels / 2 && count <= kPlayfieldPixels;
    }
    bool FullScreen(PixelRgb color) {
        // More than 614,400 pixels, twice what a window can show. Playfield and output are both
        // 4:3, so a scaled picture can fill the output.
        return !game.HasExited() && CountOnRoot(color) > 2 * kPlayfieldPixels;
    }
    bool Playing() { return CountOnRoot(kRingBlue) > 300 && CountOnRoot(kFishColor) > 300; }

    XSession x;
    Weston weston;
    GameProcess game;
    std::string dir;
    std::string runtimeDir;
    std::string emptyDir;
};

TEST_P(WaylandEndToEnd, DrawsTakesKeysTogglesFullScreenTenTimesAndEndsOnEscape) {
    StartOnTitle();
    // A failed assertion in StartOnTitle only leaves that helper, so the test has to stop itself.
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_TRUE(PressUntil(x, "space", [&] { return Playing(); })) << game.Stderr();
    ASSERT_TRUE(PressUntil(x, "Escape", [&] { return Windowed(kGameOverColor); }));
    ASSERT_TRUE(PressUntil(x, "Escape", [&] { return Windowed(kTitleColor); }));

    for (int i = 0; i < kToggles; ++i) {
        // Each request waits for its picture before the next is sent: pending signals of one kind
        // do not queue, and two in a row could arrive as one.
        game.Signal(SIGUSR1);
        ASSERT_TRUE(WaitUntil([&] { return FullScreen(kTitleColor); }))
            << "request " << i << " to full screen\n"
            << game.Stderr();
        game.Signal(SIGUSR1);
        ASSERT_TRUE(WaitUntil([&] { return Windowed(kTitleColor); }))
            << "request " << i << " back to the window\n"
            << game.Stderr();
    }

    ASSERT_TRUE(PressUntil(x, "Escape", [&] { return game.HasExited(); }));
    int code = -1;
    ASSERT_TRUE(game.WaitExit(&code));
    // Leaving from the title by Escape ends with status 1, not 0; a crash or a sanitizer's abort
    // would show as something else.
    EXPECT_EQ(code, 1) << game.Stderr();
    EXPECT_TRUE(weston.Alive());
}

// The compositor matches the window to the menu entry (gyrelance.desktop) by
// the app id natively, and by the X11 class through XWayland.
TEST_P(WaylandEndToEnd, TheWindowIsKnownByTheMenuEntrysName) {
    weston.Stop();
    ASSERT_TRUE(weston.Start(x.display(), runtimeDir, true)) << weston.Log();
    StartOnTitle();
    if (HasFatalFailure()) {
        return;
    }
    if (GetParam().native) {
        EXPECT_NE(weston.Log().find(".set_app_id(\"gyrelance\")"), std::string::npos)
            << "no app id, or another, in weston's record of the requests";
    } else {
        EXPECT_EQ(OutputOf({"xprop", "-name", kWindowTitle, "WM_CLASS"},
                           EnvironmentWith({"DISPLAY=" + weston.XwaylandDisplay()})),
                  "WM_CLASS(STRING) = \"gyrelance\", \"gyrelance\"\n");
    }
    ASSERT_TRUE(PressUntil(x, "Escape", [&] { return game.HasExited(); }));
}

// A click on the close button of the title bar (libdecor's natively,
// weston's own frame through XWayland) ends the game as a window manager's
// close does: with status 0.
TEST_P(WaylandEndToEnd, TheTitleBarsCloseButtonEndsTheGameWithZero) {
    const Route route = GetParam();
    if (route.closeLeft == 0) {
        GTEST_SKIP() << "no title bar without a decoration plugin";
    }
    StartOnTitle();
    if (HasFatalFailure()) {
        return;
    }
    // The client area: the clear colour either side of the title picture.
    int left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_TRUE(
        x.Shoot(0, 0, kRootWidth, kRootHeight).Bounds(kClear, &left, &top, &right, &bottom));
    ASSERT_NEAR(right - left, 639, 2);
    // weston's window on the Xvfb was made under the pointer, so it never saw
    // the pointer enter and takes no motion until it does: out over another
    // client's window and back in.
    ASSERT_NE(x.OpenWindow(kRootWidth - 40, kRootHeight - 40, 30, 30), 0u);
    ASSERT_EQ(
        x.Xdotool({"mousemove", std::to_string(kRootWidth - 25), std::to_string(kRootHeight - 25)}),
        0);
    ASSERT_EQ(x.Xdotool({"mousemove", std::to_string(right - route.closeLeft),
                         std::to_string(top - route.closeAbove), "mousedown", "1", "sleep", "0.1",
                         "mouseup", "1"}),
              0);
    int code = -1;
    ASSERT_TRUE(game.WaitExit(&code, 30.0)) << "still running after the close button";
    EXPECT_EQ(code, 0) << game.Stderr();
    EXPECT_TRUE(weston.Alive());
}

INSTANTIATE_TEST_SUITE_P(
    Routes, WaylandEndToEnd,
    ::testing::Values(Route{"Native", true, true, 16, 12},
                      Route{"NativeWithoutDecorationPlugins", true, false, 0, 0},
                      Route{"ThroughXWayland", false, true, 13, 14}),
    [](const ::testing::TestParamInfo<Route>& row) { return std::string(row.param.name); });

} // namespace
