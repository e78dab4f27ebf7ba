// The window procedure and the two flags of the window loop.
#pragma once

#include <cstdint>

#include "platform/window.h"
#include "shell/gl_window.h"

// True while the window loop is to start another cycle after this one.
extern bool isProgramLooping;
// The display mode of the next window: true for full screen.
extern bool createFullScreen;

// Anyone may send it to the window to have it rebuilt in the other mode.
constexpr std::uint32_t WM_TOGGLEFULLSCREEN = kMsgUser + 1;
static_assert(WM_TOGGLEFULLSCREEN == kMsgToggleRequest, "the platform posts this one");

std::intptr_t WindowProc(NativeWindow* hWnd, std::uint32_t message, std::uintptr_t wParam,
                         std::intptr_t lParam);
// Ends the message pump and the window loop.
void TerminateApplication(GlWindow* window);
