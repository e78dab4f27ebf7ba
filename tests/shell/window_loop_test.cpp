// The window loop over the scripted window layer: the failure table,
// the cycles a toggle makes and what the display mode does in each.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#include "game/game_files.h"
#include "game/game_world.h"
#include "game/outcalls.h"
#include "platform/scripted/window_scripted.h"
#include "shell/game_window.h"
#include "shell/gl_window.h"
#include "shell/init_game.h"
#include "shell/window_loop.h"
#include "shell/window_proc.h"
#include "tests/shell/fixture_files.h"

namespace {

// Plays scripted messages and refusals to RunWindowLoop and checks its exit status, the logged
// platform calls and the state left behind. A test fills in the global `scripted`, calls Run(),
// then reads `scripted.log` through Messages(), CountCalls() and FindCall(). Each inner list in
// `scripted.scripts` feeds one window: a toggle ends that list and a new window takes the next,
// while a close ends the run. The script, the game world and the working folder are shared by the
// whole process, so the reset has to come before a test sets its refusals.
constexpr const char* kTitle = kWindowTitle;

// Runs in a folder of fixture pictures, back in the old folder afterwards.
class WindowLoopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetScriptedWindowLayer();
        std::error_code error;
        oldDir = std::filesystem::current_path(error);
        ASSERT_FALSE(error) << error.message();
        dir = MakeTempDir("winmain");
        ASSERT_FALSE(dir.empty());
        ASSERT_TRUE(WriteFixturePictures(dir));
        // The pictures are opened by bare file name, so the working folder decides which ones the
        // loop finds.
        ASSERT_EQ(chdir(dir.c_str()), 0);
    }
    void TearDown() override {
        std::error_code error;
        // Leaves the folder before it is removed. If that fails, the assertion returns early and
        // the folder stays.
        std::filesystem::current_path(oldDir, error);
        ASSERT_FALSE(error) << error.message();
        RemoveDir(dir);
    }

    static int Run() { return RunWindowLoop(nullptr); }

    // Picks the error boxes out of the log in the order they were shown. `rfind` with position 0
    // matches only at the start of a line, and 11 is the length of "MessageBox " with its space,
    // so "MessageBox Error: x" gives "Error: x".
    std::vector<std::string> Messages() const {
        std::vector<std::string> boxes;
        for (const std::string& line : scripted.log) {
            if (line.rfind("MessageBox ", 0) == 0) {
                boxes.push_back(line.substr(11));
            }
        }
        return boxes;
    }

    std::filesystem::path oldDir;
    std::string dir;
};

// A step is a message with its wParam and lParam. These three carry no parameters.
const ScriptedStep kPaint{kMsgPaint, 0, 0};
const ScriptedStep kToggle{kMsgToggleFullScreen, 0, 0};
const ScriptedStep kClose{kMsgClose, 0, 0};

TEST_F(WindowLoopTest, RefusedRegistrationShowsBothMessagesAndEndsWithMinusOne) {
    scripted.refuseRegistration = true;
    EXPECT_EQ(Run(), -1);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Error: RegisterClassEx Failed!",
                                                    "Error: Error Registering Window Class!"}));
    EXPECT_EQ(CountCalls("CreateWindow"), 0);
}

// One row per step that can be refused. `refuse` points to a flag of the scripted layer, so a
// single loop can set a different flag for each row.
struct CreationFailure {
    const char* name;
    bool ScriptedWindowLayer::*refuse;
};

TEST_F(WindowLoopTest, FailedCreationUnwindsAndEndsWithItsOwnStatus) {
    // The rows follow the order in which a window is built, so each later one leaves more to undo:
    // a refused surface leaves a window, a refused MakeCurrent a window, a surface and a context.
    const CreationFailure failures[] = {
        {"window", &ScriptedWindowLayer::refuseWindow},
        {"surface", &ScriptedWindowLayer::refuseSurface},
        {"pixel format choice", &ScriptedWindowLayer::refusePixelFormatChoice},
        {"pixel format", &ScriptedWindowLayer::refusePixelFormat},
        {"context", &ScriptedWindowLayer::refuseContext},
        {"making it current", &ScriptedWindowLayer::refuseMakeCurrent},
    };
    for (const CreationFailure& failure : failures) {
        SCOPED_TRACE(failure.name);
        // Clears the refusal and the log of the row before; otherwise the counts below would add
        // up over the rows.
        ResetScriptedWindowLayer();
        scripted.*failure.refuse = true;
        EXPECT_EQ(Run(), kExitNoGlWindow);
        EXPECT_EQ(Messages(), (std::vector<std::string>{"Error: Error Creating OpenGL Window"}));
        EXPECT_EQ(scripted.liveWindows, 0);
        EXPECT_EQ(scripted.liveContexts, 0);
        EXPECT_EQ(CountCalls("ShowWindow"), 0);
        EXPECT_EQ(CountCalls("UnregisterClass OpenGL"), 1);
        EXPECT_FALSE(isProgramLooping);
        // Windowed: the display was never touched.
        EXPECT_EQ(CountCalls("RestoreDisplayMode"), 0);
    }
}

