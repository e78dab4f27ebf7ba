// The window system on Win32: our handles are the native ones and our
// message numbers are the native ones, so almost everything passes straight
// through. What the backend adds: the OpenGL pixel format, the display mode
// put back on every way out, key-ups for keys still held when the window
// loses the keyboard, the pads' keys (gamepad_win32.cpp) among the
// keyboard's, and the paint requests of a window that never
// validates, made up here rather than by the system.
#include "platform/window.h"

#include "platform/win32/windows_api_win32.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/catch_up_paint.h"
#include "platform/win32/gamepad_win32.h"
#include "platform/win32/handles_win32.h"
#include "platform/win32/program_resources_win32.h"
#include "platform/win32/utf16_win32.h"

namespace {

constexpr int kWindowSlots = 4;

// Per window the backend knows of: which keys it saw go down, and whether its
// procedure leaves a paint unvalidated - it wants one whenever nothing else
// is pending.
struct TrackedWindow {
    HWND hwnd;
    std::uint8_t used;
    std::uint8_t paintsWhenIdle;
    std::uint8_t down[256];
};

struct WindowSystem {
    WindowProcedure procedure;
    char className[64];
    std::uint8_t registered;
    std::uint8_t modeSwitched;
    std::uint8_t cursorHidden;
    std::uint8_t restoreAtExitRegistered;
    // The window of the paint PlatformPeekMessage last made up, until the
    // next peek.
    HWND madeUpPaint;
    // Where the next search for a window to paint starts, so that several
    // take turns.
    int nextIdlePaint;
    // The pads were read for the paint about to be made.
    std::uint8_t padsPolled;
    TrackedWindow windows[kWindowSlots];
};

WindowSystem ws;

HINSTANCE InstanceOf(NativeModule* module) {
    return module != nullptr ? ToHinstance(module) : GetModuleHandleA(nullptr);
}

TrackedWindow* TrackedOf(HWND hwnd) {
    for (TrackedWindow& w : ws.windows) {
        if (w.used && w.hwnd == hwnd) {
            return &w;
        }
    }
    return nullptr;
}

// The window that takes the pads' keys when the caller names none.
HWND FirstTrackedWindow() {
    for (const TrackedWindow& w : ws.windows) {
        if (w.used) {
            return w.hwnd;
        }
    }
    return nullptr;
}

void TrackWindow(HWND hwnd) {
    if (TrackedOf(hwnd) != nullptr) {
        return;
    }
    for (TrackedWindow& w : ws.windows) {
        if (!w.used) {
            w = TrackedWindow{};
            w.hwnd = hwnd;
            w.used = 1;
            return;
        }
    }
}

// A window whose procedure left the system's paint unvalidated would get
// one from the system whenever its queue is empty, and under Wine each costs
// server calls and an erase request on top of the frame. Validate it once
// here and make its paints up instead (PlatformPeekMessage); a window whose
// procedure validates gets only the system's.
void AfterSystemPaint(HWND hwnd) {
    TrackedWindow* window = TrackedOf(hwnd);
    if (window == nullptr) {
        return;
    }
    const bool leftInvalid = GetUpdateRect(hwnd, nullptr, FALSE) != FALSE;
    window->paintsWhenIdle = leftInvalid ? 1 : 0;
    if (leftInvalid) {
        ValidateRect(hwnd, nullptr);
    }
}

// The window (filter, or any when null) that wants a paint now that nothing
// is pending: shown and not minimised, as the system would paint it.
HWND IdlePaintWindow(HWND filter) {
    for (int i = 0; i < kWindowSlots; ++i) {
        const int slot = (ws.nextIdlePaint + i) % kWindowSlots;
        const TrackedWindow& w = ws.windows[slot];
        if (!w.used || !w.paintsWhenIdle || (filter != nullptr && w.hwnd != filter)) {
            continue;
        }
        if (IsWindowVisible(w.hwnd) && !IsIconic(w.hwnd)) {
            ws.nextIdlePaint = (slot + 1) % kWindowSlots;
            return w.hwnd;
        }
    }
    return nullptr;
}

// Windows keeps a key down for a window that lost the keyboard while it was
// held; the game would see it held for ever. Post the ups it will not get.
void ReleaseHeldKeys(HWND hwnd, TrackedWindow* keys) {
    for (int vk = 0; vk < 256; ++vk) {
        if (keys->down[vk]) {
            keys->down[vk] = 0;
            // Repeat count 1, previously down, being released.
            PostMessageA(hwnd, WM_KEYUP, static_cast<WPARAM>(vk), static_cast<LPARAM>(0xC0000001u));
        }
    }
}

// The frames are unpaced: the driver is asked not to hold each swap for the
// display, through WGL_EXT_swap_control, which only a current context can
// name. A driver without it, or one (or a user setting) that forces the
// sync, leaves the swaps paced; the steps keep their pace all the same
// (tick_catch_up.h). Whatever was current before is current again after.
void AskForUnpacedSwaps(HDC hdc, HGLRC context) {
    using SwapInterval = BOOL(WINAPI*)(int);
    HDC previousDc = wglGetCurrentDC();
    HGLRC previous = wglGetCurrentContext();
    if (!wglMakeCurrent(hdc, context)) {
        return;
    }
    const PROC found = wglGetProcAddress("wglSwapIntervalEXT");
    std::intptr_t address = 0;
    static_assert(sizeof address == sizeof found, "an address either way");
    std::memcpy(&address, &found, sizeof address);
    // Some drivers answer a name they lack with 1, 2, 3 or -1, not null.
    if (address != 0 && address != 1 && address != 2 && address != 3 && address != -1) {
        SwapInterval swapInterval = nullptr;
        std::memcpy(&swapInterval, &found, sizeof swapInterval);
        swapInterval(0);
    }
    wglMakeCurrent(previousDc, previous);
}

void RestoreAtExit() {
    PlatformRestoreDisplayMode();
}

LRESULT CALLBACK Trampoline(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        TrackWindow(hwnd);
    }
    TrackedWindow* keys = TrackedOf(hwnd);
    if (keys != nullptr && wParam < 256) {
        if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
            keys->down[wParam] = 1;
        } else if (message == WM_KEYUP || message == WM_SYSKEYUP) {
            keys->down[wParam] = 0;
        }
    }
    if (message == WM_KILLFOCUS && keys != nullptr) {
        ReleaseHeldKeys(hwnd, keys);
    }
    if (message == WM_DESTROY) {
        // Windows would put a temporary mode back when the process ends;
        // Wine does not, so the window that goes takes it back with it.
        PlatformRestoreDisplayMode();
    }
    if (message == WM_NCDESTROY && keys != nullptr) {
        keys->used = 0;
    }
    // WM_CREATE's CREATESTRUCT starts with lpCreateParams, which is what a
    // WindowCreateRecord holds.
    return static_cast<LRESULT>(ws.procedure(ToNative(hwnd), message,
                                             static_cast<std::uintptr_t>(wParam),
                                             static_cast<std::intptr_t>(lParam)));
}

