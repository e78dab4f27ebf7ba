// A current OpenGL 1.1 context without a visible window, for tests and
// benchmarks that read back what was drawn.
#pragma once

// Prefers a surface needing no display server; falls back on a hidden window
// of $DISPLAY. The frame is width x height with the default framebuffer as
// the drawing buffer. False when neither works.
bool OpenOffscreenGlContext(int width, int height);
void CloseOffscreenGlContext();
