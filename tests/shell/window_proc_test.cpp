// The window procedure's table, message by message, over the scripted window
// layer.
#include "platform/gl.h"
#include <gtest/gtest.h>

#include "graphics/scene.h"
#include "platform/scripted/window_scripted.h"
#include "shell/game_window.h"
#include "shell/gl_window.h"
#include "shell/init_game.h"
#include "shell/window_proc.h"
#include "sound/sound_effects.h"

namespace {

class WindowProcTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetScriptedWindowLayer();
        WindowClassInfo info{nullptr, kWindowClassName};
        ASSERT_TRUE(RegisterWindowClass(&info));
        window.keys = &keys;
        hWnd = PlatformCreateWindow(0, kWindowClassName, "t", kStyleOverlappedWindow, 0, 0, 640,
                                    480, nullptr, &window);
        ASSERT_NE(hWnd, nullptr);
        window.hWnd = hWnd;
        isProgramLooping = true;
        createFullScreen = false;
        // A frame reads the rules' key table, of a game that has started.
        gameWorld.keys = &keys;
        gameWorld.state = TitleScreen;
        gameReady = true;
        scripted.log.clear();
    }

    std::intptr_t Send(std::uint32_t message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0) {
        return WindowProc(hWnd, message, wParam, lParam);
    }

    // Packs a size as the message carries it, each part cut to 16 bits: 800 x 600 gives 800 + 600
    // x 65,536 = 39,322,400.
    static std::intptr_t Size(int width, int height) {
        return static_cast<std::intptr_t>((width & 0xFFFF) | ((height & 0xFFFF) << 16));
    }

    KeyTable keys{};
    GlWindow window{};
    NativeWindow* hWnd = nullptr;
};

TEST_F(WindowProcTest, CreationStoresTheWindowRecord) {
    EXPECT_EQ(PlatformGetWindowUserData(hWnd), &window);
}

struct KeyCase {
    const char* name;
    std::uint32_t message;
    std::uintptr_t code;
    std::uint32_t before; // the entry's value beforehand
    std::uint32_t after;  // expected value afterwards
    bool toDefault;       // passed on to the default processing
};

TEST_F(WindowProcTest, KeyMessagesWriteOnlyCodesUpTo255) {
    const KeyCase cases[] = {
        {"down sets", kMsgKeyDown, 32, 0, 1, false},
        {"repeat keeps it held", kMsgKeyDown, 37, 1, 1, false},
        {"up clears", kMsgKeyUp, 120, 1, 0, false},
        {"highest code", kMsgKeyDown, 255, 0, 1, false},
        {"code above 255", kMsgKeyDown, 256, 0, 0, true},
        {"release above 255", kMsgKeyUp, 0x1FF, 0, 0, true},
        {"system key Alt", kMsgSysKeyDown, 18, 0, 0, true},
        {"system key F10", kMsgSysKeyDown, 121, 0, 0, true},
        {"system key up", kMsgSysKeyUp, 121, 1, 1, true},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        keys = KeyTable{};
        // The entry that a code cut to 8 bits would hit: 256 lands on 0 and 0x1FF on 255. For
        // codes above 255 this entry must stay as it was.
        const std::size_t entry = c.code & 0xFF;
        keys.key[entry] = c.before;
        scripted.log.clear();
        const std::intptr_t result = Send(c.message, c.code);
        EXPECT_EQ(keys.key[entry], c.after);
        EXPECT_EQ(CountCalls("Default"), c.toDefault ? 1 : 0);
        EXPECT_EQ(result, c.toDefault ? 7 : 0);
        // Nothing else in the table moved.
        std::uint32_t others = 0;
        for (std::size_t i = 0; i < 256; ++i) {
            others += i == entry ? 0 : keys.key[i];
        }
        EXPECT_EQ(others, 0u);
    }
}

TEST_F(WindowProcTest, SizeSetsTheViewportAndVisibility) {
    // Starts hidden, so that the 1 below can only come from the message.
    window.isVisible = 0;
    EXPECT_EQ(Send(kMsgSize, kSizeRestored, Size(800, 600)), 0);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(window.isVisible, 1);
    EXPECT_EQ(viewport[2], 800);
    EXPECT_EQ(viewport[3], 600);
    // The projection maps the 640 x 480 playfield whatever the size.
    GLfloat projection[16] = {};
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    // Scale and shift map x = 0 to -1 and x = 640 to 640 x 2/640 - 1 = 1, and likewise y over 480.
    // Entries 12 and 13 hold the shift because GL stores matrices by column.
    EXPECT_FLOAT_EQ(projection[0], 2.0f / 640.0f);
    EXPECT_FLOAT_EQ(projection[5], 2.0f / 480.0f);
    EXPECT_FLOAT_EQ(projection[12], -1.0f);
    EXPECT_FLOAT_EQ(projection[13], -1.0f);

    EXPECT_EQ(Send(kMsgSize, kSizeMinimized, 0), 0);
    EXPECT_EQ(window.isVisible, 0);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 800) << "minimising leaves the viewport";

    EXPECT_EQ(Send(kMsgSize, kSizeMaximized, Size(1024, 0)), 0);
    EXPECT_EQ(window.isVisible, 1);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 1024);
    EXPECT_EQ(viewport[3], 0) << "a zero height is an empty viewport, not a failure";
    EXPECT_EQ(CountCalls("Default"), 0);

    // Other kinds (the desktop's shows of other windows) are not ours.
    EXPECT_EQ(Send(kMsgSize, 3, Size(10, 10)), 7);
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Would be 10 had the message been acted on.
    EXPECT_EQ(viewport[2], 1024);
}

