// The program's entry: the window loop.
#pragma once

#include "platform/window.h"

// The window's caption; the tests and the companion programs find the
// window by it.
inline constexpr char kWindowTitle[] = "Tarnwick 2: Gyrelance - A Game by Quorry (Pettigrand)";

// Returns the exit code: -1 when the window class cannot be registered,
// otherwise 0.
int RunWindowLoop(NativeModule* hInstance);
