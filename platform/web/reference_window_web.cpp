// The yardstick's window in a page: the least an emcc page does to show
// OpenGL 1.1 frames - a WebGL context from emcc's own SDL 1.2 with its GL
// 1.1 emulation - nothing of the platform layer. Its pictures come from
// reference_texture.cpp. The browser shows a frame when the page's turn
// ends, so there is no swap to make and no queue a page must drain.
#include <SDL/SDL.h>

#include <cstdio>

#include "platform/testing/reference_window.h"

bool OpenReferenceWindow(int width, int height) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0 ||
        SDL_SetVideoMode(width, height, 32, SDL_OPENGL) == nullptr) {
        std::fprintf(stderr, "no GL context here\n");
        return false;
    }
    return true;
}

bool DrainReferenceEvents() {
    return true;
}

void SwapReferenceWindow() {}

void CloseReferenceWindow() {
    SDL_Quit();
}
