// The window loop: a window and start-up over it, its messages until the
// quit, and a new cycle in the other mode when one was asked for.
#pragma once

#include <cstdint>

#include "platform/window.h"
#include "shell/gl_window.h"

// The exit code when start-up cannot load what the game needs.
constexpr int kExitStartFailed = 2;
// The exit code when no window with a GL context can be made.
constexpr int kExitNoGlWindow = 3;

// How a cycle of the loop began.
enum class CycleStart : std::uint8_t {
    Ready,       // window made, start-up done: frames may be drawn
    NoWindow,    // no window could be made; every handle is null
    StartFailed, // start-up failed and told the player; the window exists
};

// A cycle's beginning, for the loop and the program benchmarks alike: the
// window in the mode window->isFullScreen asks for, then InitGame over it
// with the tick count as seed.
CycleStart BeginCycle(GlWindow* window);

// Returns the exit code: -1 when the window class cannot be registered,
// kExitStartFailed when a picture cannot be loaded, kExitNoGlWindow when no
// window with a GL context can be made, otherwise 0.
int RunWindowLoop(NativeModule* hInstance);
