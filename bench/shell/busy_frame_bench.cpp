// Frames of a busy playing screen through the whole program: the real
// window layer, window procedure, rules update, drawing and swap. The slots
// are filled from outside the game and topped up between frames, so the
// screen stays busy however the rules move things.
#include <benchmark/benchmark.h>
#include <cstdio>

#include "bench/shell/busy_layout.h"
#include "bench/shell/peak_memory.h"
#include "game/frame_update.h"
#include "game/game_world.h"
#include "game/outcalls.h"
#include "graphics/lives_label.h"
#include "platform/ticks.h"
#include "shell/gl_window.h"
#include "shell/init_game.h"
#include "shell/program.h"
#include "shell/win_main.h"
#include "shell/window_proc.h"
#include "sound/sound_effects.h"

namespace {

WindowClassInfo windowClass{nullptr, "OpenGL"};
KeyTable keys;
GlWindow window;

bool OpenGame() {
    ConnectSubsystems();
    window = DefaultGameWindow(&keys, &windowClass);
    if (!RegisterWindowClass(&windowClass) || !CreateGlWindow(&window) ||
        !InitGame(&keys, PlatformTickCount())) {
        return false;
    }
    isProgramLooping = true;
    StartNewGame(PlatformTickCount());
    // Enough lives that the label never has to say the game is over.
    gameWorld.lives = 300;
    return true;
}

void TopUpSlots() {
    for (int i = 0; i < kBusyShots; ++i) {
        if (!gameWorld.shotActive[i]) {
            const BusyQuad q = BusyShot(i);
            gameWorld.shots[i] = {q.x, q.y};
            gameWorld.shotActive[i] = 1;
        }
    }
    for (int i = 0; i < kBusyEnemies; ++i) {
        if (!gameWorld.enemyActive[i]) {
            const BusyQuad q = BusyEnemy(i);
            Enemy& enemy = gameWorld.enemies[i];
            enemy = Enemy{};
            enemy.x = q.x;
            enemy.y = q.y;
            enemy.kind = static_cast<EnemyKind>(q.kind);
            enemy.width = q.width;
            enemy.height = q.height;
            enemy.targetY = q.y;
            enemy.lastShotTime = PlatformTickCount();
            gameWorld.enemyActive[i] = 1;
        }
    }
}

// One turn of the message loop up to and including one frame.
void PumpOneFrame() {
    WindowMessage message{};
    for (;;) {
        if (!PlatformPeekMessage(&message, window.hWnd) || message.message == kMsgQuit) {
            continue;
        }
        PlatformDispatchMessage(message);
        if (message.message == kMsgPaint) {
            return;
        }
    }
}

void BM_BusyPlayingFrame(benchmark::State& state) {
    for (auto _ : state) {
        TopUpSlots();
        PumpOneFrame();
    }
    int shots = 0;
    int enemies = 0;
    for (int i = 0; i < kShotSlots; ++i) {
        shots += gameWorld.shotActive[i];
    }
    for (int i = 0; i < kEnemySlots; ++i) {
        enemies += gameWorld.enemyActive[i];
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["shots_after"] = shots;
    state.counters["enemies_after"] = enemies;
    if (gameWorld.state != Playing) {
        state.SkipWithError("the game left the playing screen");
    }
}
BENCHMARK(BM_BusyPlayingFrame)->MinTime(3.0)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!OpenGame()) {
        std::fprintf(stderr, "the game could not start here\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    std::printf("peak_rss_kb %ld\n", PeakResidentKilobytes());
    DestroyGlWindow(&window);
    PlatformUnregisterWindowClass(windowClass.className, windowClass.hInstance);
    CloseSoundEffects();
    benchmark::Shutdown();
    return 0;
}
