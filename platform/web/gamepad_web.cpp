#include "platform/web/gamepad_web.h"

#include "platform/gamepad_keys.h"

extern "C" {
void web_install_pads();
int web_read_pads(std::int32_t* out, int slots);
}

namespace {

// Per pad web_read_pads writes: its index, 1 when it is there in the
// standard layout, the pressed buttons by their standard index (bit n for
// buttons[n]), the left stick's x and y scaled to -32767..32767.
constexpr int kPadFields = 5;

// The standard layout's button indices.
struct ButtonOfIndex {
    int index;
    std::uint16_t bit;
};

constexpr ButtonOfIndex kButtons[] = {
    {0, kPadSouth}, {1, kPadEast},  {3, kPadNorth}, {8, kPadBack},   {9, kPadStart},
    {12, kPadUp},   {13, kPadDown}, {14, kPadLeft}, {15, kPadRight},
};

GamepadKeys keys;

} // namespace

void StartGamepads() {
    web_install_pads();
}

void PollGamepads() {
    std::int32_t read[kPadSlots * kPadFields];
    const int count = web_read_pads(read, kPadSlots);
    std::uint8_t seen[kPadSlots] = {};
    for (int n = 0; n < count && n < kPadSlots; ++n) {
        const std::int32_t* pad = &read[n * kPadFields];
        if (pad[0] < 0 || pad[0] >= kPadSlots || pad[1] == 0) {
            continue;
        }
        PadState state{};
        for (const ButtonOfIndex& b : kButtons) {
            if (pad[2] & (1 << b.index)) {
                state.buttons = static_cast<std::uint16_t>(state.buttons | b.bit);
            }
        }
        state.stickX = static_cast<std::int16_t>(pad[3]);
        state.stickY = static_cast<std::int16_t>(pad[4]);
        seen[pad[0]] = 1;
        keys.UpdatePad(pad[0], state);
    }
    // Gone, or no longer in the standard layout: what it held is let go.
    for (int index = 0; index < kPadSlots; ++index) {
        if (!seen[index]) {
            keys.RemovePad(index);
        }
    }
}

bool TakeGamepadKey(WindowMessage* message, NativeWindow* window) {
    PadKey key{};
    if (window == nullptr || !keys.TakeKey(&key)) {
        return false;
    }
    // Repeat count 1; bit 30 the key's state before, bit 31 released.
    const std::intptr_t flags = key.down ? 1 : (static_cast<std::intptr_t>(3) << 30) | 1;
    *message = {window, key.down ? kMsgKeyDown : kMsgKeyUp, key.virtualKey, flags};
    return true;
}

bool PassKeyboardKey(std::uintptr_t virtualKey, bool down) {
    return keys.PassKeyboard(virtualKey, down);
}
