// Frame drawing of a full playing screen and loading of a 512 x 512 picture.
#include <benchmark/benchmark.h>

#include "platform/gl.h"
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/game_files.h"
#include "game/game_world.h"
#include "game/orbit.h"
#include "graphics/frame_art.h"
#include "graphics/lives_label.h"
#include "graphics/scene.h"
#include "platform/testing/gl_offscreen.h"

namespace {

// A 24-bit bottom-up BMP of a colour pattern, written once per run.
bool WritePatternBmp(const std::string& path, int width, int height) {
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
    const int rowBytes = (width * 3 + 3) & ~3;
    std::vector<unsigned char> file(54 + static_cast<std::size_t>(rowBytes) * height, 0);
    auto put32 = [&](std::size_t at, unsigned v) {
        for (int i = 0; i < 4; ++i) {
            file[at + i] = static_cast<unsigned char>(v >> (8 * i));
        }
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<unsigned>(file.size()));
    // The pixels start after a 14-byte file header and a 40-byte info header. Fields not set here
    // stay zero, which for the compression field means plain uncompressed rows.
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<unsigned>(width));
    // A positive height marks the rows as stored bottom-up.
    put32(22, static_cast<unsigned>(height));
    file[26] = 1;
    file[28] = 24;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &file[54 + static_cast<std::size_t>(y) * rowBytes + x * 3];
            // Bytes go blue, green, red. Blue and green wrap every 256 pixels, and red switches
            // between 200 and 0 in a checkerboard of 128-pixel squares. Where blue and green are
            // both 0, red is 200, so no pixel equals the black colour key used at loading.
            p[0] = static_cast<unsigned char>(x);
            p[1] = static_cast<unsigned char>(y);
            p[2] = static_cast<unsigned char>((x ^ y) & 0x80 ? 0 : 200);
        }
    }
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    const bool ok = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    return std::fclose(out) == 0 && ok;
}

// The world, pictures and GL context shared by the benchmarks. ready turns true only at the end of
// the constructor, so a step that fails part way leaves it false and the benchmarks skip
// themselves instead of drawing half a scene.
struct BenchScene {
    bool ready = false;
    std::string dir;

    BenchScene() {
        char pattern[] = "/tmp/gyre_graphics_bench_XXXXXX";
        if (mkdtemp(pattern) == nullptr || chdir(pattern) != 0) {
            return;
        }
        // Set before the later early returns, so the destructor clears the directory even when the
        // rest of the set-up fails.
        dir = pattern;
        if (!OpenOffscreenGlContext(640, 480)) {
            return;
        }
        glViewport(0, 0, 640, 480);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        SetUpPlayfieldState();

        for (int i = 0; i < SpriteCount; ++i) {
            const std::string name = "sprite" + std::to_string(i) + ".bmp";
            // The relative name lands in the temporary directory because the constructor has
            // already changed into it. Textures can be made here only because the GL context is
            // open by now.
            if (!WritePatternBmp(name, kPictureFiles[i].width, kPictureFiles[i].height) ||
                !frameArt.spriteSurfaces[i].LoadFromFile(name.c_str(), ColorKey{0, 0, 0})) {
                return;
            }
            frameArt.spriteSurfaces[i].CreateTexture(&frameArt.spriteTextures[i]);
        }
        if (!WritePatternBmp("picture512.bmp", 512, 512) || !frameArt.livesSurface.CreateBlank()) {
            return;
        }
        gameWorld.lives = 5;
        DrawLivesLabel(true);
        BuildOrbitTable();
        gameWorld.state = Playing;
        gameWorld.playerX = 319;
        gameWorld.playerY = 50;
        for (int i = 0; i < kShotSlots; ++i) {
            gameWorld.shots[i] = PlayerShot{10 + 60 * i, 20 + 10 * i};
            gameWorld.shotActive[i] = 1;
        }
        for (int i = 0; i < kEnemySlots; ++i) {
            // Cycles through six kinds, so creatures 0, 6, 12 and so on share one.
            gameWorld.enemies[i].kind = static_cast<EnemyKind>(i % 6);
            gameWorld.enemies[i].x = 30 * i;
            gameWorld.enemies[i].y = 400 - 15 * i;
            gameWorld.enemyActive[i] = 1;
        }
        ready = true;
    }
    ~BenchScene() {
        // Steps out of the directory before deleting it; an empty dir means there is nothing to
        // remove.
        if (!dir.empty() && chdir("/") == 0) {
            const std::string command = "rm -rf '" + dir + "'";
            if (std::system(command.c_str()) != 0) {
                std::fprintf(stderr, "could not remove %s\n", dir.c_str());
            }
        }
    }
};

// Built on the first call, so set-up runs once, and destroyed at normal program exit. Each
// benchmark calls this before its timed loop, which keeps the set-up out of the figures.
BenchScene& Scene() {
    static BenchScene scene;
    return scene;
}

// The calls of one frame, as the program submits them.
void BM_DrawFrame(benchmark::State& state) {
    if (!Scene().ready) {
        state.SkipWithError("no GL context or pictures");
        return;
    }
    for (auto _ : state) {
        DrawFrame();
    }
    // Waits for commands still queued, outside the timed loop, so that they don't spill into the
    // next benchmark.
    glFinish();
}
BENCHMARK(BM_DrawFrame);

// The same frame until the driver has drawn it (llvmpipe rasterises on the CPU).
void BM_DrawFrameFinished(benchmark::State& state) {
    if (!Scene().ready) {
        state.SkipWithError("no GL context or pictures");
        return;
    }
    for (auto _ : state) {
        DrawFrame();
        glFinish();
    }
}
BENCHMARK(BM_DrawFrameFinished);

// A lost life: a new font, the text drawn and merged, the texture refilled.
void BM_DrawLivesLabel(benchmark::State& state) {
    if (!Scene().ready) {
        state.SkipWithError("no GL context or pictures");
        return;
    }
    // The scene is shared, so this count stays in place for whatever runs afterwards.
    gameWorld.lives = 300;
    for (auto _ : state) {
        DrawLivesLabel(false);
    }
    glFinish();
}
BENCHMARK(BM_DrawLivesLabel);

// Times loading into the surface alone; no texture is created. The file is the one the scene
// wrote, found through the current directory.
void BM_LoadFromFile512(benchmark::State& state) {
    if (!Scene().ready) {
        state.SkipWithError("no GL context or pictures");
        return;
    }
    ImageSurface surface{};
    for (auto _ : state) {
        if (!surface.LoadFromFile("picture512.bmp", ColorKey{0, 0, 0})) {
            state.SkipWithError("load failed");
            // SkipWithError does not leave the loop by itself, so the break is needed.
            break;
        }
        // Makes the compiler treat the pixels as used, so the load can't be dropped as dead work.
        benchmark::DoNotOptimize(surface.pixels);
    }
    surface.Release();
}
BENCHMARK(BM_LoadFromFile512);

} // namespace

BENCHMARK_MAIN();
