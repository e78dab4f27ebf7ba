// The program itself, timed from launch to its first frame on screen: the
// game's own start-up and window, up to the first paint handled, which ends
// in the buffer swap.
//
//   first_frame_probe NANOS   NANOS: the Unix time at launch, in ns
//                             (`date +%s%N`)
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "shell/game_window.h"
#include "shell/program.h"
#include "shell/window_loop.h"

namespace {

WindowClassInfo windowClass{nullptr, "OpenGL"};
KeyTable keys;
GlWindow window;

} // namespace

int main(int argc, char** argv) {
    const char* launchNanos = argc == 2 ? argv[1] : "0";
    ConnectSubsystems();
    window = DefaultGameWindow(&keys, &windowClass);
    if (!RegisterWindowClass(&windowClass) || BeginCycle(&window) != CycleStart::Ready) {
        return 2;
    }
    WindowMessage message{};
    for (;;) {
        if (!PlatformPeekMessage(&message, window.hWnd)) {
            PlatformWaitMessage();
            continue;
        }
        PlatformDispatchMessage(message);
        if (message.message == kMsgPaint) {
            break;
        }
    }
    // The Unix clock on both systems (CLOCK_REALTIME on Linux, the precise
    // system time on Windows); bench/shell/run_windows.sh checks it agrees
    // with the shell's under Wine.
    const double nowNanos = std::chrono::duration<double, std::nano>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
    std::printf("first_frame_ms %.1f\n", (nowNanos - std::strtod(launchNanos, nullptr)) / 1e6);
    std::fflush(stdout);
    DestroyGlWindow(&window);
    return 0;
}
