/*
 * Starts from a zeroed record, so the handles are null and isVisible is 0 until CreateGlWindow
 * succeeds.
 */
#include "shell/game_window.h"

GlWindow DefaultGameWindow(KeyTable* keys, WindowClassInfo* windowClass) {
    GlWindow window{};
    window.keys = keys;
    window.windowClass = windowClass;
    window.title = kWindowTitle;
    window.width = 640;
    window.height = 480;
    window.bitsPerPixel = 32;
    window.isFullScreen = 0;
    return window;
}
