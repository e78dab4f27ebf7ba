// The program's entry: the window loop.
#pragma once

#include "platform/window.h"

// The window's caption; the tests and the companion programs find the
// window by it.
inline constexpr char kWindowTitle[] = "Tarnwick 2: Gyrelance - A Game by Quorry (Pettigrand)";

// The exit code when start-up cannot load what the game needs.
constexpr int kExitStartFailed = 2;

// Returns the exit code: -1 when the window class cannot be registered,
// kExitStartFailed when a picture cannot be loaded, otherwise 0.
int RunWindowLoop(NativeModule* hInstance);
