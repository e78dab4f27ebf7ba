// The game's own window: its caption and the mode it opens in first.
#pragma once

#include "shell/gl_window.h"

// The window's caption and its class's name; the tests and the companion
// programs find the window by them. The build reads the same files.
inline constexpr char kWindowTitle[] =
#include "shell/window_title.txt"
    ;
inline constexpr char kWindowClassName[] =
#include "shell/window_class.txt"
    ;

// The window the game opens first: the caption, a 640 x 480 client area,
// 32 bits, windowed. keys and windowClass must outlive the window.
GlWindow DefaultGameWindow(KeyTable* keys, WindowClassInfo* windowClass);

// What the game's window lives on, for the whole run.
struct GameWindowRecords {
    WindowClassInfo windowClass;
    KeyTable keys;
    GlWindow window;
};

// The game's opening, for the window loop and the program benchmarks alike:
// the records reset, the first window's record (DefaultGameWindow) made
// over them and the class of kWindowClassName registered. False when the
// class cannot be registered. The records must outlive every window.
bool PrepareGameWindow(NativeModule* hInstance, GameWindowRecords* records);