TEST_F(WindowLoopTest, WindowedCycleCreatesShowsAndClosesWithZero) {
    // Two paints must give exactly two SwapBuffers lines in the log below.
    scripted.scripts = {{kPaint, kPaint, kClose}};
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(scripted.scriptsRunOut, 0);
    // Hidden until the context is current; the outer size is grown from the
    // 640 x 480 client area.
    const std::vector<std::string> expected = {
        "RegisterClass OpenGL",
        "AdjustWindowRect",
        std::string("CreateWindow overlapped 0,0 656x518 OpenGL ") + kTitle,
        "GetSurface",
        "ChoosePixelFormat 32/16 double",
        "SetPixelFormat 5",
        "CreateGlContext",
        "MakeCurrent",
        "ShowWindow",
        "SwapBuffers",
        "SwapBuffers",
        "PostMessage 18",
        "MakeCurrent none",
        "DeleteGlContext",
        "ReleaseSurface",
        "DestroyWindow",
        "UnregisterClass OpenGL",
    };
    // Compares the whole log, so an extra call or a changed order fails too. The teardown runs in
    // reverse: the context is let go before it is deleted, and the surface is released before its
    // window is destroyed.
    EXPECT_EQ(scripted.log, expected);
    EXPECT_EQ(gameWorld.state, TitleScreen);
}

// A picture that cannot be loaded ends the start before any frame, with the
// file and the reason in the error box and exit status 2; nothing after it
// is loaded.
TEST_F(WindowLoopTest, UnloadablePictureEndsBeforeAnyFrameSayingWhichAndWhy) {
    struct Case {
        const char* name;
        PictureId picture;
        const char* contents; // null: the file is missing
        const char* message;
    };
    const Case cases[] = {
        {"Missing", CompletedPicture, nullptr,
         "Error: Cannot load the picture \"gamecompleted.bmp\": no such file."},
        {"NotAPicture", FishPicture, "not a picture at all\n",
         "Error: Cannot load the picture \"fish.bmp\": not a BMP, PNG, JPEG or GIF file."},
        {"Empty", TitlePicture, "",
         "Error: Cannot load the picture \"titlescreen.bmp\": not a BMP, PNG, JPEG or GIF file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetScriptedWindowLayer();
        // Puts back the picture that the case before removed or overwrote, so that only one is bad
        // at a time.
        ASSERT_TRUE(WriteFixturePictures("."));
        const char* file = kPictureFiles[c.picture].fileName;
        if (c.contents == nullptr) {
            ASSERT_EQ(unlink(file), 0);
        } else {
            ASSERT_TRUE(WriteBytes(file, c.contents));
        }
        // The paint is there to be ignored: the window has been shown once by then, yet no frame
        // may be swapped.
        scripted.scripts = {{kPaint, kClose}};
        EXPECT_EQ(Run(), 2);
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(CountCalls("ShowWindow"), 1);
        EXPECT_EQ(CountCalls("SwapBuffers"), 0);
        EXPECT_EQ(CountCalls("DestroyWindow"), 1);
        EXPECT_EQ(scripted.liveContexts, 0);
        for (const ImageSurface* surface : kPictureSurfaces) {
            EXPECT_EQ(surface->pixels, nullptr) << "given back";
        }
    }
}

TEST_F(WindowLoopTest, ToggleRebuildsInTheOtherModeAndBack) {
    // Three windows: windowed, full screen, windowed again.
    scripted.scripts = {{kPaint, kToggle}, {kPaint, kToggle}, {kPaint, kClose}};
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(scripted.scriptsRunOut, 0);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(CountCalls("CreateWindow"), 3);
    EXPECT_EQ(scripted.liveWindows, 0);
    EXPECT_EQ(scripted.liveContexts, 0);

    // The checks below go by position: the display changes first, then the cursor is hidden, then
    // the pop-up is created at that size.
    const int second = FindCall("ChangeDisplayMode 640x480x32");
    ASSERT_GE(second, 0);
    EXPECT_EQ(scripted.log[static_cast<std::size_t>(second) + 1], "ShowCursor 0");
    // Full screen: an unadjusted pop-up over the whole display.
    EXPECT_EQ(scripted.log[static_cast<std::size_t>(second) + 2],
              std::string("CreateWindow popup topmost 0,0 640x480 OpenGL ") + kTitle);
    // On the way back the window is destroyed before the display mode is restored, and the cursor
    // returns last.
    const int restored = FindCall("RestoreDisplayMode", second);
    ASSERT_GT(restored, second);
    EXPECT_EQ(scripted.log[static_cast<std::size_t>(restored) - 1], "DestroyWindow");
    EXPECT_EQ(scripted.log[static_cast<std::size_t>(restored) + 1], "ShowCursor 1");
    // The third window is windowed again, and its end leaves the display.
    EXPECT_GT(FindCall("CreateWindow overlapped", restored), restored);
    EXPECT_EQ(CountCalls("ChangeDisplayMode"), 1);
    EXPECT_EQ(CountCalls("RestoreDisplayMode"), 1);
}

TEST_F(WindowLoopTest, RefusedSwitchIsShownOnceAndTheNextToggleAsksForWindowed) {
    scripted.refuseModeSwitch = true;
    // The first toggle asks for full screen, is refused and gets a window instead. The second
    // flips the request back to windowed, so the mode switch is tried once in all, not twice.
    scripted.scripts = {{kToggle}, {kPaint, kToggle}, {kPaint, kClose}};
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"Error: Mode Switch Failed.\nRunning In Windowed Mode."}));
    EXPECT_EQ(CountCalls("ChangeDisplayMode"), 1);
    EXPECT_EQ(CountCalls("CreateWindow overlapped"), 3);
    EXPECT_EQ(CountCalls("ShowCursor"), 0);
    EXPECT_EQ(CountCalls("RestoreDisplayMode"), 0);
}

