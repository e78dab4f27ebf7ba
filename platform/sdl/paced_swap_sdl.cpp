// Put under the real game with LD_PRELOAD: a GL driver that syncs its swaps
// to a 60 Hz display, as most real ones do by default (Xvfb and llvmpipe
// never do). Each SDL_GL_SwapWindow swaps, then waits for the next sixtieth
// of a second of the monotonic clock. GYRE_PACED_SWAP says what becomes of
// a request for swap interval 0: "refuse" keeps the sync and answers -1, as
// a driver or a user setting that forces it does; "honour" stops waiting.
// At the end, GYRE_PACED_SWAP_LOG (when set) gets one line: the swaps, the
// seconds from the first to the last, and how often interval 0 was asked for.
#include <SDL.h>
#include <dlfcn.h>
#include <time.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1000000000;
constexpr std::int64_t kFrameHertz = 60;

struct Pacing {
    bool refuses;
    std::atomic<bool> synced{true};
    std::atomic<long> swaps{0};
    std::atomic<long> asksForZero{0};
    std::atomic<std::int64_t> firstSwap{0};
    std::atomic<std::int64_t> lastSwap{0};
};

Pacing pacing;

std::int64_t Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

// Until the next whole sixtieth of a second, as a display's refresh comes.
void WaitForTheNextRefresh() {
    const std::int64_t now = Now();
    const std::int64_t frame = kNanosecondsPerSecond / kFrameHertz;
    // The sixtieth boundaries: n * 10^9 / 60 ns, n rounded up past now.
    const std::int64_t n = now * kFrameHertz / kNanosecondsPerSecond + 1;
    std::int64_t at = n * kNanosecondsPerSecond / kFrameHertz;
    if (at <= now) {
        at += frame;
    }
    timespec until{};
    until.tv_sec = static_cast<time_t>(at / kNanosecondsPerSecond);
    until.tv_nsec = static_cast<long>(at % kNanosecondsPerSecond);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) != 0) {
    }
}

template <typename Function> Function Real(const char* name) {
    void* found = dlsym(RTLD_NEXT, name);
    if (found == nullptr) {
        std::fprintf(stderr, "paced swap: no %s below us\n", name);
        std::abort();
    }
    Function function = nullptr;
    std::memcpy(&function, &found, sizeof function);
    return function;
}

__attribute__((constructor)) void ReadMode() {
    const char* mode = std::getenv("GYRE_PACED_SWAP");
    pacing.refuses = mode != nullptr && std::strcmp(mode, "refuse") == 0;
}

__attribute__((destructor)) void WriteLog() {
    const char* path = std::getenv("GYRE_PACED_SWAP_LOG");
    if (path == nullptr) {
        return;
    }
    std::FILE* log = std::fopen(path, "w");
    if (log == nullptr) {
        return;
    }
    const double seconds =
        static_cast<double>(pacing.lastSwap.load() - pacing.firstSwap.load()) / 1e9;
    std::fprintf(log, "swaps %ld seconds %.3f asks-for-zero %ld\n", pacing.swaps.load(), seconds,
                 pacing.asksForZero.load());
    std::fclose(log);
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int SDL_GL_SetSwapInterval(int interval) {
    if (interval == 0) {
        pacing.asksForZero.fetch_add(1);
        if (pacing.refuses) {
            SDL_SetError("the swap interval is forced to 1");
            return -1;
        }
    }
    pacing.synced.store(interval != 0);
    return 0;
}

__attribute__((visibility("default"))) int SDL_GL_GetSwapInterval() {
    return pacing.synced.load() ? 1 : 0;
}

__attribute__((visibility("default"))) void SDL_GL_SwapWindow(SDL_Window* window) {
    static const auto real = Real<void (*)(SDL_Window*)>("SDL_GL_SwapWindow");
    real(window);
    if (pacing.synced.load()) {
        WaitForTheNextRefresh();
    }
    const std::int64_t now = Now();
    std::int64_t none = 0;
    pacing.firstSwap.compare_exchange_strong(none, now);
    pacing.lastSwap.store(now);
    pacing.swaps.fetch_add(1);
}
}
