// The window system as the shell sees it: a window class, top-level windows
// that talk through messages to one window procedure, a drawing surface with a
// pixel format and an OpenGL context, a message queue with paint requests, the
// temporary full-screen display mode, the cursor and the modal notice.
//
// Message numbers and parameters follow the native desktop API, so that a
// backend on it passes them through unchanged.
//
// Who calls what, in the order of a run: the window loop
// (shell/window_loop.cpp) registers the class once, then in each cycle
// CreateGlWindow (shell/gl_window.cpp) switches the display when full screen
// is asked for, makes the window, its surface, pixel format and context and
// shows it; the loop pumps messages (peek, dispatch, wait) into the window
// procedure (shell/window_proc.cpp), which swaps buffers after each frame;
// DestroyGlWindow undoes the cycle's window, and the loop unregisters the
// class at the end. Everything runs on the one thread that entered
// ProgramMain.
#pragma once

#include <cstdint>

struct NativeWindow;    // a top-level window
struct NativeSurface;   // the window's own drawing surface
struct NativeGlContext; // an OpenGL rendering context
struct NativeModule;    // the program's module; may be null

using WindowProcedure = std::intptr_t (*)(NativeWindow* window, std::uint32_t message,
                                          std::uintptr_t wParam, std::intptr_t lParam);

// Messages a window procedure receives.
constexpr std::uint32_t kMsgCreate = 0x0001; // lParam: the WindowCreateRecord*
constexpr std::uint32_t kMsgSize = 0x0005;   // wParam: kSize*, lParam: width | height << 16
constexpr std::uint32_t kMsgPaint = 0x000F;  // whenever nothing else is pending
constexpr std::uint32_t kMsgClose = 0x0010;  // the user asks to close the window
constexpr std::uint32_t kMsgQuit = 0x0012;   // ends a message loop; never dispatched
constexpr std::uint32_t kMsgEraseBackground = 0x0014;
constexpr std::uint32_t kMsgKeyDown = 0x0100; // wParam: virtual-key code
constexpr std::uint32_t kMsgKeyUp = 0x0101;
constexpr std::uint32_t kMsgSysKeyDown = 0x0104; // Alt combinations and F10
constexpr std::uint32_t kMsgSysKeyUp = 0x0105;
constexpr std::uint32_t kMsgSysCommand = 0x0112; // wParam: kSysCommand*
// The first private message number.
constexpr std::uint32_t kMsgUser = 0x0400;
// The game's own message, which anyone may send its window to have it
// rebuilt in the other display mode; the backends post it for the requests
// of their systems (SIGUSR1 on POSIX, the companion program on Windows).
constexpr std::uint32_t kMsgToggleFullScreen = kMsgUser + 1;

constexpr std::uintptr_t kSizeRestored = 0;
constexpr std::uintptr_t kSizeMinimized = 1;
constexpr std::uintptr_t kSizeMaximized = 2;

constexpr std::uintptr_t kSysCommandScreenSave = 0xF140;
constexpr std::uintptr_t kSysCommandMonitorPower = 0xF170;

// Window styles and extended styles (bit sets).
constexpr std::uint32_t kStyleOverlappedWindow = 0x00CF0000; // caption, frame, resizable
constexpr std::uint32_t kStylePopup = 0x80000000;            // no frame
constexpr std::uint32_t kExStyleAppWindow = 0x00040000;
constexpr std::uint32_t kExStyleTopmost = 0x00000008;

struct WindowClassRecord {
    NativeModule* instance;
    const char* className;
    WindowProcedure procedure;
};

struct WindowCreateRecord {
    void* createParam; // what PlatformCreateWindow was given
};

struct WindowRect {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};

struct WindowMessage {
    NativeWindow* window;
    std::uint32_t message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
};

struct PixelFormatRequest {
    bool doubleBuffer;
    std::uint8_t colorBits; // 32: red, green, blue and alpha of 8 bits
    std::uint8_t depthBits;
};

// Opens the window system. False when no display can be used: a display the
// user cannot see does not count. record.className is kept, not copied, until
// PlatformUnregisterWindowClass. Called once by the window loop, before any
// other call of this header but the message box.
bool PlatformRegisterWindowClass(const WindowClassRecord& record);
// Called once by the window loop at its end, after the last window is
// destroyed.
void PlatformUnregisterWindowClass(const char* className, NativeModule* instance);

