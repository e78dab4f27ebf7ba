// Where the time to the first frame goes, stage by stage: the window, then
// start-up's own stages (kStartUpStages, the table InitGame runs), each
// timed, then the first frame.
//
//   startup_stages NANOS   NANOS: CLOCK_REALTIME at launch
// prints one "stage milliseconds" line per stage.
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "bench/shell/pump_to_frame.h"
#include "platform/posix/process_posix.h"
#include "platform/ticks.h"
#include "shell/game_window.h"
#include "shell/gl_window.h"
#include "shell/init_game.h"
#include "shell/program.h"
#include "sound/sound_effects.h"

namespace {

GameWindowRecords game;

double NowMs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double last = 0;
void Stage(const char* name) {
    const double now = NowMs();
    std::printf("%s %.2f\n", name, now - last);
    last = now;
}

} // namespace

int main(int argc, char** argv) {
    last = argc == 2 ? std::strtod(argv[1], nullptr) / 1e6 : NowMs();
    Stage("exec_and_loader");
    ConnectSubsystems();
    if (!PrepareGameWindow(nullptr, &game)) {
        return 2;
    }
    Stage("video_init");
    if (!CreateGlWindow(&game.window)) {
        return 2;
    }
    Stage("window_and_gl");
    PinLoadedLibraries(0); // once more: what a pass over every loaded library costs
    Stage("pin_pass");
    const StartUp startUp{&game.keys, PlatformTickCount()};
    for (int i = 0; i < kStartUpStageCount; ++i) {
        if (!kStartUpStages[i].run(startUp)) {
            return 2;
        }
        Stage(kStartUpStages[i].name);
    }
    PumpToFrame(game.window.hWnd, true);
    Stage("first_frame");
    // Start-up opens the sounds once the first frame is on screen.
    OpenDueSoundEffects();
    Stage("audio_after_first_frame");
    std::fflush(stdout);
    DestroyGlWindow(&game.window);
    return 0;
}
