// The paints of the tick catch-up (platform/tick_catch_up.h), for the
// window layers whose loop makes up the paint requests: each asks before it
// hands out a paint, and one that only steps the rules draws into an empty
// scissor box and skips its swap.
#pragma once

#include "platform/gl.h"
#include "platform/tick_catch_up.h"

// Called first in every peek, so that none ends the loop with a paint
// unseen: a paint that drew nothing is over.
inline void FinishUnseenPaint() {
    if (tickCatchUp.unseen) {
        tickCatchUp.unseen = 0;
        glDisable(GL_SCISSOR_TEST);
    }
}

// For a paint the backend is about to hand out, with the window's context
// current; false when this paint only steps the rules: nothing it draws
// reaches the window, and its swap is skipped (PaintIsUnseen).
inline bool StartCaughtUpPaint() {
    if (tickCatchUp.StartPaint(ClockSixtyFourths())) {
        return true;
    }
    tickCatchUp.unseen = 1;
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 0, 0);
    return false;
}

inline bool PaintIsUnseen() {
    return tickCatchUp.unseen != 0;
}
