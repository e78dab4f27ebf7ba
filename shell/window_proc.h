// The window procedure and the two flags of the window loop.
#pragma once

#include <cstdint>

#include "platform/window.h"
#include "shell/gl_window.h"

// True while the window loop is to start another cycle after this one.
extern bool isProgramLooping;
// The display mode of the next window: true for full screen.
extern bool createFullScreen;

std::intptr_t WindowProc(NativeWindow* hWnd, std::uint32_t message, std::uintptr_t wParam,
                         std::intptr_t lParam);
// Ends the message pump and the window loop.
void TerminateApplication(GlWindow* window);