void WriteToStderr(const char* caption, const char* text) {
    char line[512];
    const int length = std::snprintf(line, sizeof line, "%s: %s\n", caption, text);
    if (length <= 0) {
        return;
    }
    const DWORD size = static_cast<DWORD>(
        length < static_cast<int>(sizeof line) ? length : static_cast<int>(sizeof line) - 1);
    DWORD written = 0;
    HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    if (err != nullptr && err != INVALID_HANDLE_VALUE) {
        WriteFile(err, line, size, &written, nullptr);
    }
}

PIXELFORMATDESCRIPTOR DescriptorOf(const PixelFormatRequest& request) {
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    if (request.doubleBuffer) {
        pfd.dwFlags |= PFD_DOUBLEBUFFER;
    }
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = request.colorBits;
    pfd.cAlphaBits = 0;
    pfd.cDepthBits = request.depthBits;
    pfd.iLayerType = PFD_MAIN_PLANE;
    return pfd;
}

} // namespace

bool PlatformRegisterWindowClass(const WindowClassRecord& record) {
    if (ws.registered || record.className == nullptr || record.procedure == nullptr ||
        std::strlen(record.className) >= sizeof ws.className) {
        return false;
    }
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    // Our own DC for the window's life: the GL context is bound to it.
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
    wc.lpfnWndProc = Trampoline;
    wc.hInstance = InstanceOf(record.instance);
    // The program's own icon, each size drawn for it rather than shrunk from
    // the large one; a program without one (the tests) gets the system's.
    // Shared, so the system keeps them for the class's life.
    wc.hIcon = static_cast<HICON>(LoadImageA(wc.hInstance, MAKEINTRESOURCEA(GYRE_PROGRAM_ICON),
                                             IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                             GetSystemMetrics(SM_CYICON), LR_SHARED));
    wc.hIconSm = static_cast<HICON>(LoadImageA(wc.hInstance, MAKEINTRESOURCEA(GYRE_PROGRAM_ICON),
                                               IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.lpszClassName = record.className;
    ws.procedure = record.procedure;
    if (RegisterClassExA(&wc) == 0) {
        return false;
    }
    std::strcpy(ws.className, record.className);
    ws.registered = 1;
    StartGamepads();
    return true;
}

void PlatformUnregisterWindowClass(const char* className, NativeModule* instance) {
    if (!ws.registered || className == nullptr || std::strcmp(className, ws.className) != 0) {
        return;
    }
    PlatformRestoreDisplayMode();
    StopGamepads();
    UnregisterClassA(className, InstanceOf(instance));
    ws.registered = 0;
}

void PlatformAdjustWindowRect(WindowRect* rect, std::uint32_t style, std::uint32_t exStyle) {
    RECT r{rect->left, rect->top, rect->right, rect->bottom};
    if (AdjustWindowRectEx(&r, style, FALSE, exStyle)) {
        *rect = WindowRect{r.left, r.top, r.right, r.bottom};
    }
}

NativeWindow* PlatformCreateWindow(std::uint32_t exStyle, const char* className, const char* title,
                                   std::uint32_t style, std::int32_t x, std::int32_t y,
                                   std::int32_t width, std::int32_t height, NativeModule* instance,
                                   void* createParam) {
    if (!ws.registered) {
        return nullptr;
    }
    // An OpenGL window must not draw over its children or siblings.
    HWND hwnd =
        CreateWindowExA(exStyle, className, title, style | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, x, y,
                        width, height, nullptr, nullptr, InstanceOf(instance), createParam);
    return ToNative(hwnd);
}

void PlatformDestroyWindow(NativeWindow* window) {
    if (window != nullptr) {
        DestroyWindow(ToHwnd(window));
        tickCatchUp.Release();
    }
}

void PlatformShowWindow(NativeWindow* window) {
    if (window == nullptr) {
        return;
    }
    HWND hwnd = ToHwnd(window);
    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
    SetFocus(hwnd);
}

void PlatformSetWindowUserData(NativeWindow* window, void* data) {
    SetWindowLongPtrA(ToHwnd(window), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(data));
}

void* PlatformGetWindowUserData(NativeWindow* window) {
    if (window == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<void*>(GetWindowLongPtrA(ToHwnd(window), GWLP_USERDATA));
}

std::intptr_t PlatformDefaultWindowProc(NativeWindow* window, std::uint32_t message,
                                        std::uintptr_t wParam, std::intptr_t lParam) {
    return static_cast<std::intptr_t>(DefWindowProcA(
        ToHwnd(window), message, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam)));
}

NativeSurface* PlatformGetSurface(NativeWindow* window) {
    if (window == nullptr) {
        return nullptr;
    }
    return ToNative(GetDC(ToHwnd(window)));
}

void PlatformReleaseSurface(NativeWindow* window, NativeSurface* surface) {
    if (window != nullptr && surface != nullptr) {
        ReleaseDC(ToHwnd(window), ToHdc(surface));
    }
}

int PlatformChoosePixelFormat(NativeSurface* surface, const PixelFormatRequest& request) {
    if (surface == nullptr) {
        return 0;
    }
    const PIXELFORMATDESCRIPTOR pfd = DescriptorOf(request);
    return ChoosePixelFormat(ToHdc(surface), &pfd);
}

bool PlatformSetPixelFormat(NativeSurface* surface, int format, const PixelFormatRequest& request) {
    if (surface == nullptr) {
        return false;
    }
    const PIXELFORMATDESCRIPTOR pfd = DescriptorOf(request);
    return SetPixelFormat(ToHdc(surface), format, &pfd) != FALSE;
}

NativeGlContext* PlatformCreateGlContext(NativeSurface* surface) {
    if (surface == nullptr) {
        return nullptr;
    }
    HGLRC context = wglCreateContext(ToHdc(surface));
    if (context != nullptr) {
        AskForUnpacedSwaps(ToHdc(surface), context);
    }
    return ToNative(context);
}

bool PlatformMakeCurrent(NativeSurface* surface, NativeGlContext* context) {
    if (surface == nullptr) {
        return false;
    }
    return wglMakeCurrent(ToHdc(surface), ToHglrc(context)) != FALSE;
}

void PlatformDeleteGlContext(NativeGlContext* context) {
    if (context != nullptr) {
        wglDeleteContext(ToHglrc(context));
    }
}

// A paint that only stepped the rules shows nothing.
void PlatformSwapBuffers(NativeSurface* surface) {
    if (surface != nullptr && !PaintIsUnseen()) {
        SwapBuffers(ToHdc(surface));
    }
}

// A swap shows the back buffer, whose pixels are not kept for the next.
bool PlatformSurfaceKeepsFrame(NativeSurface*) {
    return false;
}

bool PlatformChangeDisplayMode(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel) {
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    mode.dmPelsWidth = static_cast<DWORD>(width);
    mode.dmPelsHeight = static_cast<DWORD>(height);
    mode.dmBitsPerPel = static_cast<DWORD>(bitsPerPixel);
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    if (ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) != DISP_CHANGE_SUCCESSFUL) {
        return false;
    }
    ws.modeSwitched = 1;
    // exit() from anywhere - the rules leave that way - still puts it back.
    if (!ws.restoreAtExitRegistered) {
        ws.restoreAtExitRegistered = std::atexit(RestoreAtExit) == 0 ? 1 : 0;
    }
    DEVMODEA now{};
    now.dmSize = sizeof now;
    if (!EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &now) ||
        now.dmPelsWidth != static_cast<DWORD>(width) ||
        now.dmPelsHeight != static_cast<DWORD>(height)) {
        PlatformRestoreDisplayMode();
        return false;
    }
    return true;
}

