// Pads of a test's own, plugged into the window system as a player's are,
// and the keyboard's game keys pressed through the same queue, for the tests
// that play with a pad. Buttons are PadButton bits (platform/gamepad_keys.h).
// What is set reaches the game at its next look at the message queue.
#pragma once

#include <cstdint>

// A new pad with nothing pressed; its number, or -1 when none can be made.
// Callable before the window system is opened: the pad is then there when
// it opens, as one plugged in before the game started.
int VirtualPadPlug();
// Its buttons and left stick (x to the right, y downwards) from now on.
// False for a pad that is not plugged in.
bool VirtualPadSet(int pad, std::uint16_t buttons, std::int16_t stickX, std::int16_t stickY);
// Unplugged, whatever it holds.
void VirtualPadUnplug(int pad);
// One of the game's seven keys (a virtual-key code) pressed or released on
// the keyboard, through the window system's own event queue.
bool VirtualKeyboardKey(std::uint8_t virtualKey, bool down);
