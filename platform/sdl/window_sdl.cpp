// The window system on SDL2: the class is the video subsystem on a real
// display, windows are SDL windows with OpenGL, and the message queue is SDL's
// event queue plus a small queue of posted messages. There is no invalid
// client area here, so a paint request is made up whenever nothing else is
// pending for a visible window.
#include "platform/window.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/posix/process_posix.h"
#include "platform/posix/toggle_signal_posix.h"
#include "platform/sdl/key_codes_sdl.h"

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

namespace {

constexpr int kWindowSlots = 4;
constexpr int kContextSlots = 4;
constexpr int kPostedSlots = 32;

struct WindowSystem {
    std::uint8_t registered;
    WindowClassRecord windowClass;
    NativeWindow windows[kWindowSlots];
    std::uint8_t windowUsed[kWindowSlots];
    NativeGlContext contexts[kContextSlots];
    std::uint8_t contextUsed[kContextSlots];
    WindowMessage posted[kPostedSlots];
    int postedFirst;
    int postedCount;
    // A quit posted while the queue was full, delivered after the rest.
    std::uint8_t quitPending;
    WindowMessage pendingQuit;
    // The pixel format the next SDL window is made with: X11 fixes the visual
    // when the window is made, so a window can only take the format it was
    // created with or be made anew.
    PixelFormatRequest nextFormat;
    // Full screen: the window that put the display at the mode, until a
    // full-screen window takes it over.
    SDL_Window* modeHolder;
    std::int32_t modeWidth;
    std::int32_t modeHeight;
};

WindowSystem ws;
// The SDL event type SIGUSR1 pushes; 0 until the video subsystem runs. Read
// by the signal watcher thread.
std::atomic<std::uint32_t> toggleEvent{0};
// Set by the watcher thread on SIGTERM, SIGINT or SIGHUP; the next peek for
// a window turns it into a close, even when no window existed to take the
// SDL_QUIT that woke the queue.
std::atomic<bool> quitRequested{false};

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

SDL_Window* MakeSdlWindow(const NativeWindow& window, bool fullScreen) {
    SetGlAttributes(window.format);
    std::uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (fullScreen) {
        flags |= SDL_WINDOW_FULLSCREEN | SDL_WINDOW_BORDERLESS;
    } else if (window.style & kStylePopup) {
        flags |= SDL_WINDOW_BORDERLESS;
    } else {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    if (window.exStyle & kExStyleTopmost) {
        flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    }
    return SDL_CreateWindow(window.title, window.x, window.y, window.width, window.height, flags);
}

NativeWindow* WindowOfSdlId(std::uint32_t id) {
    for (int i = 0; i < kWindowSlots; ++i) {
        if (ws.windowUsed[i] && ws.windows[i].sdlId == id) {
            return &ws.windows[i];
        }
    }
    return nullptr;
}

NativeWindow* FirstWindow() {
    for (int i = 0; i < kWindowSlots; ++i) {
        if (ws.windowUsed[i]) {
            return &ws.windows[i];
        }
    }
    return nullptr;
}

void PushToggleEvent() {
    const std::uint32_t type = toggleEvent.load();
    if (type == 0) {
        return;
    }
    SDL_Event event{};
    event.type = type;
    SDL_PushEvent(&event);
}

// From the watcher thread: SDL_PushEvent may be called from any thread, and
// the event wakes a loop waiting in SDL_WaitEvent.
void RequestQuit(int) {
    quitRequested.store(true);
    if (toggleEvent.load() == 0) {
        return; // no event queue yet: the flag waits for the first peek
    }
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

// The pending end request as a close for the first window; false when
// there is none or no window to close.
bool TakeQuitRequest(WindowMessage* message) {
    if (!quitRequested.load()) {
        return false;
    }
    NativeWindow* window = FirstWindow();
    if (window == nullptr) {
        return false;
    }
    quitRequested.store(false);
    NoteQuitTaken();
    *message = {window, kMsgClose, 0, 0};
    return true;
}

bool TakePosted(WindowMessage* message, NativeWindow* window) {
    for (int n = 0; n < ws.postedCount; ++n) {
        const int at = (ws.postedFirst + n) % kPostedSlots;
        if (window != nullptr && ws.posted[at].window != window) {
            continue;
        }
        *message = ws.posted[at];
        // Close the gap, keeping the order of the rest.
        for (int m = n; m > 0; --m) {
            ws.posted[(ws.postedFirst + m) % kPostedSlots] =
                ws.posted[(ws.postedFirst + m - 1) % kPostedSlots];
        }
        ws.postedFirst = (ws.postedFirst + 1) % kPostedSlots;
        --ws.postedCount;
        return true;
    }
    if (ws.quitPending && (window == nullptr || ws.pendingQuit.window == window)) {
        *message = ws.pendingQuit;
        ws.quitPending = 0;
        return true;
    }
    return false;
}

void DropPosted(NativeWindow* window) {
    WindowMessage message;
    while (TakePosted(&message, window)) {
    }
}

std::intptr_t SizeParam(SDL_Window* sdl) {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(sdl, &width, &height);
    return static_cast<std::intptr_t>((width & 0xFFFF) | ((height & 0xFFFF) << 16));
}

std::uintptr_t SizeKind(SDL_Window* sdl) {
    return (SDL_GetWindowFlags(sdl) & SDL_WINDOW_MAXIMIZED) ? kSizeMaximized : kSizeRestored;
}

// Turns one SDL event into a message; false when it means nothing here.
bool Translate(const SDL_Event& event, WindowMessage* message) {
    if (event.type == toggleEvent.load() && event.type != 0) {
        NativeWindow* window = FirstWindow();
        if (window == nullptr) {
            return false;
        }
        *message = {window, kMsgToggleRequest, 0, 0};
        return true;
    }
    switch (event.type) {
    case SDL_QUIT:
        // SIGTERM, SIGINT or SIGHUP, from the signal watcher: close the
        // window like the user would, so the program leaves through its own
        // tear-down and puts the display back.
        return TakeQuitRequest(message);
    case SDL_WINDOWEVENT: {
        NativeWindow* window = WindowOfSdlId(event.window.windowID);
        if (window == nullptr) {
            return false;
        }
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            *message = {window, kMsgSize, SizeKind(window->sdl), SizeParam(window->sdl)};
            return true;
        case SDL_WINDOWEVENT_RESTORED:
            window->minimized = 0;
            *message = {window, kMsgSize, SizeKind(window->sdl), SizeParam(window->sdl)};
            return true;
        case SDL_WINDOWEVENT_MINIMIZED:
            window->minimized = 1;
            *message = {window, kMsgSize, kSizeMinimized, 0};
            return true;
        case SDL_WINDOWEVENT_CLOSE:
            *message = {window, kMsgClose, 0, 0};
            return true;
        default:
            return false;
        }
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        NativeWindow* window = WindowOfSdlId(event.key.windowID);
        if (window == nullptr) {
            window = FirstWindow();
        }
        const std::uint8_t code = VirtualKeyOfScancode(event.key.keysym.scancode);
        if (window == nullptr || code == 0) {
            return false;
        }
        const bool down = event.type == SDL_KEYDOWN;
        const bool system = (event.key.keysym.mod & KMOD_ALT) != 0 || code == 18 || code == 121;
        std::uint32_t kind = down ? kMsgKeyDown : kMsgKeyUp;
        if (system) {
            kind = down ? kMsgSysKeyDown : kMsgSysKeyUp;
        }
        // Repeat count 1; bit 30 the key's state before, bit 31 released.
        std::intptr_t flags = 1;
        if (!down) {
            flags |= static_cast<std::intptr_t>(3) << 30;
        } else if (event.key.repeat) {
            flags |= static_cast<std::intptr_t>(1) << 30;
        }
        *message = {window, kind, code, flags};
        return true;
    }
    default:
        return false;
    }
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

} // namespace

bool PlatformRegisterWindowClass(const WindowClassRecord& record) {
    if (ws.registered || record.className == nullptr || record.procedure == nullptr) {
        return false;
    }
    librariesAtStart = CountLoadedLibraries();
    // SDL reads the window's X11 class from here.
    SetProcessEnvironment("SDL_VIDEO_X11_WMCLASS", record.className);
    // The watcher owns SIGINT and SIGTERM; SDL's handlers would never run.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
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
    // main() blocks the watched signals in every thread from its first
    // instruction, so the watcher can wait until the video system is up:
    // start-up until then runs on one thread (glibc locks stdio on every
    // call once a second thread exists, and X11 reads its tables with it).
    // The toggle's event type first: a SIGUSR1 that waited for the watcher
    // is then not lost.
    const std::uint32_t type = SDL_RegisterEvents(1);
    toggleEvent.store(type == static_cast<std::uint32_t>(-1) ? 0 : type);
    if (!StartSignalWatch(SignalHandlers{PushToggleEvent, RequestQuit, RestoreSavedDisplayMode})) {
        toggleEvent.store(0);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_StopTextInput();
    ws.windowClass = record;
    ws.nextFormat = {true, 32, 16};
    ws.registered = 1;
    return true;
}

void PlatformUnregisterWindowClass(const char* className, NativeModule*) {
    if (!ws.registered || className == nullptr ||
        std::strcmp(className, ws.windowClass.className) != 0) {
        return;
    }
    PlatformRestoreDisplayMode();
    for (int i = 0; i < kWindowSlots; ++i) {
        if (ws.windowUsed[i]) {
            PlatformDestroyWindow(&ws.windows[i]);
        }
    }
    toggleEvent.store(0);
    // The watcher goes first: a forced end must not reach for a display
    // SDL is closing.
    StopSignalWatch();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ws.registered = 0;
    ws.postedCount = 0;
}

// SDL sizes windows by their client area and the window manager adds the
// frame outside it.
void PlatformAdjustWindowRect(WindowRect*, std::uint32_t, std::uint32_t) {}

NativeWindow* PlatformCreateWindow(std::uint32_t exStyle, const char* className, const char* title,
                                   std::uint32_t style, std::int32_t x, std::int32_t y,
                                   std::int32_t width, std::int32_t height, NativeModule*,
                                   void* createParam) {
    if (!ws.registered || className == nullptr ||
        std::strcmp(className, ws.windowClass.className) != 0) {
        return nullptr;
    }
    int slot = 0;
    while (slot < kWindowSlots && ws.windowUsed[slot]) {
        ++slot;
    }
    if (slot == kWindowSlots) {
        return nullptr;
    }
    NativeWindow& window = ws.windows[slot];
    window = NativeWindow{};
    window.procedure = ws.windowClass.procedure;
    window.style = style;
    window.exStyle = exStyle;
    window.x = x;
    window.y = y;
    window.width = width;
    window.height = height;
    window.title = title != nullptr ? title : "";
    window.format = ws.nextFormat;
    window.surface.window = &window;
    const bool takesMode = ws.modeHolder != nullptr && (style & kStylePopup) &&
                           width == ws.modeWidth && height == ws.modeHeight;
    if (takesMode) {
        // The display already runs at this size for this window.
        window.sdl = ws.modeHolder;
        ws.modeHolder = nullptr;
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
    ws.windowUsed[slot] = 1;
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
    SDL_DestroyWindow(window->sdl);
    window->sdl = nullptr;
    ws.windowUsed[window - ws.windows] = 0;
    if (FirstWindow() == nullptr) {
        SDL_EnableScreenSaver();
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
    ws.nextFormat = request;
    if (SameFormat(window.format, request)) {
        return true;
    }
    // The window was made with another visual: make it anew with this one.
    const bool fullScreen = (SDL_GetWindowFlags(window.sdl) & SDL_WINDOW_FULLSCREEN) != 0;
    window.format = request;
    SDL_Window* replacement = MakeSdlWindow(window, fullScreen);
    if (replacement == nullptr) {
        return false;
    }
    SDL_DestroyWindow(window.sdl);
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
    while (slot < kContextSlots && ws.contextUsed[slot]) {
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
    // Making a context is not making it current.
    SDL_GL_MakeCurrent(previousWindow, previous);
    ws.contexts[slot].sdl = context;
    ws.contextUsed[slot] = 1;
    return &ws.contexts[slot];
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
    ws.contextUsed[context - ws.contexts] = 0;
}

void PlatformSwapBuffers(NativeSurface* surface) {
    if (surface != nullptr) {
        SDL_GL_SwapWindow(surface->window->sdl);
    }
}

bool PlatformChangeDisplayMode(std::int32_t width, std::int32_t height, std::int32_t) {
    if (!ws.registered) {
        return false;
    }
    if (ws.modeHolder != nullptr) {
        SDL_DestroyWindow(ws.modeHolder);
        ws.modeHolder = nullptr;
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
    shape.format = ws.nextFormat;
    SDL_Window* holder = MakeSdlWindow(shape, true);
    if (holder == nullptr) {
        return false;
    }
    SDL_DisplayMode wanted{};
    wanted.w = width;
    wanted.h = height;
    SDL_SetWindowDisplayMode(holder, &wanted);
    SDL_ShowWindow(holder);
    SDL_DisplayMode now{};
    if (SDL_GetCurrentDisplayMode(0, &now) != 0 || now.w != width || now.h != height) {
        SDL_DestroyWindow(holder);
        displaySwitched.store(ws.modeHolder != nullptr);
        return false;
    }
    ws.modeHolder = holder;
    ws.modeWidth = width;
    ws.modeHeight = height;
    return true;
}

void PlatformRestoreDisplayMode() {
    if (!ws.registered) {
        return;
    }
    if (ws.modeHolder != nullptr) {
        SDL_DestroyWindow(ws.modeHolder);
        ws.modeHolder = nullptr;
    }
    for (int i = 0; i < kWindowSlots; ++i) {
        if (ws.windowUsed[i] && (SDL_GetWindowFlags(ws.windows[i].sdl) & SDL_WINDOW_FULLSCREEN)) {
            SDL_SetWindowFullscreen(ws.windows[i].sdl, 0);
        }
    }
    displaySwitched.store(false);
}

void PlatformShowCursor(bool show) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    }
}

void PlatformMessageBox(const char* text, const char* caption) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, caption, text, nullptr) != 0) {
        std::fprintf(stderr, "%s: %s\n", caption, text);
        std::fflush(stderr);
    }
}

bool PlatformPeekMessage(WindowMessage* message, NativeWindow* window) {
    if (TakeQuitRequest(message)) {
        return true;
    }
    if (TakePosted(message, window)) {
        return true;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (Translate(event, message) && (window == nullptr || message->window == window)) {
            return true;
        }
    }
    NativeWindow* painted = window != nullptr ? window : FirstWindow();
    if (painted != nullptr && painted->shown && !painted->minimized) {
        *message = {painted, kMsgPaint, 0, 0};
        return true;
    }
    return false;
}

std::intptr_t PlatformDispatchMessage(const WindowMessage& message) {
    if (message.window == nullptr || message.window->procedure == nullptr) {
        return 0;
    }
    return message.window->procedure(message.window, message.message, message.wParam,
                                     message.lParam);
}

void PlatformWaitMessage() {
    if (ws.postedCount > 0 || ws.quitPending) {
        return;
    }
    // Leaves the event in the queue for the next peek.
    SDL_WaitEvent(nullptr);
}

void PlatformPostMessage(NativeWindow* window, std::uint32_t message, std::uintptr_t wParam,
                         std::intptr_t lParam) {
    if (ws.postedCount == kPostedSlots) {
        // Anything else may go, but a lost quit would leave a loop spinning.
        if (message == kMsgQuit) {
            ws.pendingQuit = {window, message, wParam, lParam};
            ws.quitPending = 1;
        }
        return;
    }
    const int at = (ws.postedFirst + ws.postedCount) % kPostedSlots;
    ws.posted[at] = {window, message, wParam, lParam};
    ++ws.postedCount;
}
