// The entry point on POSIX systems.
#include <signal.h>

#include "platform/entry.h"

int main() {
    // SIGUSR1 asks for the other display mode; it is taken by a watcher
    // thread once the window system runs. Blocked from the first instruction,
    // so that one sent early waits instead of ending the process.
    sigset_t toggle;
    sigemptyset(&toggle);
    sigaddset(&toggle, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &toggle, nullptr);
    return ProgramMain(nullptr);
}
