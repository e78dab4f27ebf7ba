// Frames of a busy playing screen through the whole program: the real
// window layer, window procedure, rules update, drawing and swap. The slots
// are filled from outside the game and topped up between frames, so the
// screen stays busy however the rules move things.
//
// A cross-build has no benchmark library: built with GYRE_BENCH_PLAIN it
// times the same frames itself and prints plain "name value" lines.
//   busy_frame_bench [--seconds S]   (plain; S defaults to 3)
#ifdef GYRE_BENCH_PLAIN
#include <chrono>
#include <cstdlib>
#include <cstring>
#else
#include <benchmark/benchmark.h>

#include "bench/shell/peak_memory.h"
#endif
#include <cstdio>

#include "bench/shell/busy_layout.h"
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

int ActiveShots() {
    int shots = 0;
    for (int i = 0; i < kShotSlots; ++i) {
        shots += gameWorld.shotActive[i];
    }
    return shots;
}

int ActiveEnemies() {
    int enemies = 0;
    for (int i = 0; i < kEnemySlots; ++i) {
        enemies += gameWorld.enemyActive[i];
    }
    return enemies;
}

void CloseGame() {
    DestroyGlWindow(&window);
    PlatformUnregisterWindowClass(windowClass.className, windowClass.hInstance);
    CloseSoundEffects();
}

#ifdef GYRE_BENCH_PLAIN

// Untimed frames first, as the benchmark library's estimating runs are, so
// that neither side is timed cold.
constexpr int kWarmUpFrames = 100;

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int MeasureFrames(double seconds) {
    for (int i = 0; i < kWarmUpFrames; ++i) {
        TopUpSlots();
        PumpOneFrame();
    }
    const auto start = std::chrono::steady_clock::now();
    long frames = 0;
    double elapsed = 0.0;
    do {
        TopUpSlots();
        PumpOneFrame();
        ++frames;
        elapsed = SecondsSince(start);
    } while (elapsed < seconds);
    std::printf("frames %ld\nfps %.1f\nshots_after %d\nenemies_after %d\n", frames,
                static_cast<double>(frames) / elapsed, ActiveShots(), ActiveEnemies());
    if (gameWorld.state != Playing) {
        std::fprintf(stderr, "the game left the playing screen\n");
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    double seconds = 3.0;
    if (argc == 3 && std::strcmp(argv[1], "--seconds") == 0) {
        seconds = std::strtod(argv[2], nullptr);
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: %s [--seconds S]\n", argv[0]);
        return 2;
    }
    if (!(seconds > 0.0)) {
        std::fprintf(stderr, "--seconds wants a positive number\n");
        return 2;
    }
    if (!OpenGame()) {
        std::fprintf(stderr, "the game could not start here\n");
        return 1;
    }
    const int status = MeasureFrames(seconds);
    std::fflush(stdout);
    CloseGame();
    return status;
}

#else

void BM_BusyPlayingFrame(benchmark::State& state) {
    for (auto _ : state) {
        TopUpSlots();
        PumpOneFrame();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["shots_after"] = ActiveShots();
    state.counters["enemies_after"] = ActiveEnemies();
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
    CloseGame();
    benchmark::Shutdown();
    return 0;
}

#endif
