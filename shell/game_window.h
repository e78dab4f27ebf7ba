// The game's own window: its caption and the mode it opens in first.
#pragma once

#include "shell/gl_window.h"

// The window's caption; the tests and the companion programs find the
// window by it. The build reads the same file.
inline constexpr char kWindowTitle[] =
#include "shell/window_title.txt"
    ;

// The window the game opens first: the caption, a 640 x 480 client area,
// 32 bits, windowed. keys and windowClass must outlive the window.
GlWindow DefaultGameWindow(KeyTable* keys, WindowClassInfo* windowClass);
