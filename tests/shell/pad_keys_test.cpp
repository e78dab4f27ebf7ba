// Pads on the Linux desktop, through the window system's real event queue
// and the game's window procedure into its key table: SDL's virtual pads,
// plugged in and out as a player's are.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/gamepad_keys.h"
#include "platform/testing/virtual_pad.h"
#include "shell/game_window.h"
#include "tests/support/row_names.h"

// After GoogleTest, whose names Xlib's macros (None, Bool) would take.
#include <X11/Xlib.h>

namespace {

constexpr std::uint8_t kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28, kSpace = 0x20,
                       kEscape = 0x1B, kF9 = 0x78;
constexpr std::uint8_t kGameKeys[] = {kLeft, kUp, kRight, kDown, kSpace, kEscape, kF9};

int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

// Gives the game's window the keyboard, as a window manager does on a click:
// SDL ignores a pad's presses while none of the program's windows has it,
// and with no window manager on the test's display nothing else gives it.
void FocusGameWindow() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return;
    }
    const XErrorHandler previous = XSetErrorHandler(IgnoreXError);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned n = 0; n < count; ++n) {
            char* name = nullptr;
            if (XFetchName(display, children[n], &name) && name != nullptr) {
                if (std::strcmp(name, kWindowTitle) == 0) {
                    XSetInputFocus(display, children[n], RevertToParent, CurrentTime);
                }
                XFree(name);
            }
        }
        XFree(children);
    }
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
}

class PadKeys : public testing::Test {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Open()); }
    void TearDown() override {
        for (int pad : plugged) {
            VirtualPadUnplug(pad);
        }
        Close();
    }

    void Open() {
        keys = KeyTable{};
        window = DefaultGameWindow(&keys, &windowClass);
        ASSERT_TRUE(RegisterWindowClass(&windowClass)) << "needs a display";
        ASSERT_TRUE(CreateGlWindow(&window));
        open = true;
        FocusGameWindow();
    }
    void Close() {
        if (open) {
            DestroyGlWindow(&window);
            PlatformUnregisterWindowClass(windowClass.className, nullptr);
            open = false;
        }
    }

    int Plug() {
        const int pad = VirtualPadPlug();
        EXPECT_GE(pad, 0) << "no virtual pad";
        if (pad >= 0) {
            plugged.push_back(pad);
        }
        return pad;
    }
    void Unplug(int pad) {
        VirtualPadUnplug(pad);
        plugged.erase(std::remove(plugged.begin(), plugged.end(), pad), plugged.end());
    }

    // Every pending message through the window procedure, up to the paint
    // that says the queue is empty.
    void Drain() {
        WindowMessage message{};
        while (PlatformPeekMessage(&message, window.hWnd) && message.message != kMsgPaint) {
            PlatformDispatchMessage(message);
        }
    }
    // Drains until the table shows it, for ten seconds at most.
    bool DrainUntil(const std::function<bool()>& shows) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do {
            Drain();
            if (shows()) {
                return true;
            }
        } while (std::chrono::steady_clock::now() < end);
        return false;
    }
    // The game keys held, as the bits of kGameKeys.
    unsigned Held() const {
        unsigned held = 0;
        for (unsigned k = 0; k < sizeof kGameKeys; ++k) {
            if (keys.key[kGameKeys[k]] != 0) {
                held |= 1u << k;
            }
        }
        return held;
    }
    static unsigned Bit(std::uint8_t key) {
        for (unsigned k = 0; k < sizeof kGameKeys; ++k) {
            if (kGameKeys[k] == key) {
                return 1u << k;
            }
        }
        return 0;
    }
    bool HeldBecomes(unsigned held) {
        const bool ok = DrainUntil([&] { return Held() == held; });
        EXPECT_EQ(Held(), held);
        return ok;
    }

    KeyTable keys{};
    WindowClassInfo windowClass{nullptr, "OpenGL"};
    GlWindow window{};
    bool open = false;
    std::vector<int> plugged;
};

struct PadCase {
    const char* name;
    PadState state;
    unsigned held; // bits of kGameKeys
};

const PadCase kPadCases[] = {
    {"DpadUp", {kPadUp, 0, 0}, 1u << 1},
    {"DpadDown", {kPadDown, 0, 0}, 1u << 3},
    {"DpadLeft", {kPadLeft, 0, 0}, 1u << 0},
    {"DpadRight", {kPadRight, 0, 0}, 1u << 2},
    {"StickLeft", {0, -32768, 0}, 1u << 0},
    {"StickRight", {0, 30000, 0}, 1u << 2},
    {"StickUp", {0, 0, -30000}, 1u << 1},
    {"StickDownRight", {0, 20000, 20000}, 1u << 2 | 1u << 3},
    {"South", {kPadSouth, 0, 0}, 1u << 4},
    {"Start", {kPadStart, 0, 0}, 1u << 4},
    {"East", {kPadEast, 0, 0}, 1u << 5},
    {"Back", {kPadBack, 0, 0}, 1u << 5},
    {"North", {kPadNorth, 0, 0}, 1u << 6},
};