// Only the flag and a posted message: the window is still alive because taking it down is left to
// the loop.
TEST_F(WindowProcTest, CloseEndsTheLoopWithoutDestroying) {
    EXPECT_EQ(Send(kMsgClose), 0);
    EXPECT_FALSE(isProgramLooping);
    EXPECT_EQ(scripted.log, (std::vector<std::string>{"PostMessage 18"}));
    EXPECT_EQ(scripted.liveWindows, 1);
}

TEST_F(WindowProcTest, ToggleFlipsTheModeAndEndsOnlyTheCycle) {
    EXPECT_EQ(Send(kMsgToggleFullScreen), 7) << "the default result is returned";
    EXPECT_TRUE(createFullScreen);
    EXPECT_TRUE(isProgramLooping);
    EXPECT_EQ(scripted.log, (std::vector<std::string>{"PostMessage 18", "Default 1025"}));
    Send(kMsgToggleFullScreen);
    EXPECT_FALSE(createFullScreen);
}

TEST_F(WindowProcTest, ScreenSaverAndPowerDownAreRefused) {
    // Answering 0 without calling the default processing is what keeps the screen saver from
    // starting.
    EXPECT_EQ(Send(kMsgSysCommand, kSysCommandScreenSave), 0);
    EXPECT_EQ(Send(kMsgSysCommand, kSysCommandMonitorPower), 0);
    EXPECT_EQ(CountCalls("Default"), 0);
    // The whole value is compared: a command with low bits set is not it.
    EXPECT_EQ(Send(kMsgSysCommand, kSysCommandScreenSave | 2), 7);
    EXPECT_EQ(Send(kMsgEraseBackground), 0);
}

TEST_F(WindowProcTest, PaintRunsOneFrameAndSwaps) {
    EXPECT_EQ(Send(kMsgPaint), 0);
    // The whole log is compared, so a paint may make no other window call than the one swap.
    EXPECT_EQ(scripted.log, (std::vector<std::string>{"SwapBuffers"}));
}

// On a surface that keeps showing its last frame, a frame that would look
// the same is neither drawn nor swapped; one that looks other is, and so is
// the first after a new viewport. Elsewhere every frame is.
TEST_F(WindowProcTest, AStillScreenIsSwappedOnceWhereTheSurfaceKeepsIt) {
    scripted.keepsFrame = true;
    ForgetDrawnFrame();
    Send(kMsgPaint);
    Send(kMsgPaint);
    Send(kMsgPaint);
    EXPECT_EQ(CountCalls("SwapBuffers"), 1) << "the still title";
    gameWorld.state = GameOver;
    Send(kMsgPaint);
    Send(kMsgPaint);
    EXPECT_EQ(CountCalls("SwapBuffers"), 2) << "the game-over screen, once";
    Send(kMsgSize, kSizeRestored, Size(640, 480));
    Send(kMsgPaint);
    EXPECT_EQ(CountCalls("SwapBuffers"), 3) << "after a new viewport";

    scripted.keepsFrame = false;
    Send(kMsgPaint);
    Send(kMsgPaint);
    EXPECT_EQ(CountCalls("SwapBuffers"), 5) << "where the surface keeps nothing";
}

// Start-up's first frame comes before the sounds open, the second frame's
// rules after.
TEST_F(WindowProcTest, SoundsOpenAfterStartUpsFirstFrameIsSwapped) {
    // Sets up by hand the state that start-up leaves behind: a first frame still to come and
    // sounds put off until later.
    firstFramePending = true;
    OpenSoundEffectsLater();
    EXPECT_EQ(Send(kMsgPaint), 0);
    EXPECT_EQ(CountCalls("SwapBuffers"), 1);
    EXPECT_TRUE(SoundEffectsDue());
    EXPECT_EQ(Send(kMsgPaint), 0);
    EXPECT_FALSE(SoundEffectsDue());
    EXPECT_EQ(CountCalls("SwapBuffers"), 2);
    // Leaves no sounds open for the tests that follow.
    CloseSoundEffects();
}

// Before start-up has made everything a frame needs (or after it failed,
// while its error box runs a message loop) a paint draws nothing.
TEST_F(WindowProcTest, PaintBeforeTheGameIsReadyDrawsNothing) {
    gameReady = false;
    // Still 0, not 7: the paint counts as handled although nothing is drawn.
    EXPECT_EQ(Send(kMsgPaint), 0);
    EXPECT_EQ(CountCalls("SwapBuffers"), 0);
}

TEST_F(WindowProcTest, MessagesBeforeCreationGoToTheDefault) {
    // Stands for the time before the creation message has stored the record. Without it there is
    // no key table to write to, and even a close must leave the loop running.
    PlatformSetWindowUserData(hWnd, nullptr);
    keys = KeyTable{};
    EXPECT_EQ(Send(kMsgKeyDown, 32), 7);
    EXPECT_EQ(Send(kMsgPaint), 7);
    EXPECT_EQ(Send(kMsgClose), 7);
    EXPECT_EQ(keys.key[32], 0u);
    EXPECT_TRUE(isProgramLooping);
    EXPECT_EQ(CountCalls("SwapBuffers"), 0);
}

} // namespace
