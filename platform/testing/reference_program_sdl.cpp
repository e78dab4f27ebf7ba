// The yardstick: the least an SDL2 OpenGL program must do to show the same
// busy playing screen - the 360 ring points and 32 textured quads, with the
// same GL calls - and nothing else. It uses SDL directly on purpose.
//
//   reference_gl --first-frame NANOS   prints ms from NANOS (CLOCK_REALTIME
//                                      at launch) to the first frame swapped
//   reference_gl [benchmark flags]     frames per second, then peak memory
#include <GL/gl.h>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "bench/shell/peak_memory.h"
#include "game/game_files.h"
#include "platform/testing/busy_scene_gl.h"

namespace {

SDL_Window* window;
SDL_GLContext context;
BusyScene scene;

int NextPowerOfTwo(int n) {
    int p = 1;
    while (p < n) {
        p *= 2;
    }
    return p;
}

// The picture into the lower left of a power-of-two RGBA texture, black
// transparent, as the game makes its textures.
GLuint LoadTexture(const char* file) {
    SDL_Surface* loaded = SDL_LoadBMP(file);
    if (loaded == nullptr) {
        std::fprintf(stderr, "cannot load %s\n", file);
        std::exit(1);
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    const int width = NextPowerOfTwo(rgba->w);
    const int height = NextPowerOfTwo(rgba->h);
    auto* pixels = static_cast<unsigned char*>(std::calloc(static_cast<size_t>(width * height), 4));
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row =
            static_cast<const unsigned char*>(rgba->pixels) + (rgba->h - 1 - y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            unsigned char* out = pixels + (y * width + x) * 4;
            std::memcpy(out, row + x * 4, 4);
            out[3] = (out[0] | out[1] | out[2]) != 0 ? 255 : 0;
        }
    }
    SDL_FreeSurface(rgba);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    std::free(pixels);
    return name;
}

bool Open() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window = SDL_CreateWindow("reference", 0, 0, 640, 480, SDL_WINDOW_OPENGL);
    if (window == nullptr) {
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        return false;
    }
    SetUpBusyScene(&scene, 640, 480, LoadTexture);
    return true;
}

// The same event handling a program needs at the least: drain the queue.
void BM_ReferenceFrame(benchmark::State& state) {
    SDL_Event event;
    for (auto _ : state) {
        while (SDL_PollEvent(&event)) {
        }
        DrawBusyScene(scene);
        SDL_GL_SwapWindow(window);
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReferenceFrame)->MinTime(3.0)->Unit(benchmark::kMillisecond);

double MillisecondsSince(const char* launchNanos) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const double nowNanos =
        static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
    return (nowNanos - std::strtod(launchNanos, nullptr)) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--first-frame") == 0) {
        if (!Open()) {
            return 1;
        }
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        BusyQuadOf(scene.titleTexture, 64, 0, 512, 512);
        SDL_GL_SwapWindow(window);
        std::printf("first_frame_ms %.1f\n", MillisecondsSince(argv[2]));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (!Open()) {
        std::fprintf(stderr, "no GL window here: %s\n", SDL_GetError());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    std::printf("peak_rss_kb %ld\n", PeakResidentKilobytes());
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    benchmark::Shutdown();
    return 0;
}
