/*
 * Gives the shared surfaces and texture names their storage.
 */
#include "graphics/frame_art.h"

// Static storage zeroes it, so the first Release finds nothing held.
FrameArt frameArt;
