#include "shell/window_proc.h"

#include "game/frame_update.h"
#include "graphics/scene.h"
#include "platform/ticks.h"
#include "shell/init_game.h"
#include "sound/sound_effects.h"

bool isProgramLooping = false;
bool createFullScreen = false;

namespace {

// The window procedure never validates its client area, so a paint request
// comes whenever nothing else is pending: each one is a frame.
void RunFrame(GlWindow* window) {
    if (!gameReady) {
        return;
    }
    // Once start-up's first frame is on screen the other pictures' textures
    // and the sounds may take their time, before this frame's rules can
    // leave the title or start a sound.
    if (!firstFramePending) {
        UploadDueTextures();
        OpenDueSoundEffects();
    }
    const std::uint32_t now = PlatformTickCount();
    UpdateFrame(now);
    // A surface that keeps showing its last frame (a page's canvas) is spared
    // one that would look the same: a still screen costs next to nothing.
    // Start-up's first frame is always drawn.
    if (PlatformSurfaceKeepsFrame(window->hDC) && !FrameDiffersFromDrawn()) {
        return;
    }
    DrawFrame();
    PlatformSwapBuffers(window->hDC);
    firstFramePending = false;
}

} // namespace

void TerminateApplication(GlWindow* window) {
    PlatformPostMessage(window->hWnd, kMsgQuit, 0, 0);
    isProgramLooping = false;
}

std::intptr_t WindowProc(NativeWindow* hWnd, std::uint32_t message, std::uintptr_t wParam,
                         std::intptr_t lParam) {
    if (message == kMsgCreate) {
        const auto* creation = reinterpret_cast<const WindowCreateRecord*>(lParam);
        PlatformSetWindowUserData(hWnd, creation->createParam);
        return 0;
    }
    if (message == kMsgEraseBackground) {
        return 0;
    }
    if (message == kMsgSysCommand &&
        (wParam == kSysCommandScreenSave || wParam == kSysCommandMonitorPower)) {
        return 0;
    }
    if (message == kMsgToggleFullScreen) {
        createFullScreen = !createFullScreen;
        PlatformPostMessage(hWnd, kMsgQuit, 0, 0);
        return PlatformDefaultWindowProc(hWnd, message, wParam, lParam);
    }

    // Messages before creation stored the record are not ours yet.
    auto* window = static_cast<GlWindow*>(PlatformGetWindowUserData(hWnd));
    if (window == nullptr) {
        return PlatformDefaultWindowProc(hWnd, message, wParam, lParam);
    }
    switch (message) {
    case kMsgSize:
        if (wParam == kSizeRestored || wParam == kSizeMaximized) {
            window->isVisible = 1;
            const auto size = static_cast<std::uint32_t>(lParam);
            ResizeScene(static_cast<std::int32_t>(size & 0xFFFF),
                        static_cast<std::int32_t>((size >> 16) & 0xFFFF));
            return 0;
        }
        if (wParam == kSizeMinimized) {
            window->isVisible = 0;
            return 0;
        }
        break;
    case kMsgPaint:
        RunFrame(window);
        return 0;
    case kMsgClose:
        // The window loop destroys the window when its loop ends.
        TerminateApplication(window);
        return 0;
    case kMsgKeyDown:
        if (wParam <= 255) {
            window->keys->key[wParam] = 1;
            return 0;
        }
        break;
    case kMsgKeyUp:
        if (wParam <= 255) {
            window->keys->key[wParam] = 0;
            return 0;
        }
        break;
    default:
        break;
    }
    return PlatformDefaultWindowProc(hWnd, message, wParam, lParam);
}
