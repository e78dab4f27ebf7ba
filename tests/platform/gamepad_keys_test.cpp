// The one mapping from pads to the game's keys that every backend feeds:
// which buttons hold which keys, the stick's dead zone and hysteresis, and
// the merge with the keyboard and with other pads.
#include <gtest/gtest.h>

#include <string>

#include "platform/gamepad_keys.h"
#include "tests/support/row_names.h"

namespace {

// The cases are Windows virtual-key codes. A code outside this set comes out as "?", so an
// unexpected key shows up as a mismatch in the compared text.
const char* KeyName(std::uint8_t code) {
    switch (code) {
    case 0x25:
        return "Left";
    case 0x26:
        return "Up";
    case 0x27:
        return "Right";
    case 0x28:
        return "Down";
    case 0x20:
        return "Space";
    case 0x1B:
        return "Escape";
    case 0x78:
        return "F9";
    default:
        return "?";
    }
}

// Every press and release waiting, as "+Space -Left".
std::string Drain(GamepadKeys* keys) {
    // Takes keys until the queue is empty, so the next call reports just what was sent since this
    // one. The text keeps the sending order, which the tests compare as well.
    std::string out;
    PadKey key{};
    while (keys->TakeKey(&key)) {
        if (!out.empty()) {
            out += ' ';
        }
        out += key.down ? '+' : '-';
        out += KeyName(key.virtualKey);
    }
    return out;
}

// A reading is the pad's whole state, not a change: a button missing from the mask has been let
// go. The stick stays centred, so it adds no arrows.
PadState Buttons(std::uint16_t buttons) {
    return PadState{buttons, 0, 0};
}

PadState Stick(std::int16_t x, std::int16_t y) {
    return PadState{0, x, y};
}

// One button with the exact text Drain gives after its press and after its release.
struct ButtonCase {
    const char* name;
    std::uint16_t button;
    const char* pressed;
    const char* released;
};

const ButtonCase kButtons[] = {
    {"DpadUp", kPadUp, "+Up", "-Up"},         {"DpadDown", kPadDown, "+Down", "-Down"},
    {"DpadLeft", kPadLeft, "+Left", "-Left"}, {"DpadRight", kPadRight, "+Right", "-Right"},
    {"South", kPadSouth, "+Space", "-Space"}, {"Start", kPadStart, "+Space", "-Space"},
    {"East", kPadEast, "+Escape", "-Escape"}, {"Back", kPadBack, "+Escape", "-Escape"},
    {"North", kPadNorth, "+F9", "-F9"},
};

class PadButtonKeys : public testing::TestWithParam<ButtonCase> {};

// One press, one repeat of the same reading and one release. The empty text in the middle shows
// that keys come from changes between readings, not from the readings themselves.
TEST_P(PadButtonKeys, PressAndReleaseTheirKey) {
    GamepadKeys keys{};
    keys.UpdatePad(3, Buttons(GetParam().button));
    EXPECT_EQ(Drain(&keys), GetParam().pressed);
    // Held: a reading that changes nothing sends nothing.
    keys.UpdatePad(3, Buttons(GetParam().button));
    EXPECT_EQ(Drain(&keys), "");
    keys.UpdatePad(3, Buttons(0));
    EXPECT_EQ(Drain(&keys), GetParam().released);
}

INSTANTIATE_TEST_SUITE_P(Mapping, PadButtonKeys, testing::ValuesIn(kButtons), RowName());

// Bits 9, 12 and 15 together make 0x9200, a mask that must press nothing.
TEST(PadButtonKeys, WestAndTheRestHoldNothing) {
    GamepadKeys keys{};
    keys.UpdatePad(0, Buttons(static_cast<std::uint16_t>(1u << 9 | 1u << 12 | 1u << 15)));
    EXPECT_EQ(Drain(&keys), "");
}

// One stick, read after read: what each reading sends.
struct StickStep {
    // The text covers the change from the step before, so a step makes sense only in its place in
    // the row.
    std::int16_t x;
    std::int16_t y;
    const char* sends;
};

// The array has a fixed size, so count tells how many steps are real. The unused ones have a null
// text and must not be compared.
struct StickCase {
    const char* name;
    StickStep steps[6];
    int count;
};

// The rows pin both edges of the hysteresis. An arrow goes down at 16384 but not at 16383, and
// once down it holds at 8193 and lets go at 8192. In between, 12000 keeps a held arrow and starts
// no new one.
const StickCase kSticks[] = {
    {"RestingOffCentreMovesNothing", {{3000, -2500, ""}, {-8000, 8000, ""}, {16383, 0, ""}}, 3},
    {"PastTheThresholdThenBackWithinTheDeadZone",
     {{16384, 0, "+Right"}, {12000, 0, ""}, {8193, 0, ""}, {8192, 0, "-Right"}},
     4},
    {"BetweenTheThresholdsHoldsNothingNew", {{12000, -12000, ""}, {0, 0, ""}}, 2},
    {"UpIsNegativeY", {{0, -32768, "+Up"}, {0, -9000, ""}, {0, 0, "-Up"}}, 3},
    {"DownIsPositiveY", {{0, 32767, "+Down"}, {0, 0, "-Down"}}, 2},
    {"DiagonalHoldsBothArrows", {{-20000, 20000, "+Left +Down"}, {0, 0, "-Left -Down"}}, 2},
    {"FlippedInOneReading", {{-32768, 0, "+Left"}, {32767, 0, "-Left +Right"}}, 2},
    {"FlickeringNearTheThresholdSendsOnePress",
     {{16500, 0, "+Right"}, {16000, 0, ""}, {16600, 0, ""}, {15000, 0, ""}, {0, 0, "-Right"}},
     5},
};

class PadStick : public testing::TestWithParam<StickCase> {};

// One GamepadKeys lives through the whole row, since the arrow latched by one reading decides what
// the next one means. Draining after each step ties a wrong key to its reading.
TEST_P(PadStick, ArrowsPastTheDeadZoneWithHysteresis) {
    GamepadKeys keys{};
    for (int i = 0; i < GetParam().count; ++i) {
        const StickStep& step = GetParam().steps[i];
        keys.UpdatePad(0, Stick(step.x, step.y));
        EXPECT_EQ(Drain(&keys), step.sends) << "reading " << i << ": " << step.x << ", " << step.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Stick, PadStick, testing::ValuesIn(kSticks), RowName());

TEST(PadStick, StickAndDpadOnOneArrowReleaseOnceBothLetGo) {
    GamepadKeys keys{};
    keys.UpdatePad(0, PadState{kPadRight, 0, 0});
    EXPECT_EQ(Drain(&keys), "+Right");
    // The stick joins the D-pad on Right, then the D-pad lets go. With 30000 still past the
    // threshold the arrow stays held, so neither reading sends a key.
    keys.UpdatePad(0, PadState{kPadRight, 30000, 0});
    keys.UpdatePad(0, PadState{0, 30000, 0});
    EXPECT_EQ(Drain(&keys), "");
    keys.UpdatePad(0, PadState{0, 0, 0});
    EXPECT_EQ(Drain(&keys), "-Right");
}

// The keyboard's messages for a game key and the pad's on the same key: the
// key is held until both let go, whichever goes first.
TEST(PadAndKeyboard, AKeyHeldOnBothStaysHeldUntilBothLetGo) {
    // PassKeyboard returns whether the keyboard's own message may go on to the game. First the
    // keyboard presses and lets go before the pad: its release is held back, and the pad's later
    // release sends the one "-Space".
    GamepadKeys keys{};
    EXPECT_TRUE(keys.PassKeyboard(0x20, true));
    keys.UpdatePad(0, Buttons(kPadSouth));
    EXPECT_EQ(Drain(&keys), "") << "already held by the keyboard";
    EXPECT_FALSE(keys.PassKeyboard(0x20, false)) << "the pad still holds Space";
    keys.UpdatePad(0, Buttons(0));
    EXPECT_EQ(Drain(&keys), "-Space");

    // Now the other way round: the pad presses first and lets go first. Its release is kept back
    // while the keyboard holds Left, and the keyboard's own release then passes and ends the hold.
    keys.UpdatePad(0, Buttons(kPadLeft));
    EXPECT_EQ(Drain(&keys), "+Left");
    EXPECT_TRUE(keys.PassKeyboard(0x25, true));
    EXPECT_TRUE(keys.PassKeyboard(0x25, true)) << "auto-repeat";
    keys.UpdatePad(0, Buttons(0));
    EXPECT_EQ(Drain(&keys), "") << "the keyboard still holds Left";
    EXPECT_TRUE(keys.PassKeyboard(0x25, false));
}

TEST(PadAndKeyboard, OtherKeysAlwaysPass) {
    GamepadKeys keys{};
    keys.UpdatePad(0, Buttons(kPadSouth | kPadEast | kPadNorth | kPadUp));
    Drain(&keys);
    // 0x125 has the low byte of Left (0x25) but is a different code. These pass while the pad
    // holds four game keys.
    for (std::uintptr_t code : {0x0Du, 0x41u, 0x79u, 0x12u, 0x125u}) {
        EXPECT_TRUE(keys.PassKeyboard(code, true)) << code;
        EXPECT_TRUE(keys.PassKeyboard(code, false)) << code;
    }
}

TEST(PadAndKeyboard, SouthAndStartOnOnePadAreOneSpace) {
    GamepadKeys keys{};
    // No drain between the two readings: the single "+Space" covers both, so the second button
    // adds no press of its own.
    keys.UpdatePad(0, Buttons(kPadSouth));
    keys.UpdatePad(0, Buttons(kPadSouth | kPadStart));
    EXPECT_EQ(Drain(&keys), "+Space");
    keys.UpdatePad(0, Buttons(kPadStart));
    EXPECT_EQ(Drain(&keys), "");
    keys.UpdatePad(0, Buttons(0));
    EXPECT_EQ(Drain(&keys), "-Space");
}

// The ids 10 and 20 only tell the pads apart. When the second pad lets go of both keys in one
// reading, the releases come out as Left, then Space.
TEST(SeveralPads, AllActAndShareKeys) {
    GamepadKeys keys{};
    keys.UpdatePad(10, Buttons(kPadLeft));
    keys.UpdatePad(20, Buttons(kPadSouth));
    EXPECT_EQ(Drain(&keys), "+Left +Space");
    keys.UpdatePad(20, Buttons(kPadSouth | kPadLeft));
    EXPECT_EQ(Drain(&keys), "");
    keys.UpdatePad(10, Buttons(0));
    EXPECT_EQ(Drain(&keys), "") << "the second pad still holds Left";
    keys.UpdatePad(20, Buttons(0));
    EXPECT_EQ(Drain(&keys), "-Left -Space");
}

TEST(SeveralPads, UnpluggedWhileHeldReleasesAtOnce) {
    GamepadKeys keys{};
    keys.UpdatePad(7, PadState{kPadSouth | kPadNorth, -30000, 0});
    EXPECT_EQ(Drain(&keys), "+Left +Space +F9");
    // F9 is already down from pad 7, so this press sends nothing. It only makes pad 8 a second
    // holder, which keeps F9 down when pad 7 goes.
    keys.UpdatePad(8, Buttons(kPadNorth));
    keys.RemovePad(7);
    EXPECT_EQ(Drain(&keys), "-Left -Space") << "F9 is still held on the other pad";
    keys.RemovePad(7);
    keys.RemovePad(99);
    EXPECT_EQ(Drain(&keys), "") << "gone and never seen";
    // Plugged in again, it starts afresh, stick latch included.
    keys.UpdatePad(7, Stick(12000, 0));
    EXPECT_EQ(Drain(&keys), "");
    keys.RemovePad(8);
    EXPECT_EQ(Drain(&keys), "-F9");
}

TEST(SeveralPads, APadBeyondTheSlotsIsNotRead) {
    GamepadKeys keys{};
    // A pad takes a slot by being read, even with no button down, so ids 0 to kPadSlots - 1 fill
    // them all.
    for (int id = 0; id < kPadSlots; ++id) {
        keys.UpdatePad(id, Buttons(0));
    }
    keys.UpdatePad(kPadSlots, Buttons(kPadSouth));
    EXPECT_EQ(Drain(&keys), "");
    // Once one goes, the next new pad takes its slot.
    keys.RemovePad(2);
    keys.UpdatePad(kPadSlots, Buttons(kPadSouth));
    EXPECT_EQ(Drain(&keys), "+Space");
}

} // namespace
