/*
 * Builds and tears down an OpenGL window through the platform calls. Creation goes from display
 * mode to window, surface, pixel format, context and showing, and stores each handle in the
 * GlWindow as it is gained; a step that fails unwinds the earlier ones in reverse. A flag shared
 * by the whole file remembers a switched display, so that a failed creation and a quit put it back
 * only when needed.
 */
#include "shell/gl_window.h"

#include "platform/gl.h"
#include <cstdlib>
#include <cstring>

#include "graphics/scene.h"
#include "shell/window_proc.h"

namespace {

// A switched display mode outlives the process on X11, so whoever leaves
// the program - the rules' quit included - has to put it back.
bool displaySwitched = false;

// The flag is cleared before the calls, so a second call does nothing.
void RestoreDisplay() {
    if (!displaySwitched) {
        return;
    }
    displaySwitched = false;
    PlatformRestoreDisplayMode();
    PlatformShowCursor(true);
}

// Undoes a creation that failed part way, from the step named to the end:
// the GL context, the drawing surface, the window. A display switched by this
// creation is put back as well, since nobody destroys this window.
enum class UnwindFrom { DeleteContext, ReleaseSurface, DestroyWindow };

// The steps compare in declaration order: ReleaseSurface skips the context, then releases the
// surface and destroys the window. The result is false in every case, so a caller can return it
// directly.
bool Unwind(GlWindow* window, UnwindFrom from) {
    if (from <= UnwindFrom::DeleteContext) {
        PlatformDeleteGlContext(window->hRC);
        window->hRC = nullptr;
    }
    if (from <= UnwindFrom::ReleaseSurface) {
        PlatformReleaseSurface(window->hWnd, window->hDC);
        window->hDC = nullptr;
    }
    PlatformDestroyWindow(window->hWnd);
    window->hWnd = nullptr;
    RestoreDisplay();
    return false;
}

} // namespace

void QuitProgram(int status) {
    RestoreDisplay();
    std::exit(status);
}

void ShowErrorMessage(const char* text) {
    PlatformMessageBox(text, "Error");
}

bool RegisterWindowClass(WindowClassInfo* info) {
    const WindowClassRecord record{info->hInstance, info->className, WindowProc};
    if (!PlatformRegisterWindowClass(record)) {
        ShowErrorMessage("RegisterClassEx Failed!");
        return false;
    }
    return true;
}

bool CreateGlWindow(GlWindow* window) {
    const PixelFormatRequest format{true, static_cast<std::uint8_t>(window->bitsPerPixel & 0xFF),
                                    16};
    WindowRect rect{0, 0, window->width, window->height};
    std::uint32_t style = kStyleOverlappedWindow;
    std::uint32_t exStyle = kExStyleAppWindow;

    if (window->isFullScreen == 1) {
        if (PlatformChangeDisplayMode(window->width, window->height, window->bitsPerPixel)) {
            displaySwitched = true;
            PlatformShowCursor(false);
            style = kStylePopup;
            exStyle = kExStyleAppWindow | kExStyleTopmost;
        } else {
            ShowErrorMessage("Mode Switch Failed.\nRunning In Windowed Mode.");
            window->isFullScreen = 0;
        }
    }
    // A failed mode switch leaves the framed style in place, so that window is grown here too. A
    // popup has no frame and keeps the requested size.
    if (style == kStyleOverlappedWindow) {
        PlatformAdjustWindowRect(&rect, style, exStyle);
    }

    // The record itself is the create parameter, which the window procedure receives before this
    // call returns, while hWnd is not yet set.
    window->hWnd = PlatformCreateWindow(exStyle, window->windowClass->className, window->title,
                                        style, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                                        window->windowClass->hInstance, window);
    if (window->hWnd == nullptr) {
        RestoreDisplay();
        return false;
    }
    window->hDC = PlatformGetSurface(window->hWnd);
    if (window->hDC == nullptr) {
        return Unwind(window, UnwindFrom::DestroyWindow);
    }
    const int pixelFormat = PlatformChoosePixelFormat(window->hDC, format);
    if (pixelFormat == 0) {
        return Unwind(window, UnwindFrom::ReleaseSurface);
    }
    if (!PlatformSetPixelFormat(window->hDC, pixelFormat, format)) {
        return Unwind(window, UnwindFrom::ReleaseSurface);
    }
    window->hRC = PlatformCreateGlContext(window->hDC);
    if (window->hRC == nullptr) {
        return Unwind(window, UnwindFrom::ReleaseSurface);
    }
    if (!PlatformMakeCurrent(window->hDC, window->hRC)) {
        return Unwind(window, UnwindFrom::DeleteContext);
    }

    PlatformShowWindow(window->hWnd);
    window->isVisible = 1;
    // Needs the new context to be current, since it issues GL calls.
    ResizeScene(window->width, window->height);
    // Keys held in an earlier window must not count as down in this one.
    std::memset(window->keys->key, 0, sizeof window->keys->key);
    return true;
}

void DestroyGlWindow(GlWindow* window) {
    if (window->hWnd != nullptr) {
        if (window->hDC != nullptr) {
            // The context is made not current before it is deleted, and the surface is released
            // while its window still exists.
            PlatformMakeCurrent(window->hDC, nullptr);
            if (window->hRC != nullptr) {
                PlatformDeleteGlContext(window->hRC);
                window->hRC = nullptr;
            }
            PlatformReleaseSurface(window->hWnd, window->hDC);
            window->hDC = nullptr;
        }
        PlatformDestroyWindow(window->hWnd);
        window->hWnd = nullptr;
    }
    // A refused mode switch reset isFullScreen to 0, so a window that fell back to windowed mode
    // skips this.
    if (window->isFullScreen != 0) {
        displaySwitched = false;
        PlatformRestoreDisplayMode();
        PlatformShowCursor(true);
    }
}

void ResizeScene(std::int32_t width, std::int32_t height) {
    ForgetDrawnFrame();
    glViewport(0, 0, width, height);
    SetPlayfieldProjection();
    // Leaves the model-view matrix selected and reset once the projection is set.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
