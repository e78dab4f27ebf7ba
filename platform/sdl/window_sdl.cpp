// The window system on SDL2: the class is the video subsystem on a real
// display, windows are SDL windows with OpenGL, and their surfaces carry the
// pixel format and the GL contexts. The message queue is in events_sdl.cpp,
// the display mode in display_mode_sdl.cpp.
#include "platform/window.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "platform/catch_up_paint.h"
#include "platform/posix/process_posix.h"
#include "platform/sdl/window_system_sdl.h"

WindowSystem windowSystem;

namespace {

bool SameFormat(const PixelFormatRequest& a, const PixelFormatRequest& b) {
    return a.doubleBuffer == b.doubleBuffer && a.colorBits == b.colorBits &&
           a.depthBits == b.depthBits;
}

void SetGlAttributes(const PixelFormatRequest& format) {
    const int channel = format.colorBits >= 24 ? 8 : 5;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, format.colorBits >= 24 ? 8 : 6);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channel);
    // 32 bits are colour and the pad byte, as the desktop's pixel format
    // has them: an alpha channel in the window could let a compositor show
    // the desktop through the sprites' soft edges.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, format.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, format.doubleBuffer ? 1 : 0);
}

// How many libraries the program was linked with: those stay loaded anyway.
int librariesAtStart = 0;

// The display and GL driver libraries SDL loads are unloaded again when the
// display closes. Keeping them mapped to the end costs nothing and lets the
// leak checker name the caches they keep for themselves; only those loaded
// after start-up need the extra reference.
void PinGlDriver() {
    static bool pinned = false;
    if (!pinned) {
        pinned = true;
        PinLoadedLibraries(librariesAtStart);
    }
}

// Xlib's own handlers end the program with status 1, which is Escape's.
XErrorHandler defaultXError = nullptr;
// The GLX extension's request number on this server; 0 when unknown. Read
// before SDL connects: a handler may make no requests of its own.
int glxOpcode = 0;

int GlxOpcode() {
    Display* x = XOpenDisplay(nullptr);
    if (x == nullptr) {
        return 0;
    }
    int opcode = 0;
    int event = 0;
    int error = 0;
    if (!XQueryExtension(x, "GLX", &opcode, &event, &error)) {
        opcode = 0;
    }
    XCloseDisplay(x);
    return opcode;
}

// A GL context the server refuses (an indirect one, say) is told by the
// context calls returning null, and so by the window that cannot be made;
// any other error keeps Xlib's handling.
int OnXError(Display* display, XErrorEvent* error) {
    if (glxOpcode > 0 && error->request_code == glxOpcode) {
        return 0;
    }
    return defaultXError != nullptr ? defaultXError(display, error) : 0;
}

[[noreturn]] void DisplayLost() {
    static const char kLine[] = "The connection to the display was lost.\n";
    // From inside Xlib or an event pump: nothing but the line and the end.
    const ssize_t written = write(2, kLine, sizeof kLine - 1);
    (void)written;
    _exit(kExitDisplayLost);
}

int OnXConnectionLost(Display*) {
    DisplayLost();
}

} // namespace

void EndForLostDisplay() {
    DisplayLost();
}

