// The yardstick: the least a program must do on this backend to show the
// same busy playing screen - the 360 ring points and 32 textured quads, with
// the same GL calls - and nothing else. Its window is the backend's own
// reference window, made straight with the system's calls.
//
//   reference_gl --first-frame NANOS  prints ms from NANOS (the Unix time at
//                                     launch, in ns) to the first frame swapped
//   reference_gl [--seconds S]        frames per wall-clock second over S
//                                     seconds (3), then peak memory
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/shell/busy_scene_gl.h"
#include "bench/shell/peak_memory.h"
#include "bench/shell/wall_clock_frames.h"
#include "platform/testing/reference_window.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

BusyScene scene;

GLuint LoadOrExit(const char* file) {
    const GLuint name = LoadReferenceTexture(file);
    if (name == 0) {
        std::exit(1);
    }
    return name;
}

bool Frame() {
    if (!DrainReferenceEvents()) {
        return false;
    }
    DrawBusyScene(scene);
    SwapReferenceWindow();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const bool firstFrame = argc == 3 && std::strcmp(argv[1], "--first-frame") == 0;
    double seconds = 0.0;
    if (!firstFrame && !ParseFrameSeconds(argc, argv, &seconds)) {
        return 2;
    }
    if (!OpenReferenceWindow(kWidth, kHeight)) {
        return 1;
    }
    SetUpBusyScene(&scene, kWidth, kHeight, LoadOrExit);
    if (firstFrame) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        BusyQuadOf(scene.titleTexture, 64, 0, 512, 512);
        SwapReferenceWindow();
        std::printf("first_frame_ms %.1f\n", MillisecondsSinceLaunch(argv[2]));
        CloseReferenceWindow();
        return 0;
    }
    const FrameCount count = CountFrames(seconds, Frame);
    std::printf("frames %ld\nfps %.1f\n", count.frames,
                static_cast<double>(count.frames) / count.seconds);
    PrintPeakMemory();
    CloseReferenceWindow();
    return count.complete ? 0 : 1;
}
