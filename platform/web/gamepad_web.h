// Pads in the page: the browser's Gamepad API, read once a frame, pads in
// its "standard" layout only, their buttons and left stick made the game's
// keys by the one mapping (platform/gamepad_keys.h).
#pragma once

#include <cstdint>

#include "platform/window.h"

// Listens for pads coming and going, which wake the loop. Harmless when
// called again.
void StartGamepads();
// Reads every pad the page sees.
void PollGamepads();
// The next key message the pads made, for window; false when none.
bool TakeGamepadKey(WindowMessage* message, NativeWindow* window);
// A keyboard message of that key: true when it goes on to the window, false
// for the release of a key a pad still holds.
bool PassKeyboardKey(std::uintptr_t virtualKey, bool down);
