// Message boxes on SDL2: SDL's own simple box, which needs no window; when
// none can be shown, the text goes to stderr instead.
#include <SDL.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>

#include "platform/posix/toggle_signal_posix.h"
#include "platform/window.h"

namespace {

// The process that shows a box; 0 while none is up. Read in forked children.
pid_t boxOwner = 0;

// SDL shows its X11 box from a forked copy of the program, and its Wayland
// box from a program it forks. Killed outright (SIGKILL) with the box open,
// the game would leave that child behind, deaf to SIGTERM (it inherits the
// blocked signals): a child forked while a box is up dies with the game.
void DieWithTheBoxOwner() {
    const pid_t owner = boxOwner;
    if (owner == 0) {
        return;
    }
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != owner) {
        _exit(1); // the owner was gone before the line above took
    }
}

} // namespace

void PlatformMessageBox(const char* text, const char* caption) {
    static const bool childrenDieWithUs = pthread_atfork(nullptr, nullptr, DieWithTheBoxOwner) == 0;
    (void)childrenDieWithUs;
    // A box may come before the window system runs its watcher (when it
    // cannot start at all): end requests are answered while it is up even
    // then, as the system answers them, by ending the program. (No thread
    // is started for it here: SDL forks for the box at once, and a child
    // forked while a new thread still sets itself up can hang on its locks.)
    // An end signal the parent left ignored ends the program too.
    const bool unwatched = !SignalWatchRunning();
    sigset_t ends;
    sigset_t before;
    sigemptyset(&ends);
    sigaddset(&ends, SIGTERM);
    sigaddset(&ends, SIGINT);
    sigaddset(&ends, SIGHUP);
    if (unwatched) {
        DefaultEndSignals();
        pthread_sigmask(SIG_UNBLOCK, &ends, &before);
    }
    boxOwner = getpid();
    const int shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, caption, text, nullptr);
    boxOwner = 0;
    if (unwatched) {
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
    }
    if (shown != 0) {
        std::fprintf(stderr, "%s: %s\n", caption, text);
        std::fflush(stderr);
    }
}
