// The window system as the shell sees it: a window class, top-level windows
// that talk through messages to one window procedure, a drawing surface with a
// pixel format and an OpenGL context, a message queue with paint requests, the
// temporary full-screen display mode, the cursor and the modal notice.
//
// Message numbers and parameters follow the native desktop API, so that a
// backend on it passes them through unchanged.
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
// PlatformUnregisterWindowClass.
bool PlatformRegisterWindowClass(const WindowClassRecord& record);
void PlatformUnregisterWindowClass(const char* className, NativeModule* instance);

// Grows rect from the client area to the outer window of that style.
void PlatformAdjustWindowRect(WindowRect* rect, std::uint32_t style, std::uint32_t exStyle);
// A hidden window whose outer size is width x height. Before it returns, the
// class's procedure receives kMsgCreate. Null when it cannot be made.
// className and title are kept, not copied: both must stay alive while the
// window exists (a backend may make its native window anew from them, for
// another pixel format).
NativeWindow* PlatformCreateWindow(std::uint32_t exStyle, const char* className, const char* title,
                                   std::uint32_t style, std::int32_t x, std::int32_t y,
                                   std::int32_t width, std::int32_t height, NativeModule* instance,
                                   void* createParam);
void PlatformDestroyWindow(NativeWindow* window);
// Shows and activates the window.
void PlatformShowWindow(NativeWindow* window);
// One pointer-sized slot per window for its owner's record.
void PlatformSetWindowUserData(NativeWindow* window, void* data);
void* PlatformGetWindowUserData(NativeWindow* window);
// What happens to a message the procedure does not handle.
std::intptr_t PlatformDefaultWindowProc(NativeWindow* window, std::uint32_t message,
                                        std::uintptr_t wParam, std::intptr_t lParam);

NativeSurface* PlatformGetSurface(NativeWindow* window);
void PlatformReleaseSurface(NativeWindow* window, NativeSurface* surface);
// A format number for the request, 0 when none comes close.
int PlatformChoosePixelFormat(NativeSurface* surface, const PixelFormatRequest& request);
bool PlatformSetPixelFormat(NativeSurface* surface, int format, const PixelFormatRequest& request);
NativeGlContext* PlatformCreateGlContext(NativeSurface* surface);
// A null context makes none current.
bool PlatformMakeCurrent(NativeSurface* surface, NativeGlContext* context);
void PlatformDeleteGlContext(NativeGlContext* context);
void PlatformSwapBuffers(NativeSurface* surface);

// Switches the display to width x height for the next full-screen window. True
// only when the display then really runs at that size, or, on a desktop with
// no mode switches (Wayland), when a full-screen surface of that size is
// scaled to the whole output.
bool PlatformChangeDisplayMode(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel);
// Back to the display's own mode; harmless when it was never switched.
void PlatformRestoreDisplayMode();
void PlatformShowCursor(bool show);

// The exit status when the connection to the display is lost under the
// program: the backend says so on stderr and ends the process with it, since
// nothing can be shown or put back any more.
constexpr int kExitDisplayLost = 4;

// A modal notice with a warning sign and one button; returns when dismissed.
void PlatformMessageBox(const char* text, const char* caption);

// Takes the next message for window without blocking. When nothing is pending
// and the window is visible, that is a kMsgPaint. False when none.
bool PlatformPeekMessage(WindowMessage* message, NativeWindow* window);
// Hands the message to its window's procedure.
std::intptr_t PlatformDispatchMessage(const WindowMessage& message);
// Blocks until a message is pending.
void PlatformWaitMessage();
// Queues a message for the window; PlatformPeekMessage returns it before any
// input that follows. At least 32 posted messages are kept; past that a
// backend may drop them, except kMsgQuit, which is never lost: it is
// delivered after the messages queued before it.
void PlatformPostMessage(NativeWindow* window, std::uint32_t message, std::uintptr_t wParam,
                         std::intptr_t lParam);
