// The records behind the window handles and what the window files of this
// backend share: windows and contexts (window_sdl.cpp), the message queue
// (events_sdl.cpp), the pads (gamepad_sdl.cpp) and the display mode
// (display_mode_sdl.cpp).
#pragma once

#include <SDL.h>
#include <cstdint>

#include "platform/window.h"

struct NativeSurface {
    NativeWindow* window;
};

struct NativeWindow {
    SDL_Window* sdl;
    std::uint32_t sdlId;
    WindowProcedure procedure;
    void* userData;
    NativeSurface surface;
    std::uint32_t style;
    std::uint32_t exStyle;
    std::int32_t x;
    std::int32_t y;
    std::int32_t width;
    std::int32_t height;
    const char* title;
    PixelFormatRequest format; // the one its SDL window was made with
    std::uint8_t shown;
    std::uint8_t minimized;
};

struct NativeGlContext {
    SDL_GLContext sdl;
};

constexpr int kWindowSlots = 4;
constexpr int kContextSlots = 4;
constexpr int kParkedSlots = 4;

// An SDL window kept for the next window of its pixel format.
struct ParkedWindow {
    SDL_Window* sdl;
    PixelFormatRequest format;
};

struct WindowSystem {
    std::uint8_t registered;
    WindowClassRecord windowClass;
    NativeWindow windows[kWindowSlots];
    std::uint8_t windowUsed[kWindowSlots];
    NativeGlContext contexts[kContextSlots];
    std::uint8_t contextUsed[kContextSlots];
    // The pixel format the next SDL window is made with: X11 fixes the visual
    // when the window is made, so a window can only take the format it was
    // created with or be made anew.
    PixelFormatRequest nextFormat;
    // On Wayland SDL 2.26 never lets go of a window's libdecor frame, whose
    // callbacks then run on the freed window at the next configure: windows
    // are parked there instead of destroyed, and made again from the park.
    std::uint8_t parksWindows;
    ParkedWindow parked[kParkedSlots];
    std::uint8_t parkedUsed[kParkedSlots];
};

extern WindowSystem windowSystem;

// --- window_sdl.cpp ---
// An SDL window with the window's format, size, title and styles: hidden
// when new, as it was when taken from the park; null when none can be had.
SDL_Window* MakeSdlWindow(const NativeWindow& window, bool fullScreen);
// The SDL window gone: destroyed, or parked where windows must not be
// destroyed while the video subsystem runs.
void ReleaseSdlWindow(SDL_Window* sdl, const PixelFormatRequest& format);
// The display connection is gone: the line on stderr and kExitDisplayLost.
[[noreturn]] void EndForLostDisplay();
NativeWindow* WindowOfSdlId(std::uint32_t id);
NativeWindow* FirstWindow();

// --- desktop_name_sdl.cpp ---
// The class and app id the desktop matches to the menu entry, for SDL's
// video to take when it starts.
void NameProgramForDesktop();
// The game's icon on a new X11 window; nothing elsewhere.
void GiveWindowTheIcon(SDL_Window* sdl);

// --- events_sdl.cpp ---
// Registers the toggle's event type and starts the signal watcher; false
// when the watcher cannot run.
bool StartWindowSignals();
// The watcher stopped and the toggle's event type forgotten.
void StopWindowSignals();
// Every posted message for this window dropped; for every window when null.
void DropPosted(NativeWindow* window);

// --- gamepad_sdl.cpp ---
// The game-controller subsystem, whose pads' buttons and left stick become
// the game's keys (platform/gamepad_keys.h). Without it there are no pads
// and nothing else changes.
void StartGamepads();
void StopGamepads();
// A controller event taken into the pads' state; false for any other event.
bool TakeGamepadEvent(const SDL_Event& event);
// The next key message the pads made, for the first window; false when none.
bool TakeGamepadKey(WindowMessage* message);
// A keyboard message of that key: true when it goes on to the window, false
// for the release of a key a pad still holds.
bool PassKeyboardKey(std::uint8_t virtualKey, bool down);

// --- display_mode_sdl.cpp ---
// The window that holds the display at width x height, handed over to the
// full-screen window that takes the mode; null when none holds it.
SDL_Window* TakeModeHolder(std::int32_t width, std::int32_t height);
// From the signal watcher, just before a forced end.
void RestoreSavedDisplayMode();