// Grows rect from the client area to the outer window of that style. Called
// by CreateGlWindow for a framed window, before PlatformCreateWindow.
void PlatformAdjustWindowRect(WindowRect* rect, std::uint32_t style, std::uint32_t exStyle);
// A hidden window whose outer size is width x height. Before it returns, the
// class's procedure receives kMsgCreate. Null when it cannot be made.
// className and title are kept, not copied: both must stay alive while the
// window exists (a backend may make its native window anew from them, for
// another pixel format). Called by CreateGlWindow once a cycle, after the
// display mode is switched when full screen is asked for.
NativeWindow* PlatformCreateWindow(std::uint32_t exStyle, const char* className, const char* title,
                                   std::uint32_t style, std::int32_t x, std::int32_t y,
                                   std::int32_t width, std::int32_t height, NativeModule* instance,
                                   void* createParam);
// Called by DestroyGlWindow at the end of a cycle, after the context and the
// surface are released, and by CreateGlWindow when a later step fails.
void PlatformDestroyWindow(NativeWindow* window);
// Shows and activates the window. Called by CreateGlWindow last, once the
// context is current.
void PlatformShowWindow(NativeWindow* window);
// One pointer-sized slot per window for its owner's record: set by the window
// procedure on kMsgCreate, read by it for every later message.
void PlatformSetWindowUserData(NativeWindow* window, void* data);
void* PlatformGetWindowUserData(NativeWindow* window);
// What happens to a message the procedure does not handle; called by the
// window procedure for those.
std::intptr_t PlatformDefaultWindowProc(NativeWindow* window, std::uint32_t message,
                                        std::uintptr_t wParam, std::intptr_t lParam);

// The window's drawing surface, pixel format and GL context: CreateGlWindow
// calls these in this order, each after the one before succeeded, and
// DestroyGlWindow (or CreateGlWindow on a failure) releases them in the
// reverse order. Null, 0 or false on failure.
NativeSurface* PlatformGetSurface(NativeWindow* window);
void PlatformReleaseSurface(NativeWindow* window, NativeSurface* surface);
// A format number for the request, 0 when none comes close.
int PlatformChoosePixelFormat(NativeSurface* surface, const PixelFormatRequest& request);
bool PlatformSetPixelFormat(NativeSurface* surface, int format, const PixelFormatRequest& request);
NativeGlContext* PlatformCreateGlContext(NativeSurface* surface);
// A null context makes none current (DestroyGlWindow, before deleting it).
bool PlatformMakeCurrent(NativeSurface* surface, NativeGlContext* context);
void PlatformDeleteGlContext(NativeGlContext* context);
// Shows the frame just drawn. Called by the window procedure once per
// frame, after DrawFrame.
void PlatformSwapBuffers(NativeSurface* surface);
// True when a frame left undrawn leaves the surface showing the last frame
// swapped until the next swap, as a page's canvas does; double buffers on a
// desktop do not keep it.
bool PlatformSurfaceKeepsFrame(NativeSurface* surface);

// Switches the display to width x height for the next full-screen window. True
// only when the display then really runs at that size, or, on a desktop with
// no mode switches (Wayland), when a full-screen surface of that size is
// scaled to the whole output. Called by CreateGlWindow before
// PlatformCreateWindow, only for a full-screen window.
bool PlatformChangeDisplayMode(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel);
// Back to the display's own mode; harmless when it was never switched.
// Called when a full-screen window is destroyed, when its creation fails, and
// before the program ends through the rules' quit.
void PlatformRestoreDisplayMode();
// Hidden over a full-screen window, after the display is switched; shown
// again with the display mode put back.
void PlatformShowCursor(bool show);

// The exit status when the connection to the display is lost under the
// program: the backend says so on stderr and ends the process with it, since
// nothing can be shown or put back any more.
constexpr int kExitDisplayLost = 4;

// A modal notice with a warning sign and one button; returns when dismissed.
// Called by the shell's ShowErrorMessage at any time, before the window
// class is registered too (its own failure is told this way).
void PlatformMessageBox(const char* text, const char* caption);

// Takes the next message for window without blocking. When nothing is pending
// and the window is visible, that is a kMsgPaint. False when none. Called by
// the window loop's pump, over and over, between a window's creation and
// its destruction.
bool PlatformPeekMessage(WindowMessage* message, NativeWindow* window);
// Hands the message to its window's procedure; called by the pump for every
// message PlatformPeekMessage gave but kMsgQuit.
std::intptr_t PlatformDispatchMessage(const WindowMessage& message);
// Blocks until a message is pending. Called by the pump when nothing is
// pending and the window is minimised, so no paint request comes.
void PlatformWaitMessage();
// Queues a message for the window; PlatformPeekMessage returns it before any
// input that follows. At least 32 posted messages are kept; past that a
// backend may drop them, except kMsgQuit, which is never lost: it is
// delivered after the messages queued before it. Called by the window
// procedure (kMsgQuit on a close or a display switch) and by the backend's
// own watchers for the system's requests.
void PlatformPostMessage(NativeWindow* window, std::uint32_t message, std::uintptr_t wParam,
                         std::intptr_t lParam);
