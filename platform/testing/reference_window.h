// The least a program of the backend's own does to show OpenGL frames: one
// double-buffered window with a current OpenGL 1.1 context, made straight
// with the system's calls and none of this layer's. The program benchmarks'
// yardstick (bench/shell/reference_gl.cpp) draws the busy screen through it,
// beside the game on the same backend.
#pragma once

// Shows the window, width x height, with its context current; false (and a
// line on stderr) when the system gives none.
bool OpenReferenceWindow(int width, int height);
// One of the game's BMP pictures into a new texture of the next powers of
// two, the picture in its lower left and black transparent, as the game
// makes its textures; 0 (and a line on stderr) when the file cannot be read.
unsigned int LoadReferenceTexture(const char* file);
// Drains the message queue, as a program must at the least; false once the
// window was closed.
bool DrainReferenceEvents();
void SwapReferenceWindow();
void CloseReferenceWindow();
