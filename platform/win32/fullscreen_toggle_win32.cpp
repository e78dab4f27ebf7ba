// gyrelance-fullscreen.exe: asks a running game to switch between windowed
// and full screen. Exit status 0 when the request was posted, 1 when no game
// window is open.
#include "platform/win32/windows_api_win32.h"

#include "platform/window.h"

// GYRE_WINDOW_CLASS and GYRE_WINDOW_TITLE come from the build, read out of
// the shell's own files.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    HWND game = FindWindowA(GYRE_WINDOW_CLASS, GYRE_WINDOW_TITLE);
    if (game == nullptr) {
        return 1;
    }
    return PostMessageA(game, kMsgToggleFullScreen, 0, 0) ? 0 : 1;
}
