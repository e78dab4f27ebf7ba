// A flag set in a signal handler would not wake a thread blocked waiting for
// window events; a thread of its own that sigwait()s can post a real event.
#include "platform/posix/toggle_signal_posix.h"

#include <atomic>
#include <cstdint>
#include <pthread.h>
#include <signal.h>

namespace {

struct SignalWatch {
    pthread_t thread;
    std::uint8_t running;
    void (*onSignal)();
};

SignalWatch watch;
std::atomic<bool> stopping{false};

void* WatchSignal(void*) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGUSR1);
    for (;;) {
        int signal = 0;
        if (sigwait(&set, &signal) != 0) {
            continue;
        }
        if (stopping.load()) {
            return nullptr;
        }
        watch.onSignal();
    }
}

} // namespace

bool StartToggleSignalWatch(void (*onSignal)()) {
    if (watch.running) {
        return true;
    }
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGUSR1);
    if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) {
        return false;
    }
    watch.onSignal = onSignal;
    stopping.store(false);
    if (pthread_create(&watch.thread, nullptr, WatchSignal, nullptr) != 0) {
        return false;
    }
    watch.running = 1;
    return true;
}

void StopToggleSignalWatch() {
    if (!watch.running) {
        return;
    }
    stopping.store(true);
    pthread_kill(watch.thread, SIGUSR1);
    pthread_join(watch.thread, nullptr);
    watch.running = 0;
}
