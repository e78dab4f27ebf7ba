// Frame drawing of a full playing screen and loading of a 512 x 512 picture.
#include <benchmark/benchmark.h>

#include "platform/gl.h"

#include <string>

#include "game/game_files.h"
#include "game/game_world.h"
#include "game/orbit.h"
#include "graphics/frame_art.h"
#include "graphics/lives_label.h"
#include "graphics/scene.h"
#include "platform/testing/gl_offscreen.h"
#include "tests/support/test_files.h"

namespace {

// A colour pattern, written once per run.
bool WritePatternBmp(const std::string& path, int width, int height) {
    return WriteBmp(path, width, height, [height](int x, int top) {
        const int y = height - 1 - top; // counted from the bottom row
        // Red drops to 0 where bit 7 of x and y differ, giving a checkerboard of 128-pixel
        // squares: x = 130, y = 10 gives 136, which has the bit, so 0. Green and blue wrap at 256.
        // Where both are 0, bit 7 is clear in x and y and red is 200, so no pixel equals the black
        // colour key used below.
        return PixelRgb{static_cast<std::uint8_t>((x ^ y) & 0x80 ? 0 : 200),
                        static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(x)};
    });
}

// Shared setup for the benchmarks. Each failing step returns early and leaves ready false, which
// every benchmark checks before its loop. As a member, dir lasts as long as the scene.
struct BenchScene {
    bool ready = false;
    ScopedTempDirectory dir{"graphics_bench"};

    BenchScene() {
        // The context has to be open before the GL calls and texture uploads below.
        if (!dir.ok() || !OpenOffscreenGlContext(640, 480)) {
            return;
        }
        glViewport(0, 0, 640, 480);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        SetUpPlayfieldState();

        for (int i = 0; i < SpriteCount; ++i) {
            const std::string name = "sprite" + std::to_string(i) + ".bmp";
            if (!WritePatternBmp(name, kPictureFiles[i].width, kPictureFiles[i].height) ||
                !frameArt.spriteSurfaces[i].LoadFromFile(name.c_str(), ColorKey{0, 0, 0})) {
                return;
            }
            frameArt.spriteSurfaces[i].CreateTexture(&frameArt.spriteTextures[i]);
        }
        if (!WritePatternBmp("picture512.bmp", 512, 512) || !frameArt.livesSurface.CreateBlank()) {
            return;
        }
        // Set before the label is drawn, as its text depends on the count.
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
            // Cycles through the six kinds: slot 19 gets kind 1 at x = 570, y = 115.
            gameWorld.enemies[i].kind = static_cast<EnemyKind>(i % 6);
            gameWorld.enemies[i].x = 30 * i;
            gameWorld.enemies[i].y = 400 - 15 * i;
            gameWorld.enemyActive[i] = 1;
        }
        ready = true;
    }
};

// Built on the first call and then reused, so a failed setup is not tried again.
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
    // Outside the timed loop: waits for queued drawing so that it doesn't run into the next
    // benchmark's time.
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
    // Stays at 300 in the shared world for whatever runs afterwards.
    gameWorld.lives = 300;
    for (auto _ : state) {
        DrawLivesLabel(false);
    }
    glFinish();
}
BENCHMARK(BM_DrawLivesLabel);

// Needs the scene only for picture512.bmp, which its constructor writes.
void BM_LoadFromFile512(benchmark::State& state) {
    if (!Scene().ready) {
        state.SkipWithError("no GL context or pictures");
        return;
    }
    ImageSurface surface{};
    for (auto _ : state) {
        if (!surface.LoadFromFile("picture512.bmp", ColorKey{0, 0, 0})) {
            // SkipWithError doesn't leave the loop by itself, hence the break.
            state.SkipWithError("load failed");
            break;
        }
        benchmark::DoNotOptimize(surface.pixels);
    }
    // Also reached after a failed load.
    surface.Release();
}
BENCHMARK(BM_LoadFromFile512);

} // namespace

BENCHMARK_MAIN();
