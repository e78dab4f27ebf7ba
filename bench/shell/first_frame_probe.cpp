// The program itself, timed from launch to its first frame on screen: the
// same start-up as the game's main, with the buffer swap wrapped at link time
// so that the first one reports and ends the process.
//
//   first_frame_probe NANOS   NANOS: CLOCK_REALTIME at launch
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

#include "game/outcalls.h"
#include "graphics/lives_label.h"
#include "platform/window.h"
#include "shell/win_main.h"
#include "sound/sound_effects.h"

namespace {
const char* launchNanos = "0";
}

extern "C" void __real__Z19PlatformSwapBuffersP13NativeSurface(NativeSurface* surface);

extern "C" void __wrap__Z19PlatformSwapBuffersP13NativeSurface(NativeSurface* surface) {
    __real__Z19PlatformSwapBuffersP13NativeSurface(surface);
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const double nowNanos =
        static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
    std::printf("first_frame_ms %.1f\n", (nowNanos - std::strtod(launchNanos, nullptr)) / 1e6);
    std::fflush(stdout);
    _exit(0);
}

int main(int argc, char** argv) {
    if (argc == 2) {
        launchNanos = argv[1];
    }
    gameOutcalls.setClearColor = SetGlClearColor;
    gameOutcalls.playSound = PlaySoundEffect;
    gameOutcalls.drawLivesLabel = DrawLivesLabel;
    return WinMain(nullptr, nullptr, nullptr, 0);
}
