// A flag set in a signal handler would not wake a thread blocked waiting for
// window events, nor a main thread busy decoding; a thread of its own that
// waits for the signals can post a real event and, when nobody takes it,
// act itself.
#include "platform/posix/toggle_signal_posix.h"

#include <dirent.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// How long the message loop has to take an end request, and how long the
// tear-down may then take, before the watcher ends the process.
constexpr long kQuitGraceMs = 500;
constexpr long kTearDownGraceMs = 2500;

struct SignalWatch {
    pthread_t thread;
    std::uint8_t running;
    SignalHandlers handlers;
};

SignalWatch watch;
std::atomic<bool> stopping{false};
std::atomic<bool> quitTaken{false};

void WatchedSet(sigset_t* set, bool withToggle) {
    sigemptyset(set);
    if (withToggle) {
        sigaddset(set, SIGUSR1);
    }
    sigaddset(set, SIGTERM);
    sigaddset(set, SIGINT);
    sigaddset(set, SIGHUP);
}

timespec Later(long ms) {
    timespec at{};
    clock_gettime(CLOCK_MONOTONIC, &at);
    at.tv_sec += ms / 1000;
    at.tv_nsec += (ms % 1000) * 1000000L;
    if (at.tv_nsec >= 1000000000L) {
        at.tv_sec += 1;
        at.tv_nsec -= 1000000000L;
    }
    return at;
}

// What is left until at, never negative.
timespec Until(const timespec& at) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    timespec left{at.tv_sec - now.tv_sec, at.tv_nsec - now.tv_nsec};
    if (left.tv_nsec < 0) {
        left.tv_sec -= 1;
        left.tv_nsec += 1000000000L;
    }
    if (left.tv_sec < 0) {
        left = timespec{0, 0};
    }
    return left;
}

// Children of this process, found in /proc: SDL's message box runs in a
// forked copy of us, which would stay on the screen after we are gone.
void KillChildren() {
    const pid_t self = getpid();
    DIR* proc = opendir("/proc");
    if (proc == nullptr) {
        return;
    }
    while (dirent* entry = readdir(proc)) {
        const long pid = std::strtol(entry->d_name, nullptr, 10);
        if (pid <= 0 || pid == self) {
            continue;
        }
        char path[64];
        std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
        std::FILE* stat = std::fopen(path, "r");
        if (stat == nullptr) {
            continue;
        }
        char line[512];
        const bool read = std::fgets(line, sizeof line, stat) != nullptr;
        std::fclose(stat);
        // "pid (name) state ppid ...": the name may hold anything but ends at the last ')'.
        const char* close = read ? std::strrchr(line, ')') : nullptr;
        char state = 0;
        long parent = 0;
        if (close != nullptr && std::sscanf(close + 1, " %c %ld", &state, &parent) == 2 &&
            parent == self) {
            kill(static_cast<pid_t>(pid), SIGKILL);
        }
    }
    closedir(proc);
}

[[noreturn]] void EndBySignal(int signal) {
    if (watch.handlers.onForcedExit != nullptr) {
        watch.handlers.onForcedExit();
    }
    KillChildren();
    // Die of the signal itself, as if it had never been caught.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signal);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    raise(signal);
    _exit(128 + signal);
}

void* WatchSignals(void*) {
    sigset_t set;
    WatchedSet(&set, true);
    int quitSignal = 0;
    bool tearDownGranted = false;
    timespec deadline{};
    for (;;) {
        siginfo_t info{};
        int signal = 0;
        if (quitSignal == 0) {
            signal = sigwaitinfo(&set, &info);
        } else {
            const timespec left = Until(deadline);
            signal = sigtimedwait(&set, &info, &left);
        }
        if (stopping.load()) {
            return nullptr;
        }
        if (signal < 0) {
            if (errno != EAGAIN || quitSignal == 0) {
                continue; // interrupted
            }
            // The deadline passed.
            if (quitTaken.load() && !tearDownGranted) {
                tearDownGranted = true;
                deadline = Later(kTearDownGraceMs);
                continue;
            }
            EndBySignal(quitSignal);
        }
        if (signal == SIGUSR1) {
            if (quitSignal == 0 && watch.handlers.onToggle != nullptr) {
                watch.handlers.onToggle();
            }
            continue;
        }
        // A second end request, or one with nobody to ask, is not asked twice.
        if (quitSignal != 0 || watch.handlers.onQuit == nullptr) {
            EndBySignal(signal);
        }
        quitSignal = signal;
        deadline = Later(kQuitGraceMs);
        watch.handlers.onQuit(signal);
    }
}

} // namespace

void BlockWatchedSignals() {
    sigset_t set;
    WatchedSet(&set, true);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void DefaultEndSignals() {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(SIGTERM, &fallback, nullptr);
    sigaction(SIGINT, &fallback, nullptr);
    sigaction(SIGHUP, &fallback, nullptr);
}

bool StartSignalWatch(const SignalHandlers& handlers) {
    if (watch.running) {
        return true;
    }
    BlockWatchedSignals();
    watch.handlers = handlers;
    stopping.store(false);
    quitTaken.store(false);
    if (pthread_create(&watch.thread, nullptr, WatchSignals, nullptr) != 0) {
        return false;
    }
    watch.running = 1;
    return true;
}

void StopSignalWatch() {
    if (!watch.running) {
        return;
    }
    stopping.store(true);
    pthread_kill(watch.thread, SIGUSR1);
    pthread_join(watch.thread, nullptr);
    watch.running = 0;
    // From here on an end request ends the process the system's way; the
    // toggle stays blocked, there is no window left to toggle.
    DefaultEndSignals();
    sigset_t set;
    WatchedSet(&set, false);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

bool SignalWatchRunning() {
    return watch.running != 0;
}

void NoteQuitTaken() {
    quitTaken.store(true);
}
