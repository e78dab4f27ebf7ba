// The yardstick's window on Win32 + WGL: the least a Windows OpenGL program
// does, on purpose with the Windows API directly and nothing of the platform
// layer. Its pictures come from reference_texture.cpp.
#include "platform/win32/windows_api_win32.h"

#include <cstdio>

#include "platform/testing/reference_window.h"

namespace {

// Opens one framed window with a double-buffered OpenGL context and keeps its three handles here
// for the functions below. Opening comes first and leaves the context current on the calling
// thread; then each frame drains the messages and swaps the buffers, and closing comes last.
HWND window;
HDC dc;
HGLRC context;

LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        // Returning here keeps the default procedure from destroying the window, so the handles
        // stay valid until CloseReferenceWindow. The quit message makes DrainReferenceEvents
        // return false.
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

} // namespace

bool OpenReferenceWindow(int width, int height) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    // A device context of the window's own keeps its pixel format and can be held for the window's
    // whole life.
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = Procedure;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.lpszClassName = "ReferenceGL";
    if (RegisterClassExA(&wc) == 0) {
        std::fprintf(stderr, "no GL window here\n");
        return false;
    }
    // The client area in an ordinary frame, as a windowed game has.
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    RECT rect{0, 0, width, height};
    // Grows the client rectangle by the frame, so left and top may turn negative: with 8-pixel
    // sides, 640 wide becomes -8 to 648, hence 656 from right minus left.
    AdjustWindowRectEx(&rect, style, FALSE, WS_EX_APPWINDOW);
    window = CreateWindowExA(WS_EX_APPWINDOW, wc.lpszClassName, "reference", style, 0, 0,
                             rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                             instance, nullptr);
    if (window == nullptr) {
        std::fprintf(stderr, "no GL window here\n");
        return false;
    }
    dc = GetDC(window);
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 32;
    pfd.cDepthBits = 16;
    pfd.iLayerType = PFD_MAIN_PLANE;
    const int format = ChoosePixelFormat(dc, &pfd);
    // The pixel format must be set before wglCreateContext, which builds the context for it.
    if (format == 0 || !SetPixelFormat(dc, format, &pfd)) {
        std::fprintf(stderr, "no GL window here\n");
        return false;
    }
    context = wglCreateContext(dc);
    if (context == nullptr || !wglMakeCurrent(dc, context)) {
        std::fprintf(stderr, "no GL window here\n");
        return false;
    }
    ShowWindow(window, SW_SHOW);
    return true;
}

bool DrainReferenceEvents() {
    MSG msg;
    // Peeking never waits, so an empty queue returns true at once and the caller can draw on.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            return false;
        }
        DispatchMessageA(&msg);
    }
    return true;
}

void SwapReferenceWindow() {
    SwapBuffers(dc);
}

void CloseReferenceWindow() {
    // Undone in reverse order: the context is let go before it is deleted, and the device context
    // is released while its window still exists.
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context);
    ReleaseDC(window, dc);
    DestroyWindow(window);
}
