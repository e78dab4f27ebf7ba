// The temporary full-screen display mode on SDL2. SDL switches the display
// only for a shown full-screen window, so a holder window keeps the mode
// from the switch until the full-screen window is made and takes it over.
// On X11 the mode the display had is kept as well, for an end forced from
// the signal watcher.
#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <atomic>
#include <cstring>

#include "platform/sdl/window_system_sdl.h"
#include "platform/window.h"

namespace {

// Full screen: the window that put the display at the mode, until a
// full-screen window takes it over.
SDL_Window* modeHolder = nullptr;
std::int32_t modeWidth = 0;
std::int32_t modeHeight = 0;
PixelFormatRequest modeFormat{};
constexpr std::uint32_t kCompositorAnswerMs = 2000;

// Wayland has no mode switches: the compositor scales a full-screen surface
// of the mode's size to the output (SDL lists such emulated modes), which
// is the nearest thing there and is taken as the switch. Elsewhere the
// display itself must run at the mode.
bool RunsAtMode(SDL_Window* holder, std::int32_t width, std::int32_t height) {
    if (windowSystem.parksWindows) {
        // A window already shown takes the full screen when the compositor
        // answers; its events wait in SDL's queue for the message loop.
        const std::uint32_t deadline = SDL_GetTicks() + kCompositorAnswerMs;
        for (;;) {
            int drawableWidth = 0;
            int drawableHeight = 0;
            SDL_GL_GetDrawableSize(holder, &drawableWidth, &drawableHeight);
            if ((SDL_GetWindowFlags(holder) & SDL_WINDOW_FULLSCREEN) != 0 &&
                drawableWidth == width && drawableHeight == height) {
                return true;
            }
            if (SDL_TICKS_PASSED(SDL_GetTicks(), deadline)) {
                return false;
            }
            SDL_PumpEvents();
            SDL_Delay(5);
        }
    }
    SDL_DisplayMode now{};
    return SDL_GetCurrentDisplayMode(0, &now) == 0 && now.w == width && now.h == height;
}

// --- the display mode as X11 had it, for a forced end ---
//
// SDL puts the display back on every orderly way out. When the watcher ends
// the process because the main thread does not answer, SDL's connection
// cannot be touched from there; a connection of the watcher's own, opened
// then (SDL made Xlib thread-safe when it started), sets each CRTC back to
// what it was before the first switch.

constexpr int kSavedCrtcs = 8;
constexpr int kSavedOutputs = 8;

struct SavedCrtc {
    RRCrtc crtc;
    RRMode mode;
    int x;
    int y;
    Rotation rotation;
    int outputCount;
    RROutput outputs[kSavedOutputs];
};

struct SavedDisplay {
    int screenWidth;
    int screenHeight;
    int screenWidthMm;
    int screenHeightMm;
    int crtcCount;
    SavedCrtc crtcs[kSavedCrtcs];
};

SavedDisplay savedDisplay;
std::atomic<bool> savedDisplayValid{false};
// True from a switch until the display is back; read by the watcher.
std::atomic<bool> displaySwitched{false};

// X errors on the way out are nobody's business; Xlib's default would exit.
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

// Before a switch from the display's own mode: the screen and every CRTC
// that shows something. Taken again at every such switch, so that a mode the
// user chose meanwhile is the one put back; the watcher reads it only while
// displaySwitched says a switch is in force.
void SaveDisplayMode() {
    if (displaySwitched.load() || std::strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0) {
        return;
    }
    savedDisplayValid.store(false);
    Display* x = XOpenDisplay(nullptr);
    if (x == nullptr) {
        return;
    }
    int eventBase = 0;
    int errorBase = 0;
    XRRScreenResources* resources = XRRQueryExtension(x, &eventBase, &errorBase)
                                        ? XRRGetScreenResourcesCurrent(x, DefaultRootWindow(x))
                                        : nullptr;
    if (resources != nullptr) {
        SavedDisplay saved{};
        const int screen = DefaultScreen(x);
        saved.screenWidth = DisplayWidth(x, screen);
        saved.screenHeight = DisplayHeight(x, screen);
        saved.screenWidthMm = DisplayWidthMM(x, screen);
        saved.screenHeightMm = DisplayHeightMM(x, screen);
        for (int i = 0; i < resources->ncrtc && saved.crtcCount < kSavedCrtcs; ++i) {
            XRRCrtcInfo* info = XRRGetCrtcInfo(x, resources, resources->crtcs[i]);
            if (info == nullptr) {
                continue;
            }
            if (info->mode != None && info->noutput > 0) {
                SavedCrtc& crtc = saved.crtcs[saved.crtcCount++];
                crtc.crtc = resources->crtcs[i];
                crtc.mode = info->mode;
                crtc.x = info->x;
                crtc.y = info->y;
                crtc.rotation = info->rotation;
                crtc.outputCount = info->noutput < kSavedOutputs ? info->noutput : kSavedOutputs;
                for (int o = 0; o < crtc.outputCount; ++o) {
                    crtc.outputs[o] = info->outputs[o];
                }
            }
            XRRFreeCrtcInfo(info);
        }
        XRRFreeScreenResources(resources);
        savedDisplay = saved;
        savedDisplayValid.store(true);
    }
    XCloseDisplay(x);
}

} // namespace