void PlatformRestoreDisplayMode() {
    if (!ws.modeSwitched) {
        return;
    }
    ws.modeSwitched = 0;
    ChangeDisplaySettingsA(nullptr, 0);
}

void PlatformShowCursor(bool show) {
    // ShowCursor counts; ours is a plain on or off.
    if (show && ws.cursorHidden) {
        ShowCursor(TRUE);
        ws.cursorHidden = 0;
    } else if (!show && !ws.cursorHidden) {
        ShowCursor(FALSE);
        ws.cursorHidden = 1;
    }
}

void PlatformMessageBox(const char* text, const char* caption) {
    // Wide, as UTF-8: a path in the text shows as the folder is named.
    // Anything that is not UTF-8 goes as it stands.
    wchar_t wideText[1024];
    wchar_t wideCaption[64];
    const bool wide = Utf8ToUtf16(text, wideText, 1024) && Utf8ToUtf16(caption, wideCaption, 64);
    const int answer = wide
                           ? MessageBoxW(nullptr, wideText, wideCaption, MB_OK | MB_ICONEXCLAMATION)
                           : MessageBoxA(nullptr, text, caption, MB_OK | MB_ICONEXCLAMATION);
    // With no display to show it on, the message still has to reach someone.
    if (answer != IDOK) {
        WriteToStderr(caption, text);
    }
}

