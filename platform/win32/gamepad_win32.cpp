/*
 * Loads XInput at run time and turns what its pads report into key messages for the game's window.
 * StartGamepads must have found the library before PollGamepads does anything; each poll hands the
 * slots' states to the shared GamepadKeys object, and TakeGamepadKey then draws the resulting keys
 * out one per call. Keyboard messages pass through that same object, so both sources are weighed
 * against one record of keys.
 */
#include "platform/win32/gamepad_win32.h"

#include "platform/win32/windows_api_win32.h"

#include <xinput.h>

#include "platform/gamepad_keys.h"

namespace {

using GetStateCall = DWORD(WINAPI*)(DWORD userIndex, XINPUT_STATE* state);

// XInput's four player slots.
constexpr DWORD kXInputSlots = 4;
constexpr ULONGLONG kEmptySlotRecheckMs = 1000;

// All zero is the state without XInput: getState is null, so polling returns at once.
struct Gamepads {
    HMODULE library;
    GetStateCall getState;
    std::uint8_t connected[kXInputSlots];
    // GetTickCount64 time of the last look at an empty slot; 0 means not looked at yet, so the
    // first poll asks without waiting.
    ULONGLONG lastEmptyCheck[kXInputSlots];
    GamepadKeys keys;
};

Gamepads gamepads;

struct ButtonOfBit {
    WORD xinput;
    std::uint16_t bit;
};

constexpr ButtonOfBit kButtons[] = {
    {XINPUT_GAMEPAD_DPAD_UP, kPadUp},     {XINPUT_GAMEPAD_DPAD_DOWN, kPadDown},
    {XINPUT_GAMEPAD_DPAD_LEFT, kPadLeft}, {XINPUT_GAMEPAD_DPAD_RIGHT, kPadRight},
    {XINPUT_GAMEPAD_A, kPadSouth},        {XINPUT_GAMEPAD_B, kPadEast},
    {XINPUT_GAMEPAD_Y, kPadNorth},        {XINPUT_GAMEPAD_START, kPadStart},
    {XINPUT_GAMEPAD_BACK, kPadBack},
};

// Buttons missing from kButtons are dropped. A stick y of -32768 would negate to 32768, one more
// than int16_t holds, so it becomes 32767.
PadState StateOf(const XINPUT_GAMEPAD& pad) {
    PadState state{};
    for (const ButtonOfBit& b : kButtons) {
        if (pad.wButtons & b.xinput) {
            state.buttons = static_cast<std::uint16_t>(state.buttons | b.bit);
        }
    }
    state.stickX = pad.sThumbLX;
    // XInput's y grows upwards; the mapping's downwards.
    state.stickY = static_cast<std::int16_t>(pad.sThumbLY == -32768 ? 32767 : -pad.sThumbLY);
    return state;
}

} // namespace

void StartGamepads() {
    if (gamepads.library != nullptr) {
        return;
    }
    // Searched for beside the program first, then in the system's folder.
    HMODULE library = LoadLibraryA("xinput1_4.dll");
    if (library == nullptr) {
        library = LoadLibraryA("xinput9_1_0.dll");
    }
    if (library == nullptr) {
        return;
    }
    const auto getState = reinterpret_cast<GetStateCall>(
        reinterpret_cast<void*>(GetProcAddress(library, "XInputGetState")));
    if (getState == nullptr) {
        FreeLibrary(library);
        return;
    }
    // Replaced only once library and function are both found, so a failed start leaves library
    // null and a later call tries again.
    gamepads = Gamepads{};
    gamepads.library = library;
    gamepads.getState = getState;
}

void StopGamepads() {
    if (gamepads.library != nullptr) {
        FreeLibrary(gamepads.library);
    }
    gamepads = Gamepads{};
}

void PollGamepads() {
    if (gamepads.getState == nullptr) {
        return;
    }
    const ULONGLONG now = GetTickCount64();
    for (DWORD slot = 0; slot < kXInputSlots; ++slot) {
        if (!gamepads.connected[slot]) {
            // An empty slot looked at when the clock read 5000 is skipped up to 5999 and asked
            // again from 6000; connected slots never wait.
            if (gamepads.lastEmptyCheck[slot] != 0 &&
                now - gamepads.lastEmptyCheck[slot] < kEmptySlotRecheckMs) {
                continue;
            }
            gamepads.lastEmptyCheck[slot] = now;
        }
        XINPUT_STATE state{};
        if (gamepads.getState(slot, &state) == ERROR_SUCCESS) {
            gamepads.connected[slot] = 1;
            gamepads.keys.UpdatePad(static_cast<std::int32_t>(slot), StateOf(state.Gamepad));
        } else if (gamepads.connected[slot]) {
            // Reached only when a connected pad stops answering, so RemovePad runs once per loss,
            // and the wait before the next look starts now.
            gamepads.connected[slot] = 0;
            gamepads.lastEmptyCheck[slot] = now;
            gamepads.keys.RemovePad(static_cast<std::int32_t>(slot));
        }
    }
}

bool TakeGamepadKey(WindowMessage* message, NativeWindow* window) {
    // Tested before TakeKey, so that no key is taken out and then lost for want of a window.
    if (window == nullptr) {
        return false;
    }
    PadKey key{};
    if (!gamepads.keys.TakeKey(&key)) {
        return false;
    }
    // Repeat count 1; bit 30 the key's state before, bit 31 released.
    const std::intptr_t flags = key.down ? 1 : static_cast<std::intptr_t>(0xC0000001u);
    *message = {window, key.down ? kMsgKeyDown : kMsgKeyUp, key.virtualKey, flags};
    return true;
}

bool PassKeyboardKey(std::uintptr_t virtualKey, bool down) {
    return gamepads.keys.PassKeyboard(virtualKey, down);
}
