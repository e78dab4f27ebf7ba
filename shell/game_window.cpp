/*
 * Fills in the record of the game's first window and registers its class, leaving the window
 * itself to be created later.
 */
#include "shell/game_window.h"

#include "game/tuning.h"

GlWindow DefaultGameWindow(KeyTable* keys, WindowClassInfo* windowClass) {
    GlWindow window{};
    window.keys = keys;
    window.windowClass = windowClass;
    window.title = kWindowTitle;
    window.width = kPlayfieldWidth;
    window.height = kPlayfieldHeight;
    window.bitsPerPixel = 32;
    window.isFullScreen = 0;
    return window;
}

bool PrepareGameWindow(NativeModule* hInstance, GameWindowRecords* records) {
    records->windowClass = WindowClassInfo{hInstance, kWindowClassName};
    records->keys = KeyTable{};
    // The window record keeps pointers into these same records, so a copy of them would still
    // point at the original's.
    records->window = DefaultGameWindow(&records->keys, &records->windowClass);
    return RegisterWindowClass(&records->windowClass);
}