TEST_F(WindowLoopTest, FailedCreationAfterASwitchPutsTheDisplayBack) {
    // The first window comes up; the full-screen one after the toggle gets
    // no context.
    scripted.refuseContext = true;
    // Refusals start with the second window, so the first gets its context. The script needs one
    // list only, as the second window never reaches its messages.
    scripted.refusalsFromWindow = 2;
    scripted.scripts = {{kPaint, kToggle}};
    EXPECT_EQ(Run(), kExitNoGlWindow);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Error: Error Creating OpenGL Window"}));
    const int switched = FindCall("ChangeDisplayMode");
    ASSERT_GE(switched, 0);
    const int restored = FindCall("RestoreDisplayMode", switched);
    ASSERT_GT(restored, switched);
    EXPECT_GT(FindCall("ShowCursor 1", restored), restored);
    EXPECT_EQ(scripted.liveWindows, 0);
    EXPECT_EQ(scripted.liveContexts, 0);
}

TEST_F(WindowLoopTest, KeysHeldAcrossAToggleAreReleasedInTheNewWindow) {
    // No key-up is scripted, so entries 37 and 32 can only be back at 0 because the change of
    // window cleared them.
    scripted.scripts = {{{kMsgKeyDown, 37, 0}, {kMsgKeyDown, 32, 0}, kToggle}, {kClose}};
    EXPECT_EQ(Run(), 0);
    ASSERT_NE(gameWorld.keys, nullptr);
    EXPECT_EQ(gameWorld.keys->key[37], 0u);
    EXPECT_EQ(gameWorld.keys->key[32], 0u);
}

TEST_F(WindowLoopTest, MinimisedWindowWaitsInsteadOfPainting) {
    // Width in the low 16 bits, height in the next 16: 640 + 480 * 65536 = 31457920.
    const std::intptr_t size = 640 | (480 << 16);
    scripted.scripts = {{kPaint,
                         {kMsgSize, kSizeMinimized, 0},
                         {kIdle, 0, 0},
                         {kIdle, 0, 0},
                         {kMsgSize, kSizeRestored, size},
                         {kIdle, 0, 0},
                         kPaint,
                         kClose}};
    EXPECT_EQ(Run(), 0);
    const int firstSwap = FindCall("SwapBuffers");
    const int firstWait = FindCall("WaitMessage");
    ASSERT_GT(firstWait, firstSwap);
    // The script has three idle steps, two while minimised and one after the restore; only the
    // first two may wait.
    EXPECT_EQ(CountCalls("WaitMessage"), 2) << "idle while visible polls again at once";
    EXPECT_GT(FindCall("SwapBuffers", firstWait), firstWait);
}

using WinMainDeathTest = WindowLoopTest;

// Needs a child process, because Escape on the title ends the program through exit() and not by a
// return from Run().
TEST_F(WinMainDeathTest, EscapeOnTheTitleInFullScreenEndsWithOneAndPutsTheDisplayBack) {
    // This style starts the test binary afresh for the child, which therefore goes through SetUp
    // itself and has a folder of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    gameOutcalls.quit = QuitProgram;
    // A paint stands between key down and key up because a frame reads the key table: released
    // sooner, the key would never be seen. Should Escape not end the program, the final close
    // makes Run() return and the death test fails.
    scripted.scripts = {
        {kToggle},
        {kPaint, {kMsgKeyDown, 27, 0}, kPaint, {kMsgKeyUp, 27, 0}, kPaint, kPaint, kClose}};
    // The child leaves through exit(), past TearDown: its folder goes then.
    static std::string childDir;
    // The exit handler is a plain function pointer and can capture nothing, hence the static copy.
    // It is constructed before the handler is registered, so it is still alive when the handler
    // runs.
    childDir = dir;
    // The text is matched against what the child wrote to stderr, the only trace of the restore
    // that reaches the parent: the child's log is lost with it.
    EXPECT_EXIT(
        {
            std::atexit([] { RemoveDir(childDir); });
            Run();
        },
        ::testing::ExitedWithCode(1), "display mode restored");
}

} // namespace
