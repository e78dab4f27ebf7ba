// Reading the key table that the window procedure writes.
#pragma once

#include "game/game_world.h"

inline bool KeyHeld(int virtualKey) {
    return gameWorld.keys->key[virtualKey] != 0;
}