// From the watcher thread: the saved CRTCs back, the way SDL switches them
// (each off, the screen's size, each on again), under a server grab.
void RestoreSavedDisplayMode() {
    if (!displaySwitched.load() || !savedDisplayValid.load()) {
        return;
    }
    XSetErrorHandler(IgnoreXError);
    Display* x = XOpenDisplay(nullptr);
    if (x == nullptr) {
        return;
    }
    const Window root = DefaultRootWindow(x);
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(x, root);
    if (resources != nullptr) {
        XGrabServer(x);
        for (int i = 0; i < savedDisplay.crtcCount; ++i) {
            const SavedCrtc& crtc = savedDisplay.crtcs[i];
            XRRSetCrtcConfig(x, resources, crtc.crtc, CurrentTime, 0, 0, None, crtc.rotation,
                             nullptr, 0);
        }
        XRRSetScreenSize(x, root, savedDisplay.screenWidth, savedDisplay.screenHeight,
                         savedDisplay.screenWidthMm, savedDisplay.screenHeightMm);
        for (int i = 0; i < savedDisplay.crtcCount; ++i) {
            SavedCrtc crtc = savedDisplay.crtcs[i];
            XRRSetCrtcConfig(x, resources, crtc.crtc, CurrentTime, crtc.x, crtc.y, crtc.mode,
                             crtc.rotation, crtc.outputs, crtc.outputCount);
        }
        XUngrabServer(x);
        XSync(x, False);
        XRRFreeScreenResources(resources);
    }
    XCloseDisplay(x);
    displaySwitched.store(false);
}

SDL_Window* TakeModeHolder(std::int32_t width, std::int32_t height) {
    if (modeHolder == nullptr || width != modeWidth || height != modeHeight) {
        return nullptr;
    }
    SDL_Window* holder = modeHolder;
    modeHolder = nullptr;
    return holder;
}

bool PlatformChangeDisplayMode(std::int32_t width, std::int32_t height, std::int32_t) {
    if (!windowSystem.registered) {
        return false;
    }
    if (modeHolder != nullptr) {
        ReleaseSdlWindow(modeHolder, modeFormat);
        modeHolder = nullptr;
    }
    // SDL falls back to the nearest mode and calls that success; only a mode
    // of exactly this size will do.
    bool offered = false;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count && !offered; ++i) {
        SDL_DisplayMode mode;
        offered = SDL_GetDisplayMode(0, i, &mode) == 0 && mode.w == width && mode.h == height;
    }
    if (!offered) {
        return false;
    }
    SaveDisplayMode();
    displaySwitched.store(true);
    // SDL switches the display only for a full-screen window that is shown;
    // this one holds the mode until the full-screen window takes it over.
    // Made on top, as the full-screen pop-up that takes it over will be: the
    // window system is told before the window is first shown.
    NativeWindow shape{};
    shape.title = "";
    shape.exStyle = kExStyleTopmost;
    shape.width = width;
    shape.height = height;
    shape.format = windowSystem.nextFormat;
    SDL_Window* holder = MakeSdlWindow(shape, true);
    if (holder == nullptr) {
        return false;
    }
    SDL_DisplayMode wanted{};
    wanted.w = width;
    wanted.h = height;
    SDL_SetWindowDisplayMode(holder, &wanted);
    SDL_ShowWindow(holder);
    if (!RunsAtMode(holder, width, height)) {
        ReleaseSdlWindow(holder, shape.format);
        displaySwitched.store(modeHolder != nullptr);
        return false;
    }
    modeHolder = holder;
    modeWidth = width;
    modeHeight = height;
    modeFormat = shape.format;
    return true;
}

void PlatformRestoreDisplayMode() {
    if (!windowSystem.registered) {
        return;
    }
    if (modeHolder != nullptr) {
        ReleaseSdlWindow(modeHolder, modeFormat);
        modeHolder = nullptr;
    }
    for (int i = 0; i < kWindowSlots; ++i) {
        if (windowSystem.windowUsed[i] &&
            (SDL_GetWindowFlags(windowSystem.windows[i].sdl) & SDL_WINDOW_FULLSCREEN)) {
            SDL_SetWindowFullscreen(windowSystem.windows[i].sdl, 0);
        }
    }
    displaySwitched.store(false);
}