bool PlatformPeekMessage(WindowMessage* message, NativeWindow* window) {
    FinishUnseenPaint();
    ws.madeUpPaint = nullptr;
    if (TakeGamepadKey(message, window != nullptr ? window : ToNative(FirstTrackedWindow()))) {
        return true;
    }
    MSG msg;
    while (PeekMessageA(&msg, ToHwnd(window), 0, 0, PM_REMOVE)) {
        // A game key let go on the keyboard while a pad holds it stays
        // held; the pad's release comes later.
        if ((msg.message == WM_KEYDOWN || msg.message == WM_KEYUP) &&
            !PassKeyboardKey(static_cast<std::uintptr_t>(msg.wParam), msg.message == WM_KEYDOWN)) {
            continue;
        }
        *message =
            WindowMessage{ToNative(msg.hwnd), msg.message, static_cast<std::uintptr_t>(msg.wParam),
                          static_cast<std::intptr_t>(msg.lParam)};
        return true;
    }
    // The pads once a frame, just before its paint: what they changed comes
    // first.
    if (!ws.padsPolled) {
        ws.padsPolled = 1;
        PollGamepads();
        if (TakeGamepadKey(message, window != nullptr ? window : ToNative(FirstTrackedWindow()))) {
            return true;
        }
    }
    HWND idle = IdlePaintWindow(ToHwnd(window));
    if (idle == nullptr) {
        return false;
    }
    ws.padsPolled = 0;
    ws.madeUpPaint = idle;
    // A sixty-fourth that had no frame (a swap that waited for the display)
    // is stepped now, unseen, before the one drawn.
    StartCaughtUpPaint();
    *message = WindowMessage{ToNative(idle), WM_PAINT, 0, 0};
    return true;
}

std::intptr_t PlatformDispatchMessage(const WindowMessage& message) {
    HWND hwnd = ToHwnd(message.window);
    if (message.message == WM_PAINT && hwnd != nullptr && hwnd == ws.madeUpPaint) {
        // Ours, not the system's: nothing to validate or erase, so straight
        // to the procedure.
        ws.madeUpPaint = nullptr;
        return static_cast<std::intptr_t>(Trampoline(hwnd, WM_PAINT, 0, 0));
    }
    MSG msg{};
    msg.hwnd = ToHwnd(message.window);
    msg.message = message.message;
    msg.wParam = static_cast<WPARAM>(message.wParam);
    msg.lParam = static_cast<LPARAM>(message.lParam);
    msg.time = static_cast<DWORD>(GetMessageTime());
    const LRESULT result = DispatchMessageA(&msg);
    if (message.message == WM_PAINT && hwnd != nullptr) {
        AfterSystemPaint(hwnd);
    }
    return static_cast<std::intptr_t>(result);
}

void PlatformWaitMessage() {
    WaitMessage();
}

void PlatformPostMessage(NativeWindow* window, std::uint32_t message, std::uintptr_t wParam,
                         std::intptr_t lParam) {
    PostMessageA(ToHwnd(window), message, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam));
}
