#include "shell/window_loop.h"

#include <cstdio>

#include "platform/ticks.h"
#include "shell/game_window.h"
#include "shell/init_game.h"
#include "shell/window_proc.h"

namespace {

// Until WM_QUIT; while minimised no paint request comes, so wait.
void PumpMessages(GlWindow* window) {
    WindowMessage message{};
    for (;;) {
        if (PlatformPeekMessage(&message, window->hWnd)) {
            if (message.message == kMsgQuit) {
                return;
            }
            PlatformDispatchMessage(message);
        } else if (window->isVisible == 0) {
            PlatformWaitMessage();
        }
    }
}

// The loop's own records, alive for the whole run.
GameWindowRecords game;

} // namespace

CycleStart BeginCycle(GlWindow* window) {
    if (!CreateGlWindow(window)) {
        return CycleStart::NoWindow;
    }
    return InitGame(window->keys, PlatformTickCount()) ? CycleStart::Ready
                                                       : CycleStart::StartFailed;
}

int RunWindowLoop(NativeModule* hInstance) {
    if (!PrepareGameWindow(hInstance, &game)) {
        ShowErrorMessage("Error Registering Window Class!");
        return -1;
    }

    int exitCode = 0;
    isProgramLooping = true;
    createFullScreen = game.window.isFullScreen != 0;
    while (isProgramLooping) {
        game.window.isFullScreen = createFullScreen ? 1 : 0;
        const CycleStart start = BeginCycle(&game.window);
        if (start == CycleStart::NoWindow) {
            // Told on stderr too, where it stays when no box can be shown,
            // and no success: the player never saw the game.
            std::fprintf(stderr, "Error Creating OpenGL Window\n");
            std::fflush(stderr);
            ShowErrorMessage("Error Creating OpenGL Window");
            exitCode = kExitNoGlWindow;
            isProgramLooping = false;
            break;
        }
        if (start == CycleStart::StartFailed) {
            // A start that failed is not a success: the player was told why.
            exitCode = kExitStartFailed;
            isProgramLooping = false;
        } else {
            PumpMessages(&game.window);
        }
        DestroyGlWindow(&game.window);
    }

    PlatformUnregisterWindowClass(game.windowClass.className, game.windowClass.hInstance);
    return exitCode;
}
