// The page's clock, beside the tick count the game sees
// (platform/tick_catch_up.h), which the loop moves as it paints.
#pragma once

// When the page's clock (ms, performance.now) next passes a sixty-fourth.
double NextTickAt();
