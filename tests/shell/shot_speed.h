// How fast the player's shots cross the screen in a running game, measured
// from outside: the same yardstick for every build of the program.
#pragma once

#include "tests/shell/x_session.h"

// The game's speeds are amounts per step at the desktop's 64 ticks a
// second: a shot's 5 pixels a step are 320 pixels a second.
constexpr double kShotPixelsPerSecond = 320.0;

struct ShotSpeed {
    // The fastest shot followed; 0 when none was. The game steps once per
    // sixty-fourth of a second at most, catching up a few it had no frame
    // for, so a frame that a busy machine holds back longer only ever slows
    // a shot: the fastest is the game's own pace.
    double pixelsPerSecond;
    double slowest;
    int shotsFollowed;
};

// For a game in play with the fish where a game starts (the bottom of the
// outer orbit) and its 640 x 480 playfield at (left, top) on the screen:
// fires shots one at a time with Space, follows each one's left edge through
// screenshots of the row it flies in, timed as they are taken, and fits a
// line to where it was when. Four shots at least; up to twelve while none
// has come within 3 % of the game's pace, which only a held-back machine
// explains, as it never makes a shot faster.
ShotSpeed MeasureShotSpeed(const XSession& x, int left, int top);
