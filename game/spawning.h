// New creatures entering at the right edge, faster as the game goes on.
#pragma once

#include <cstdint>

// The spawn phase, last of every Playing frame.
void UpdateSpawning(std::uint32_t now);
