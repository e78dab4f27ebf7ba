// Counts heap allocations (operator new, malloc, calloc, realloc, from our
// code or a library's) made on the calling thread while counting is on, so
// that a test can show that a stretch of play allocates nothing.
#pragma once

#include <cstddef>

enum class AllocationScope {
    Everything,
    // Leaves out what the GL driver allocates for itself inside GL calls
    // (the software rasteriser builds its command buffers per draw).
    OutsideGlDriver,
};

void StartCountingAllocations(AllocationScope scope = AllocationScope::Everything);
// Stops counting and returns the number of allocations since the start.
std::size_t StopCountingAllocations();