SDL_Window* MakeSdlWindow(const NativeWindow& window, bool fullScreen) {
    const bool borderless = fullScreen || (window.style & kStylePopup);
    const bool onTop = (window.exStyle & kExStyleTopmost) != 0;
    for (int i = 0; i < kParkedSlots; ++i) {
        ParkedWindow& parked = windowSystem.parked[i];
        if (!windowSystem.parkedUsed[i] || !SameFormat(parked.format, window.format)) {
            continue;
        }
        windowSystem.parkedUsed[i] = 0;
        SDL_Window* sdl = parked.sdl;
        SDL_SetWindowTitle(sdl, window.title);
        SDL_SetWindowBordered(sdl, borderless ? SDL_FALSE : SDL_TRUE);
        SDL_SetWindowResizable(sdl, borderless ? SDL_FALSE : SDL_TRUE);
        SDL_SetWindowAlwaysOnTop(sdl, onTop ? SDL_TRUE : SDL_FALSE);
        SDL_SetWindowSize(sdl, window.width, window.height);
        SDL_SetWindowPosition(sdl, window.x, window.y);
        // The mode first: a shown window takes its full-screen size when it
        // enters full screen, not after.
        SDL_DisplayMode mode{};
        mode.w = window.width;
        mode.h = window.height;
        SDL_SetWindowDisplayMode(sdl, &mode);
        SDL_SetWindowFullscreen(sdl, fullScreen ? SDL_WINDOW_FULLSCREEN : 0);
        return sdl;
    }
    SetGlAttributes(window.format);
    std::uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (fullScreen) {
        flags |= SDL_WINDOW_FULLSCREEN | SDL_WINDOW_BORDERLESS;
    } else if (window.style & kStylePopup) {
        flags |= SDL_WINDOW_BORDERLESS;
    } else {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    if (onTop) {
        flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    }
    SDL_Window* sdl =
        SDL_CreateWindow(window.title, window.x, window.y, window.width, window.height, flags);
    GiveWindowTheIcon(sdl);
    return sdl;
}

void ReleaseSdlWindow(SDL_Window* sdl, const PixelFormatRequest& format) {
    if (sdl == nullptr) {
        return;
    }
    if (windowSystem.parksWindows) {
        for (int i = 0; i < kParkedSlots; ++i) {
            if (!windowSystem.parkedUsed[i]) {
                // Left shown: SDL 2.26 brings a Wayland window that was full
                // screen back from hidden without content.
                SDL_SetWindowFullscreen(sdl, 0);
                windowSystem.parked[i] = {sdl, format};
                windowSystem.parkedUsed[i] = 1;
                return;
            }
        }
    }
    SDL_DestroyWindow(sdl);
}

NativeWindow* WindowOfSdlId(std::uint32_t id) {
    for (int i = 0; i < kWindowSlots; ++i) {
        if (windowSystem.windowUsed[i] && windowSystem.windows[i].sdlId == id) {
            return &windowSystem.windows[i];
        }
    }
    return nullptr;
}

NativeWindow* FirstWindow() {
    for (int i = 0; i < kWindowSlots; ++i) {
        if (windowSystem.windowUsed[i]) {
            return &windowSystem.windows[i];
        }
    }
    return nullptr;
}

bool PlatformRegisterWindowClass(const WindowClassRecord& record) {
    if (windowSystem.registered || record.className == nullptr || record.procedure == nullptr) {
        return false;
    }
    librariesAtStart = CountLoadedLibraries();
    NameProgramForDesktop();
    // The watcher owns SIGINT and SIGTERM; SDL's handlers would never run.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Before SDL's own, which hands on to these what it does not expect.
    glxOpcode = GlxOpcode();
    const XErrorHandler previous = XSetErrorHandler(OnXError);
    if (previous != OnXError) { // not ours again, from a class registered before
        defaultXError = previous;
    }
    XSetIOErrorHandler(OnXConnectionLost);
    // The display libraries SDL probes complain on stderr when they find no
    // display (Wayland's about XDG_RUNTIME_DIR); the player hears of it in
    // the program's own words.
    const int savedStderr = SilenceStderr();
    const int videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO);
    RestoreStderr(savedStderr);
    if (videoStarted != 0) {
        return false;
    }
    // With no display SDL quietly picks a driver nobody can see.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr ||
        (std::strcmp(driver, "x11") != 0 && std::strcmp(driver, "wayland") != 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    if (!StartWindowSignals()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_StopTextInput();
    StartGamepads();
    windowSystem.parksWindows = std::strcmp(driver, "wayland") == 0 ? 1 : 0;
    windowSystem.windowClass = record;
    windowSystem.nextFormat = {true, 32, 16};
    windowSystem.registered = 1;
    return true;
}

void PlatformUnregisterWindowClass(const char* className, NativeModule*) {
    if (!windowSystem.registered || className == nullptr ||
        std::strcmp(className, windowSystem.windowClass.className) != 0) {
        return;
    }
    PlatformRestoreDisplayMode();
    for (int i = 0; i < kWindowSlots; ++i) {
        if (windowSystem.windowUsed[i]) {
            PlatformDestroyWindow(&windowSystem.windows[i]);
        }
    }
    // Nothing is pumped from here on, so no callback can reach them.
    for (int i = 0; i < kParkedSlots; ++i) {
        if (windowSystem.parkedUsed[i]) {
            SDL_DestroyWindow(windowSystem.parked[i].sdl);
            windowSystem.parkedUsed[i] = 0;
        }
    }
    StopWindowSignals();
    StopGamepads();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    windowSystem.registered = 0;
}

// SDL sizes windows by their client area and the window manager adds the
// frame outside it.
void PlatformAdjustWindowRect(WindowRect*, std::uint32_t, std::uint32_t) {}

NativeWindow* PlatformCreateWindow(std::uint32_t exStyle, const char* className, const char* title,
                                   std::uint32_t style, std::int32_t x, std::int32_t y,
                                   std::int32_t width, std::int32_t height, NativeModule*,
                                   void* createParam) {
    if (!windowSystem.registered || className == nullptr ||
        std::strcmp(className, windowSystem.windowClass.className) != 0) {
        return nullptr;
    }
    int slot = 0;
    while (slot < kWindowSlots && windowSystem.windowUsed[slot]) {
        ++slot;
    }
    if (slot == kWindowSlots) {
        return nullptr;
    }
    NativeWindow& window = windowSystem.windows[slot];
    window = NativeWindow{};
    window.procedure = windowSystem.windowClass.procedure;
    window.style = style;
    window.exStyle = exStyle;
    window.x = x;
    window.y = y;
    window.width = width;
    window.height = height;
    window.title = title != nullptr ? title : "";
    window.format = windowSystem.nextFormat;
    window.surface.window = &window;
    SDL_Window* holder = (style & kStylePopup) ? TakeModeHolder(width, height) : nullptr;
    if (holder != nullptr) {
        // The display already runs at this size for this window.
        window.sdl = holder;
        SDL_SetWindowTitle(window.sdl, window.title);
        SDL_SetWindowAlwaysOnTop(window.sdl, (exStyle & kExStyleTopmost) ? SDL_TRUE : SDL_FALSE);
        window.shown = 1;
    } else {
        window.sdl = MakeSdlWindow(window, false);
    }
    if (window.sdl == nullptr) {
        return nullptr;
    }
    window.sdlId = SDL_GetWindowID(window.sdl);
    windowSystem.windowUsed[slot] = 1;
    SDL_DisableScreenSaver();
    WindowCreateRecord record{createParam};
    window.procedure(&window, kMsgCreate, 0, reinterpret_cast<std::intptr_t>(&record));
    return &window;
}

void PlatformDestroyWindow(NativeWindow* window) {
    if (window == nullptr || window->sdl == nullptr) {
        return;
    }
    DropPosted(window);
    ReleaseSdlWindow(window->sdl, window->format);
    window->sdl = nullptr;
    windowSystem.windowUsed[window - windowSystem.windows] = 0;
    if (FirstWindow() == nullptr) {
        SDL_EnableScreenSaver();
        tickCatchUp.Release();
    }
}

void PlatformShowWindow(NativeWindow* window) {
    if (window == nullptr) {
        return;
    }
    SDL_ShowWindow(window->sdl);
    SDL_RaiseWindow(window->sdl);
    window->shown = 1;
    window->minimized = 0;
}

void PlatformSetWindowUserData(NativeWindow* window, void* data) {
    window->userData = data;
}

void* PlatformGetWindowUserData(NativeWindow* window) {
    return window != nullptr ? window->userData : nullptr;
}

// Closing, sizing and the rest are the window manager's business on X11;
// nothing is left to do by default.
std::intptr_t PlatformDefaultWindowProc(NativeWindow*, std::uint32_t, std::uintptr_t,
                                        std::intptr_t) {
    return 0;
}

NativeSurface* PlatformGetSurface(NativeWindow* window) {
    return window != nullptr ? &window->surface : nullptr;
}

void PlatformReleaseSurface(NativeWindow*, NativeSurface*) {}

int PlatformChoosePixelFormat(NativeSurface* surface, const PixelFormatRequest& request) {
    if (surface == nullptr) {
        return 0;
    }
    switch (request.colorBits) {
    case 32:
        return 1;
    case 24:
        return 2;
    case 16:
        return 3;
    default:
        return 0;
    }
}

bool PlatformSetPixelFormat(NativeSurface* surface, int format, const PixelFormatRequest& request) {
    if (surface == nullptr || format < 1 || format > 3) {
        return false;
    }
    NativeWindow& window = *surface->window;
    windowSystem.nextFormat = request;
    if (SameFormat(window.format, request)) {
        return true;
    }
    // The window was made with another visual: make it anew with this one.
    const bool fullScreen = (SDL_GetWindowFlags(window.sdl) & SDL_WINDOW_FULLSCREEN) != 0;
    const PixelFormatRequest previousFormat = window.format;
    window.format = request;
    SDL_Window* replacement = MakeSdlWindow(window, fullScreen);
    if (replacement == nullptr) {
        return false;
    }
    ReleaseSdlWindow(window.sdl, previousFormat);
    window.sdl = replacement;
    window.sdlId = SDL_GetWindowID(replacement);
    if (window.shown) {
        SDL_ShowWindow(replacement);
    }
    return true;
}

NativeGlContext* PlatformCreateGlContext(NativeSurface* surface) {
    if (surface == nullptr) {
        return nullptr;
    }
    int slot = 0;
    while (slot < kContextSlots && windowSystem.contextUsed[slot]) {
        ++slot;
    }
    if (slot == kContextSlots) {
        return nullptr;
    }
    SDL_GLContext previous = SDL_GL_GetCurrentContext();
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext context = SDL_GL_CreateContext(surface->window->sdl);
    if (context == nullptr) {
        return nullptr;
    }
    PinGlDriver();
    // The frames are unpaced: the driver is asked not to hold each swap for
    // the display (it is current here). A driver or a user setting that
    // forces the sync refuses; the steps keep their pace then all the same
    // (tick_catch_up.h), and the refusal must not stand as SDL's last error.
    if (SDL_GL_SetSwapInterval(0) != 0) {
        SDL_ClearError();
    }
    // Making a context is not making it current.
    SDL_GL_MakeCurrent(previousWindow, previous);
    windowSystem.contexts[slot].sdl = context;
    windowSystem.contextUsed[slot] = 1;
    return &windowSystem.contexts[slot];
}

bool PlatformMakeCurrent(NativeSurface* surface, NativeGlContext* context) {
    if (surface == nullptr) {
        return false;
    }
    return SDL_GL_MakeCurrent(surface->window->sdl, context != nullptr ? context->sdl : nullptr) ==
           0;
}

void PlatformDeleteGlContext(NativeGlContext* context) {
    if (context == nullptr || context->sdl == nullptr) {
        return;
    }
    SDL_GL_DeleteContext(context->sdl);
    context->sdl = nullptr;
    windowSystem.contextUsed[context - windowSystem.contexts] = 0;
}

// A paint that only stepped the rules shows nothing.
void PlatformSwapBuffers(NativeSurface* surface) {
    if (surface != nullptr && !PaintIsUnseen()) {
        SDL_GL_SwapWindow(surface->window->sdl);
    }
}

// A swap shows the back buffer, whose pixels are not kept for the next.
bool PlatformSurfaceKeepsFrame(NativeSurface*) {
    return false;
}

void PlatformShowCursor(bool show) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    }
}
