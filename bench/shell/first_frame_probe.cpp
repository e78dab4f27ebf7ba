// The program itself, timed from launch to its first frame on screen: the
// game's own start-up and window, up to the first paint handled, which ends
// in the buffer swap.
//
//   first_frame_probe NANOS   NANOS: the Unix time at launch, in ns
//                             (`date +%s%N`)
#include <cstdio>
#include <cstdlib>

#include "bench/shell/pump_to_frame.h"
#include "bench/shell/wall_clock_frames.h"
#include "shell/game_window.h"
#include "shell/program.h"
#include "shell/window_loop.h"

namespace {

GameWindowRecords game;

} // namespace

int main(int argc, char** argv) {
    const char* launchNanos = argc == 2 ? argv[1] : "0";
    if (!OpenProgram(&game)) {
        return 2;
    }
    PumpToFrame(game.window.hWnd, true);
    // The Unix clock on both systems; bench/shell/run_windows.sh checks it
    // agrees with the shell's under Wine.
    std::printf("first_frame_ms %.1f\n", MillisecondsSinceLaunch(launchNanos));
    std::fflush(stdout);
    DestroyGlWindow(&game.window);
    return 0;
}
