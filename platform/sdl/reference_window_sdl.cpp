// The yardstick's window on SDL2: the least an SDL2 OpenGL program does, on
// purpose nothing of the platform layer. Its pictures come from
// reference_texture.cpp.
#include "platform/testing/reference_window.h"

#include <SDL.h>
#include <cstdio>

namespace {

// Opens one OpenGL window and its context with direct SDL calls and keeps both in file-wide
// variables, which the swap and close calls then use without checking them. A successful open must
// therefore come before any swap. Draining events tells the caller whether to go on, and closing
// releases context, window and SDL in the reverse order of their making.
SDL_Window* window;
SDL_GLContext context;

} // namespace

bool OpenReferenceWindow(int width, int height) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no video here: %s\n", SDL_GetError());
        return false;
    }
    // SDL reads these attributes when it makes the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window = SDL_CreateWindow("reference", 0, 0, width, height, SDL_WINDOW_OPENGL);
    if (window == nullptr) {
        std::fprintf(stderr, "no GL window here: %s\n", SDL_GetError());
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        std::fprintf(stderr, "no GL context here: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

// False at the first quit event, leaving later events queued; true once the queue is empty.
bool DrainReferenceEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            return false;
        }
    }
    return true;
}

void SwapReferenceWindow() {
    SDL_GL_SwapWindow(window);
}

void CloseReferenceWindow() {
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
}
