// The keyboard's keys as the window procedure knows them: virtual-key codes.
#pragma once

#include <cstdint>

// 0 for a key that has no virtual-key code. Takes the key's position
// (an SDL scancode), so that Shift or the layout does not change the code of
// a letter or digit key.
std::uint8_t VirtualKeyOfScancode(int scancode);
