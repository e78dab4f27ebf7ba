// The game's one top-level window and its OpenGL rendering context.
#pragma once

#include <cstdint>

#include "game/game_world.h"
#include "platform/window.h"

struct WindowClassInfo {
    NativeModule* hInstance;
    const char* className; // kWindowClassName (shell/game_window.h) for the game
};

// Used again for every cycle of the window loop; each handle is null while
// what it names does not exist.
struct GlWindow {
    KeyTable* keys; // cleared by every successful creation
    NativeWindow* hWnd;
    NativeSurface* hDC;
    NativeGlContext* hRC;
    WindowClassInfo* windowClass;
    const char* title;
    std::int32_t width;
    std::int32_t height;
    std::int32_t bitsPerPixel;
    // Set before each creation: the display is switched only when it is
    // exactly 1, and it is cleared when the switch is refused.
    std::int32_t isFullScreen;
    // 0 while the window is minimised.
    std::int32_t isVisible;
};

bool RegisterWindowClass(WindowClassInfo* info);
// True: window shown, context current, key table cleared. False: every handle
// is null again.
bool CreateGlWindow(GlWindow* window);
// Every handle null afterwards, and the display mode and cursor back when
// isFullScreen is nonzero.
void DestroyGlWindow(GlWindow* window);
// The whole 640 x 480 playfield stretched over the client area.
void ResizeScene(std::int32_t width, std::int32_t height);

// Ends the process at once with status, without the window's tear-down;
// the display mode and cursor are put back first when they were switched.
[[noreturn]] void QuitProgram(int status);

// The message boxes of the shell: caption "Error", a warning sign, no owner.
void ShowErrorMessage(const char* text);
