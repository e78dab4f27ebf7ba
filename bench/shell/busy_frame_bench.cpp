// Frames of a busy playing screen through the whole program: the real
// window layer, window procedure, rules update, drawing and swap. The slots
// are set from outside the game before every frame, so that each frame
// draws the minimal program's quads over its pixels (moved by one step of
// the rules); a frame that drew less fails the run.
//
//   busy_frame_bench [--seconds S]   frames per wall-clock second over S
//                                    seconds (3), then peak memory
#include <cstdio>

#include "bench/shell/busy_layout.h"
#include "bench/shell/peak_memory.h"
#include "bench/shell/pump_to_frame.h"
#include "bench/shell/wall_clock_frames.h"
#include "game/frame_update.h"
#include "game/game_world.h"
#include "game/outcalls.h"
#include "graphics/lives_label.h"
#include "graphics/scene.h"
#include "platform/ticks.h"
#include "shell/game_window.h"
#include "shell/program.h"
#include "shell/window_loop.h"
#include "shell/window_proc.h"
#include "sound/sound_effects.h"

namespace {

GameWindowRecords game;

bool OpenGame() {
    if (!OpenProgram(&game)) {
        return false;
    }
    isProgramLooping = true;
    StartNewGame(PlatformTickCount());
    // Enough lives that the label never has to say the game is over.
    gameWorld.lives = 300;
    return true;
}

static_assert(kBusyShots == kShotSlots && kBusyEnemies == kEnemySlots, "every slot is busy");

// Every slot back on its quad of the layout before each frame, so that the
// frame draws what the minimal program draws, moved by one step of the
// rules at the most.
void PlaceBusySlots() {
    for (int i = 0; i < kBusyShots; ++i) {
        const BusyQuad q = BusyShot(i);
        gameWorld.shots[i] = {q.x, q.y};
        gameWorld.shotActive[i] = 1;
    }
    for (int i = 0; i < kBusyEnemies; ++i) {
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

bool OnTheField(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    return x >= 0 && y >= 0 && x + width <= kPlayfieldWidth && y + height <= kPlayfieldHeight;
}

// What the frame just drawn held: every shot and creature, each wholly on
// the field, as in the minimal program's frames.
bool FrameWasBusy() {
    for (int i = 0; i < kShotSlots; ++i) {
        if (!gameWorld.shotActive[i] ||
            !OnTheField(gameWorld.shots[i].x, gameWorld.shots[i].y, kShotWidth, kShotHeight)) {
            return false;
        }
    }
    for (int i = 0; i < kEnemySlots; ++i) {
        const Enemy& e = gameWorld.enemies[i];
        if (!gameWorld.enemyActive[i] || !OnTheField(e.x, e.y, e.width, e.height)) {
            return false;
        }
    }
    return true;
}

void CloseGame() {
    DestroyGlWindow(&game.window);
    PlatformUnregisterWindowClass(game.windowClass.className, game.windowClass.hInstance);
    CloseSoundEffects();
}

long shortFrames = 0;

bool Frame() {
    PlaceBusySlots();
    // Drawn every time, as the minimal program draws its every frame: the
    // slots put back make each frame look as the last, which a page would
    // otherwise not draw again (a busy screen in play moves every frame).
    ForgetDrawnFrame();
    PumpToFrame(game.window.hWnd, false);
    shortFrames += FrameWasBusy() ? 0 : 1;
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
    std::printf("frames %ld\nfps %.1f\nshort_frames %ld\n", count.frames,
                static_cast<double>(count.frames) / count.seconds, shortFrames);
    PrintPeakMemory();
    int status = 0;
    if (gameWorld.state != Playing) {
        std::fprintf(stderr, "the game left the playing screen\n");
        status = 1;
    }
    if (shortFrames > 0) {
        std::fprintf(stderr, "%ld frames drew less than the busy screen\n", shortFrames);
        status = 1;
    }
    std::fflush(stdout);
    CloseGame();
    return status;
}
