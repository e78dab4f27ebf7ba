// Keys by their position (USB usage numbers, which SDL's scancodes are) to
// the virtual-key codes the rules read.
#include <gtest/gtest.h>

#include "platform/sdl/key_codes_sdl.h"

namespace {

// Runs a table of scancodes through VirtualKeyOfScancode and compares each result with the
// expected code, naming the row that fails.
struct KeyCase {
    const char* name;
    int scancode;
    int virtualKey;
};

TEST(KeyCodes, KeysMapToTheirVirtualKeyCodes) {
    // Several rows sit where the two numberings part: 0 follows 9 as a scancode (39 after 38) but
    // precedes 1 as a character, and F13 jumps to 104 while its code, 124, directly follows F12's.
    const KeyCase cases[] = {
        {"A", 4, 'A'},
        {"Z", 29, 'Z'},
        {"1", 30, '1'},
        {"9", 38, '9'},
        {"0 after 9", 39, '0'},
        {"Escape", 41, 27},
        {"Space", 44, 32},
        {"Return", 40, 13},
        {"F1", 58, 112},
        {"F9", 66, 120},
        {"F10", 67, 121},
        {"F12", 69, 123},
        {"F13", 104, 124},
        {"F24", 115, 135},
        {"Right", 79, 39},
        {"Left", 80, 37},
        {"Down", 81, 40},
        {"Up", 82, 38},
        {"left Shift", 225, 16},
        {"right Alt", 230, 18},
        {"keypad 0", 98, 96},
        {"no code", 0, 0},
        {"beyond the keyboard", 400, 0},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(VirtualKeyOfScancode(c.scancode), c.virtualKey) << c.name;
    }
}

} // namespace
