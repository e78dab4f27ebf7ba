// Counts heap allocations made through operator new while counting is on, so
// that a test can show that a stretch of play allocates nothing.
#pragma once

#include <cstddef>

void StartCountingAllocations();
// Stops counting and returns the number of allocations since the start.
std::size_t StopCountingAllocations();
