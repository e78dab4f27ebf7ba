// The browser's yardstick: the least an emcc page must do to show the same
// busy playing screen as the game - the 360 ring points and 32 textured
// quads, with the same GL calls - and nothing else: a context from emcc's
// own SDL 1.2, its GL 1.1 emulation, one frame a requestAnimationFrame, and
// the pictures read with a BMP reader of its own. Its first frame is the
// title picture, as the game's is; every frame after it is the busy screen.
#include <GL/gl.h>
#include <SDL/SDL.h>
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/testing/busy_scene_gl.h"

namespace {

BusyScene scene;
bool titleShown = false;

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

// A bottom-up 24-bit uncompressed BMP, as the game's own pictures are, into
// the lower left of a power-of-two RGBA texture with black transparent;
// anything else stops the page.
GLuint LoadTexture(const char* file) {
    std::FILE* in = std::fopen(file, "rb");
    unsigned char header[54];
    if (in == nullptr || std::fread(header, 1, sizeof header, in) != sizeof header ||
        header[0] != 'B' || header[1] != 'M' || header[28] != 24 || Read32(header + 30) != 0) {
        std::fprintf(stderr, "%s: not a 24-bit BMP\n", file);
        std::abort();
    }
    const int imageWidth = static_cast<int>(Read32(header + 18));
    const int imageHeight = static_cast<int>(Read32(header + 22));
    if (imageWidth <= 0 || imageWidth > 4096 || imageHeight <= 0 || imageHeight > 4096) {
        std::fprintf(stderr, "%s: not a size the game uses\n", file);
        std::abort();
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
        std::abort();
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

void Frame() {
    if (!titleShown) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        BusyQuadOf(scene.titleTexture, 64, 0, 512, 512);
        titleShown = true;
        return;
    }
    DrawBusyScene(scene);
}

} // namespace

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || SDL_SetVideoMode(640, 480, 32, SDL_OPENGL) == nullptr) {
        std::fprintf(stderr, "no GL context here\n");
        return 1;
    }
    SetUpBusyScene(&scene, 640, 480, LoadTexture);
    emscripten_set_main_loop(Frame, 0, 1);
    return 0;
}
