// What each kind of enemy does in a step after the common drift: the
// vertical legs, the attacks and the projectiles' own motion.
#pragma once

#include <cstdint>

constexpr int kNoFreeSlot = -1;

// Acts for enemy slot i by its kind; the slot is in play after its drift.
void RunEnemyBehaviour(int i, std::uint32_t now);
// The lowest enemy slot whose flag is clear, or kNoFreeSlot.
int FindFreeEnemySlot();
