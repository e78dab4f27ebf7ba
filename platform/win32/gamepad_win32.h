// Pads on Windows: XInput, loaded when the window system opens and read
// once a frame, its buttons and left stick made the game's keys by the one
// mapping (platform/gamepad_keys.h). Without the library there are no pads
// and nothing else changes.
#pragma once

#include <cstdint>

#include "platform/window.h"

// xinput1_4.dll (Windows 8 on), else xinput9_1_0.dll (every Windows since
// Vista); neither is no error. Harmless when called again.
void StartGamepads();
// The library let go and every pad forgotten.
void StopGamepads();
// Reads the pads: those plugged in every time, the empty slots once a second
// (XInput is slow to say a slot is empty).
void PollGamepads();
// The next key message the pads made, for window; false when none.
bool TakeGamepadKey(WindowMessage* message, NativeWindow* window);
// A keyboard message of that key: true when it goes on to the window, false
// for the release of a key a pad still holds.
bool PassKeyboardKey(std::uintptr_t virtualKey, bool down);
