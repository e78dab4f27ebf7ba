// The page's tick count, as the window layer paces it: it moves when the
// loop paints, one sixty-fourth of a second at a time.
#pragma once

#include <cstdint>

// How many sixty-fourths of a second the tick count the game sees is behind
// the page's clock: 0 when it is the clock's.
int TicksBehindClock();
// Moves the game's tick count on by one sixty-fourth of a second, or to the
// clock's when it has fallen too far behind to catch up.
void AdvanceTick();
// When the page's clock (ms, performance.now) next passes a sixty-fourth.
double NextTickAt();
