// Tests' GL context on Windows: WGL needs a window's DC, so a hidden window
// of a class of its own carries the context.
#include "platform/testing/gl_offscreen.h"

#include "platform/win32/windows_api_win32.h"

namespace {

constexpr const char kClassName[] = "GyrelanceOffscreenGL";

HWND offscreenWindow;
HDC offscreenDC;
HGLRC offscreenContext;

bool MakeWindow(int width, int height) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = instance;
    wc.lpszClassName = kClassName;
    // A second open after a close finds the class still there.
    if (RegisterClassExA(&wc) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        return false;
    }
    offscreenWindow =
        CreateWindowExA(0, kClassName, "offscreen", WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0,
                        0, width, height, nullptr, nullptr, instance, nullptr);
    if (offscreenWindow == nullptr) {
        return false;
    }
    offscreenDC = GetDC(offscreenWindow);
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 32;
    pfd.cDepthBits = 16;
    pfd.iLayerType = PFD_MAIN_PLANE;
    const int format = ChoosePixelFormat(offscreenDC, &pfd);
    if (format == 0 || !SetPixelFormat(offscreenDC, format, &pfd)) {
        ReleaseDC(offscreenWindow, offscreenDC);
        DestroyWindow(offscreenWindow);
        offscreenWindow = nullptr;
        offscreenDC = nullptr;
        return false;
    }
    return true;
}

} // namespace

bool OpenOffscreenGlContext(int width, int height) {
    if (offscreenContext != nullptr) {
        return true;
    }
    if (offscreenWindow == nullptr && !MakeWindow(width, height)) {
        return false;
    }
    // The pixel format of a window is set once: a later open keeps the window.
    SetWindowPos(offscreenWindow, nullptr, 0, 0, width, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    offscreenContext = wglCreateContext(offscreenDC);
    if (offscreenContext == nullptr) {
        return false;
    }
    if (!wglMakeCurrent(offscreenDC, offscreenContext)) {
        wglDeleteContext(offscreenContext);
        offscreenContext = nullptr;
        return false;
    }
    return true;
}

void CloseOffscreenGlContext() {
    if (offscreenContext == nullptr) {
        return;
    }
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(offscreenContext);
    offscreenContext = nullptr;
}
