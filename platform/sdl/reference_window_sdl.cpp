// The yardstick's window on SDL2: the least an SDL2 OpenGL program does,
// with SDL's own small BMP reader, on purpose nothing of the platform layer.
#include "platform/testing/reference_window.h"

#include <GL/gl.h>
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Opens one double-buffered OpenGL window through SDL, turns BMP files into textures, drains
// events, swaps buffers and shuts SDL down again. Opening fills the two variables here, and
// swapping and closing read them, so opening has to succeed first. Loading a texture also needs
// the context current, as SDL_GL_CreateContext leaves it.
SDL_Window* window;
SDL_GLContext context;

// Smallest power of two not below n: 100 gives 128, 64 stays 64, 0 gives 1.
int NextPowerOfTwo(int n) {
    int p = 1;
    while (p < n) {
        p *= 2;
    }
    return p;
}

} // namespace

bool OpenReferenceWindow(int width, int height) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no video here: %s\n", SDL_GetError());
        return false;
    }
    // SDL applies these when it makes the window and context, so they come before both.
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

unsigned int LoadReferenceTexture(const char* file) {
    SDL_Surface* loaded = SDL_LoadBMP(file);
    if (loaded == nullptr) {
        std::fprintf(stderr, "cannot load %s\n", file);
        return 0;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        std::fprintf(stderr, "cannot convert %s\n", file);
        return 0;
    }
    const int width = NextPowerOfTwo(rgba->w);
    const int height = NextPowerOfTwo(rgba->h);
    // Zeroed, so the padding beyond the picture stays transparent.
    auto* pixels = static_cast<unsigned char*>(std::calloc(static_cast<size_t>(width * height), 4));
    if (pixels == nullptr) {
        SDL_FreeSurface(rgba);
        return 0;
    }
    for (int y = 0; y < rgba->h; ++y) {
        // SDL stores the top row first, OpenGL the bottom one: with 3 rows, y 0 reads row 2.
        const auto* row =
            static_cast<const unsigned char*>(rgba->pixels) + (rgba->h - 1 - y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            unsigned char* out = pixels + (y * width + x) * 4;
            std::memcpy(out, row + x * 4, 4);
            // Pure black becomes transparent and any other colour opaque, whatever alpha the file
            // had.
            out[3] = (out[0] | out[1] | out[2]) != 0 ? 255 : 0;
        }
    }
    SDL_FreeSurface(rgba);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // The default minifying filter wants mipmaps; with only level 0 uploaded the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    std::free(pixels);
    return name;
}

// False as soon as a quit is met; events behind it stay queued.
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
