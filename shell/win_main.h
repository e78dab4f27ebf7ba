// The program's entry: the window loop.
#pragma once

#include "platform/window.h"

// The window's caption.
extern const char kWindowTitle[];

// Returns the exit code: -1 when the window class cannot be registered,
// otherwise 0.
int RunWindowLoop(NativeModule* hInstance);
