#pragma once

#include <cstdint>

// The game reads seven keys; a gamepad gives the same seven, so the rules
// never learn that one is there. Every backend reads its system's pads into
// a PadState and hands it here, and sends the key presses and releases that
// come out through the same message path its keyboard uses. The mapping is
// the same on every build and has no settings:
//   d-pad and left stick       the arrow keys
//   South (A, Cross), Start    Space
//   East (B, Circle), Back     Escape
//   North (Y, Triangle)        F9
// A key held on the keyboard and on a pad, or on two pads, stays held until
// all of them let go.

// The buttons of a pad by their place, as every system's pad API names them.
enum PadButton : std::uint16_t {
    kPadUp = 1u << 0,
    kPadDown = 1u << 1,
    kPadLeft = 1u << 2,
    kPadRight = 1u << 3,
    kPadSouth = 1u << 4,
    kPadEast = 1u << 5,
    kPadNorth = 1u << 6,
    kPadStart = 1u << 7,
    kPadBack = 1u << 8,
};

// One pad as its system reports it now.
struct PadState {
    std::uint16_t buttons; // PadButton bits
    // The left stick, -32768 to 32767 each way; x grows to the right and y
    // downwards (XInput's y grows upwards: its backend turns it over).
    std::int16_t stickX;
    std::int16_t stickY;
};

// A press or a release of one of the game's keys, by virtual-key code.
struct PadKey {
    std::uint8_t virtualKey;
    std::uint8_t down;
};

// Pads beyond this many at once are not read.
constexpr int kPadSlots = 8;

// A stick tilted past kStickPress moves the fish; it stops only once the
// stick comes back within kStickRelease. A resting stick that reads a little
// off centre (worn pads read up to a quarter) never moves it, and one held
// near the threshold does not flicker between moving and not.
constexpr std::int32_t kStickPress = 16384;
constexpr std::int32_t kStickRelease = 8192;

// The game's keys in the order of their bits in GamepadKeys.
inline constexpr std::uint8_t kPadKeyCodes[] = {
    0x25, // Left
    0x26, // Up
    0x27, // Right
    0x28, // Down
    0x20, // Space
    0x1B, // Escape
    0x78, // F9
};
constexpr int kPadKeyCount = 7;

// The merge of the keyboard's game keys and every pad's, with the key
// presses and releases still to be delivered. Starts empty when zeroed.
struct GamepadKeys {
    struct Pad {
        std::int32_t id; // the system's own number for the pad
        std::uint8_t used;
        std::uint8_t stick; // kPadLeft..kPadRight bits the stick holds
        std::uint8_t held;  // key bits (kPadKeyCodes order) the pad holds
    };
    Pad pads[kPadSlots];
    std::uint8_t keyboardHeld; // key bits the keyboard holds
    // Every change of every pad fits: a pad changes each key at most once
    // per update, and the backends deliver them before the next round.
    static constexpr int kQueueSlots = kPadSlots * kPadKeyCount;
    PadKey queue[kQueueSlots];
    int first;
    int count;

    // The bit of a virtual-key code among the game's keys; 0 for any other.
    static std::uint8_t KeyBit(std::uintptr_t virtualKey) {
        for (int k = 0; k < kPadKeyCount; ++k) {
            if (kPadKeyCodes[k] == virtualKey) {
                return static_cast<std::uint8_t>(1u << k);
            }
        }
        return 0;
    }

    // The stick's directions after this reading, given those it held.
    static std::uint8_t StickDirections(std::uint8_t heldBefore, std::int32_t x, std::int32_t y) {
        std::uint8_t now = 0;
        const auto axis = [&](std::int32_t value, std::uint8_t negative, std::uint8_t positive) {
            if (value <= -kStickPress || (value < -kStickRelease && (heldBefore & negative))) {
                now |= negative;
            } else if (value >= kStickPress || (value > kStickRelease && (heldBefore & positive))) {
                now |= positive;
            }
        };
        axis(x, kPadLeft, kPadRight);
        axis(y, kPadUp, kPadDown);
        return now;
    }

