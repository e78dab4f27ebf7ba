// Frames of a busy playing screen through the whole program: the real
// window layer, window procedure, rules update, drawing and swap. The slots
// are filled from outside the game and topped up between frames, so the
// screen stays busy however the rules move things.
//
//   busy_frame_bench [--seconds S]   frames per wall-clock second over S
//                                    seconds (3), then peak memory
#include <cstdio>

#include "bench/shell/busy_layout.h"
#include "bench/shell/peak_memory.h"
#include "bench/shell/wall_clock_frames.h"
#include "game/frame_update.h"
#include "game/game_world.h"
#include "game/outcalls.h"
#include "graphics/lives_label.h"
#include "platform/ticks.h"
#include "shell/game_window.h"
#include "shell/program.h"
#include "shell/window_loop.h"
#include "shell/window_proc.h"
#include "sound/sound_effects.h"

namespace {

WindowClassInfo windowClass{nullptr, "OpenGL"};
KeyTable keys;
GlWindow window;

bool OpenGame() {
    ConnectSubsystems();
    window = DefaultGameWindow(&keys, &windowClass);
    if (!RegisterWindowClass(&windowClass) || BeginCycle(&window) != CycleStart::Ready) {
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

bool Frame() {
    TopUpSlots();
    PumpOneFrame();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    double seconds = 0.0;
    if (!ParseFrameSeconds(argc, argv, &seconds)) {
        return 2;
    }
    if (!OpenGame()) {
        std::fprintf(stderr, "the game could not start here\n");
        return 1;
    }
    const FrameCount count = CountFrames(seconds, Frame);
    std::printf("frames %ld\nfps %.1f\nshots_after %d\nenemies_after %d\n", count.frames,
                static_cast<double>(count.frames) / count.seconds, ActiveShots(), ActiveEnemies());
    PrintPeakMemory();
    int status = 0;
    if (gameWorld.state != Playing) {
        std::fprintf(stderr, "the game left the playing screen\n");
        status = 1;
    }
    std::fflush(stdout);
    CloseGame();
    return status;
}
