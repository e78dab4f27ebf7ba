// The program itself, timed from launch to its first frame on screen: the
// game's own start-up and window, up to the first paint handled, which ends
// in the buffer swap.
//
//   first_frame_probe NANOS   NANOS: CLOCK_REALTIME at launch
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/ticks.h"
#include "shell/gl_window.h"
#include "shell/init_game.h"
#include "shell/program.h"

namespace {

WindowClassInfo windowClass{nullptr, "OpenGL"};
KeyTable keys;
GlWindow window;

} // namespace

int main(int argc, char** argv) {
    const char* launchNanos = argc == 2 ? argv[1] : "0";
    ConnectSubsystems();
    window = DefaultGameWindow(&keys, &windowClass);
    if (!RegisterWindowClass(&windowClass) || !CreateGlWindow(&window) ||
        !InitGame(&keys, PlatformTickCount())) {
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
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const double nowNanos =
        static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
    std::printf("first_frame_ms %.1f\n", (nowNanos - std::strtod(launchNanos, nullptr)) / 1e6);
    std::fflush(stdout);
    DestroyGlWindow(&window);
    return 0;
}
