// Frames counted against the wall clock, as a player sees them: a frame rate
// of the thread's CPU time (a benchmark library's default) leaves out the
// time a swap waits, and flatters whichever program waits more.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Untimed frames first, so that neither program is timed cold.
constexpr int kWarmUpFrames = 100;

struct FrameCount {
    long frames;
    double seconds;
    bool complete; // false when a frame failed before the time was up
};

// Runs frame() (false: the program cannot go on) until `seconds` of wall
// clock have passed after the warm-up.
template <typename Frame> FrameCount CountFrames(double seconds, Frame frame) {
    for (int i = 0; i < kWarmUpFrames; ++i) {
        if (!frame()) {
            return {0, 0.0, false};
        }
    }
    const auto start = std::chrono::steady_clock::now();
    FrameCount count{0, 0.0, true};
    do {
        if (!frame()) {
            count.complete = false;
            break;
        }
        ++count.frames;
        count.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    } while (count.seconds < seconds);
    return count;
}

// "[--seconds S]" with S defaulting to 3; false (and a line on stderr) for
// anything else.
inline bool ParseFrameSeconds(int argc, char** argv, double* seconds) {
    *seconds = 3.0;
    if (argc == 3 && std::strcmp(argv[1], "--seconds") == 0) {
        char* end = nullptr;
        *seconds = std::strtod(argv[2], &end);
        if (end == argv[2] || *end != '\0' || !(*seconds > 0.0)) {
            std::fprintf(stderr, "--seconds wants a positive number\n");
            return false;
        }
        return true;
    }
    if (argc != 1) {
        std::fprintf(stderr, "usage: %s [--seconds S]\n", argv[0]);
        return false;
    }
    return true;
}

// The Unix time in ns, the clock `date +%s%N` reads (CLOCK_REALTIME on
// Linux, the precise system time on Windows).
inline double UnixNanosNow() {
    return std::chrono::duration<double, std::nano>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

inline double MillisecondsSinceLaunch(const char* launchNanos) {
    return (UnixNanosNow() - std::strtod(launchNanos, nullptr)) / 1e6;
}
