// The entry point on POSIX systems.
#include <csignal>

#include "platform/entry.h"
#include "platform/posix/toggle_signal_posix.h"

int main() {
    // SIGUSR1 asks for the other display mode and SIGTERM, SIGINT and SIGHUP
    // for the end; a watcher thread takes them once the window system runs.
    // Blocked from the first instruction, so that one sent early waits
    // instead of ending the process unasked, or ending it without the
    // display mode put back.
    BlockWatchedSignals();
    // A display that goes away mid-write would end the process by SIGPIPE
    // before Xlib could tell the player; ignored, the write fails and the
    // lost connection is told and ends with its own status.
    std::signal(SIGPIPE, SIG_IGN);
    return ProgramMain(nullptr);
}
