// How the program is put together, shared by its entry point and by the
// program benchmarks, so that both run the same game.
#pragma once

#include "shell/gl_window.h"

// Points the rules' call-outs at graphics and sound.
void ConnectSubsystems();
// The window the game opens first: the caption, a 640 x 480 client area,
// 32 bits, windowed. keys and windowClass must outlive the window.
GlWindow DefaultGameWindow(KeyTable* keys, WindowClassInfo* windowClass);