    // The key bits a pad's buttons and stick directions hold.
    static std::uint8_t KeysOf(std::uint16_t buttons, std::uint8_t stick) {
        const std::uint16_t all = static_cast<std::uint16_t>(buttons | stick);
        std::uint8_t keys = 0;
        if (all & kPadLeft) {
            keys |= 1u << 0;
        }
        if (all & kPadUp) {
            keys |= 1u << 1;
        }
        if (all & kPadRight) {
            keys |= 1u << 2;
        }
        if (all & kPadDown) {
            keys |= 1u << 3;
        }
        if (all & (kPadSouth | kPadStart)) {
            keys |= 1u << 4;
        }
        if (all & (kPadEast | kPadBack)) {
            keys |= 1u << 5;
        }
        if (all & kPadNorth) {
            keys |= 1u << 6;
        }
        return keys;
    }

    std::uint8_t HeldByAny() const {
        std::uint8_t keys = keyboardHeld;
        for (const Pad& pad : pads) {
            if (pad.used) {
                keys |= pad.held;
            }
        }
        return keys;
    }

    // The pad with that id; a free slot for it when add is set and it is
    // new. Null when it is unknown (or there is no room for it).
    Pad* Find(std::int32_t id, bool add) {
        for (Pad& pad : pads) {
            if (pad.used && pad.id == id) {
                return &pad;
            }
        }
        if (!add) {
            return nullptr;
        }
        for (Pad& pad : pads) {
            if (!pad.used) {
                pad = Pad{id, 1, 0, 0};
                return &pad;
            }
        }
        return nullptr;
    }

    void Queue(int bit, bool down) {
        if (count == kQueueSlots) {
            return; // not reached; see kQueueSlots
        }
        queue[(first + count) % kQueueSlots] =
            PadKey{kPadKeyCodes[bit], down ? std::uint8_t{1} : std::uint8_t{0}};
        ++count;
    }

    // The pad's keys become heldNow: a key the pad starts to hold is
    // pressed unless something held it already, one it lets go of is
    // released once nothing holds it any more.
    void SetHeld(Pad* pad, std::uint8_t heldNow) {
        const std::uint8_t before = HeldByAny();
        pad->held = heldNow;
        const std::uint8_t after = HeldByAny();
        for (int k = 0; k < kPadKeyCount; ++k) {
            const std::uint8_t bit = static_cast<std::uint8_t>(1u << k);
            if ((before & bit) != (after & bit)) {
                Queue(k, (after & bit) != 0);
            }
        }
    }

    // A pad's reading, a new pad's first among them. A pad that does not
    // fit in the slots is not read.
    void UpdatePad(std::int32_t id, const PadState& state) {
        Pad* pad = Find(id, true);
        if (pad == nullptr) {
            return;
        }
        pad->stick = StickDirections(pad->stick, state.stickX, state.stickY);
        SetHeld(pad, KeysOf(state.buttons, pad->stick));
    }

    // A pad unplugged: what it held is let go at once. Harmless for a pad
    // that was never seen.
    void RemovePad(std::int32_t id) {
        Pad* pad = Find(id, false);
        if (pad == nullptr) {
            return;
        }
        SetHeld(pad, 0);
        pad->used = 0;
    }

    // A key message of the keyboard: true when it goes on to the window.
    // A release of a game key that a pad still holds stays here; the pad's
    // own release delivers it.
    bool PassKeyboard(std::uintptr_t virtualKey, bool down) {
        const std::uint8_t bit = KeyBit(virtualKey);
        if (bit == 0) {
            return true;
        }
        if (down) {
            keyboardHeld |= bit;
            return true;
        }
        keyboardHeld &= static_cast<std::uint8_t>(~bit);
        return (HeldByAny() & bit) == 0;
    }

    // The oldest press or release not yet delivered; false when none.
    bool TakeKey(PadKey* key) {
        if (count == 0) {
            return false;
        }
        *key = queue[first];
        first = (first + 1) % kQueueSlots;
        --count;
        return true;
    }
};
