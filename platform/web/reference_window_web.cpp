// The yardstick's window in a page: the least an emcc page does to show
// OpenGL 1.1 frames - a WebGL context from emcc's own SDL 1.2 with its GL
// 1.1 emulation - and a BMP reader of its own, nothing of the platform
// layer. The browser shows a frame when the page's turn ends, so there is
// no swap to make and no queue a page must drain.
#include <GL/gl.h>
#include <SDL/SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/testing/reference_window.h"

namespace {

int NextPowerOfTwo(int n) {
    int p = 1;
    while (p < n) {
        p *= 2;
    }
    return p;
}

std::uint32_t Read32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

} // namespace

// A bottom-up 24-bit uncompressed BMP, as the game's own pictures are;
// anything else is refused.
unsigned int LoadReferenceTexture(const char* file) {
    std::FILE* in = std::fopen(file, "rb");
    unsigned char header[54];
    if (in == nullptr || std::fread(header, 1, sizeof header, in) != sizeof header ||
        header[0] != 'B' || header[1] != 'M' || header[28] != 24 || Read32(header + 30) != 0) {
        std::fprintf(stderr, "%s: not a 24-bit BMP\n", file);
        if (in != nullptr) {
            std::fclose(in);
        }
        return 0;
    }
    const int imageWidth = static_cast<int>(Read32(header + 18));
    const int imageHeight = static_cast<int>(Read32(header + 22));
    if (imageWidth <= 0 || imageWidth > 4096 || imageHeight <= 0 || imageHeight > 4096) {
        std::fprintf(stderr, "%s: not a size the game uses\n", file);
        std::fclose(in);
        return 0;
    }
    const int stride = (imageWidth * 3 + 3) & ~3;
    const int width = NextPowerOfTwo(imageWidth);
    const int height = NextPowerOfTwo(imageHeight);
    auto* rows =
        static_cast<unsigned char*>(std::malloc(static_cast<size_t>(stride * imageHeight)));
    auto* pixels = static_cast<unsigned char*>(std::calloc(static_cast<size_t>(width * height), 4));
    if (rows == nullptr || pixels == nullptr ||
        std::fseek(in, static_cast<long>(Read32(header + 10)), SEEK_SET) != 0 ||
        std::fread(rows, static_cast<size_t>(stride), static_cast<size_t>(imageHeight), in) !=
            static_cast<size_t>(imageHeight)) {
        std::fprintf(stderr, "%s: short BMP\n", file);
        std::free(rows);
        std::free(pixels);
        std::fclose(in);
        return 0;
    }
    std::fclose(in);
    for (int y = 0; y < imageHeight; ++y) {
        for (int x = 0; x < imageWidth; ++x) {
            const unsigned char* bgr = rows + y * stride + x * 3;
            unsigned char* out = pixels + (y * width + x) * 4;
            out[0] = bgr[2];
            out[1] = bgr[1];
            out[2] = bgr[0];
            out[3] = (bgr[0] | bgr[1] | bgr[2]) != 0 ? 255 : 0;
        }
    }
    std::free(rows);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    std::free(pixels);
    return name;
}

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
