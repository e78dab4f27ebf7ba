// The once-per-frame update of the rules and the start of a game.
#pragma once

#include <cstdint>

// Advances the game by one frame at tick `now`: Escape, the screen, and in
// play the time limit, movement, firing, the step and spawning.
void UpdateFrame(std::uint32_t now);
// Begins a game with kStartLives lives at the bottom of the outer orbit.
void StartNewGame(std::uint32_t now);
// Clears the slot flags, latches and timers and takes `now` as the start.
void ResetWorld(std::uint32_t now);
