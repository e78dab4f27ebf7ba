/*
 * Gives callers a current OpenGL context on a hidden SDL window, with both handles kept in
 * file-wide variables. Opening tries SDL's offscreen video driver first and its default driver
 * second, unless video is already running, in which case that driver is used. Closing drops only
 * the context, so the next open resizes the kept window and builds a new context on it.
 */
#include "platform/testing/gl_offscreen.h"

#include <SDL.h>

namespace {

SDL_Window* offscreenWindow;
SDL_GLContext offscreenContext;

// On success both variables are set and the context is current; on failure both are null again, so
// another driver can be tried from a clean state.
bool TryWindow(int width, int height) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    offscreenWindow =
        SDL_CreateWindow("offscreen", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                         height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (offscreenWindow != nullptr) {
        offscreenContext = SDL_GL_CreateContext(offscreenWindow);
        if (offscreenContext != nullptr &&
            SDL_GL_MakeCurrent(offscreenWindow, offscreenContext) == 0) {
            return true;
        }
        if (offscreenContext != nullptr) {
            SDL_GL_DeleteContext(offscreenContext);
            offscreenContext = nullptr;
        }
        SDL_DestroyWindow(offscreenWindow);
        offscreenWindow = nullptr;
    }
    return false;
}

bool TryDriver(const char* driver, int width, int height) {
    if (SDL_VideoInit(driver) != 0) {
        return false;
    }
    if (TryWindow(width, height)) {
        return true;
    }
    // Shuts down the driver that gave no context before the caller tries the next one.
    SDL_VideoQuit();
    return false;
}

} // namespace

bool OpenOffscreenGlContext(int width, int height) {
    // A context that is still open is kept, and the requested size is not applied.
    if (offscreenContext != nullptr) {
        return true;
    }
    if (offscreenWindow != nullptr) {
        SDL_SetWindowSize(offscreenWindow, width, height);
        offscreenContext = SDL_GL_CreateContext(offscreenWindow);
        return offscreenContext != nullptr &&
               SDL_GL_MakeCurrent(offscreenWindow, offscreenContext) == 0;
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        return TryWindow(width, height);
    }
    return TryDriver("offscreen", width, height) || TryDriver(nullptr, width, height);
}

void CloseOffscreenGlContext() {
    if (offscreenContext != nullptr) {
        SDL_GL_MakeCurrent(offscreenWindow, nullptr);
        SDL_GL_DeleteContext(offscreenContext);
        offscreenContext = nullptr;
    }
    // The window and the video driver stay: destroying the last GL window
    // unloads the GL libraries, whose process-lifetime caches would then read
    // as leaks. The next open reuses the window.
}