class PadKeysOfButtons : public PadKeys, public testing::WithParamInterface<PadCase> {};

// A pad plugged in while the window is open: each button and the stick hold
// their key in the table, and letting go releases it.
TEST_P(PadKeysOfButtons, HoldTheirKeyInTheTable) {
    const int pad = Plug();
    ASSERT_GE(pad, 0);
    Drain();
    const PadState& s = GetParam().state;
    ASSERT_TRUE(VirtualPadSet(pad, s.buttons, s.stickX, s.stickY));
    EXPECT_TRUE(HeldBecomes(GetParam().held));
    ASSERT_TRUE(VirtualPadSet(pad, 0, 0, 0));
    EXPECT_TRUE(HeldBecomes(0));
}

INSTANTIATE_TEST_SUITE_P(Sdl, PadKeysOfButtons, testing::ValuesIn(kPadCases), RowName());

TEST_F(PadKeys, AStickRestingOffCentreHoldsNothing) {
    const int pad = Plug();
    ASSERT_GE(pad, 0);
    ASSERT_TRUE(VirtualPadSet(pad, kPadNorth, 7000, -7000));
    ASSERT_TRUE(HeldBecomes(Bit(kF9)));
    // North let go in the same reading: the stick still holds nothing.
    ASSERT_TRUE(VirtualPadSet(pad, 0, 7000, -7000));
    EXPECT_TRUE(HeldBecomes(0));
}

TEST_F(PadKeys, UnpluggedWhileHeldReleasesAtOnce) {
    const int pad = Plug();
    ASSERT_GE(pad, 0);
    ASSERT_TRUE(VirtualPadSet(pad, kPadSouth | kPadLeft, 0, 0));
    ASSERT_TRUE(HeldBecomes(Bit(kSpace) | Bit(kLeft)));
    Unplug(pad);
    EXPECT_TRUE(HeldBecomes(0));
    // And another plugged in after it plays.
    const int next = Plug();
    ASSERT_GE(next, 0);
    ASSERT_TRUE(VirtualPadSet(next, kPadEast, 0, 0));
    EXPECT_TRUE(HeldBecomes(Bit(kEscape)));
}

TEST_F(PadKeys, TwoPadsAtOnceBothAct) {
    const int first = Plug();
    const int second = Plug();
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    ASSERT_TRUE(VirtualPadSet(first, kPadRight, 0, 0));
    ASSERT_TRUE(VirtualPadSet(second, kPadSouth | kPadRight, 0, 0));
    ASSERT_TRUE(HeldBecomes(Bit(kRight) | Bit(kSpace)));
    ASSERT_TRUE(VirtualPadSet(first, 0, 0, 0));
    Drain();
    EXPECT_EQ(Held(), Bit(kRight) | Bit(kSpace)) << "the second pad still holds Right";
    Unplug(second);
    EXPECT_TRUE(HeldBecomes(0));
}

TEST_F(PadKeys, AKeyHeldOnTheKeyboardAndAPadStaysHeldUntilBothLetGo) {
    const int pad = Plug();
    ASSERT_GE(pad, 0);
    ASSERT_TRUE(VirtualKeyboardKey(kSpace, true));
    ASSERT_TRUE(HeldBecomes(Bit(kSpace)));
    ASSERT_TRUE(VirtualPadSet(pad, kPadSouth, 0, 0));
    Drain();
    ASSERT_TRUE(VirtualKeyboardKey(kSpace, false));
    Drain();
    EXPECT_EQ(Held(), Bit(kSpace)) << "the pad still holds Space";
    ASSERT_TRUE(VirtualPadSet(pad, 0, 0, 0));
    EXPECT_TRUE(HeldBecomes(0));

    // The other way round: the pad lets go first.
    ASSERT_TRUE(VirtualPadSet(pad, kPadUp, 0, 0));
    ASSERT_TRUE(HeldBecomes(Bit(kUp)));
    ASSERT_TRUE(VirtualKeyboardKey(kUp, true));
    Drain();
    ASSERT_TRUE(VirtualPadSet(pad, 0, 0, 0));
    Drain();
    EXPECT_EQ(Held(), Bit(kUp)) << "the keyboard still holds Up";
    ASSERT_TRUE(VirtualKeyboardKey(kUp, false));
    EXPECT_TRUE(HeldBecomes(0));
}

// Plugged in before the game opened its window system, as on a handheld
// whose pad is built in.
TEST_F(PadKeys, APadPluggedInBeforeStartActs) {
    Close();
    const int pad = Plug();
    ASSERT_GE(pad, 0);
    ASSERT_TRUE(VirtualPadSet(pad, kPadDown, 0, 0));
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(VirtualPadSet(pad, kPadDown | kPadNorth, 0, 0));
    EXPECT_TRUE(HeldBecomes(Bit(kDown) | Bit(kF9)));
}

} // namespace
