// Signals sent to the process: SIGUSR1 asks the window for the other display
// mode; SIGTERM, SIGINT and SIGHUP ask the program to end, whatever it is
// doing. main() blocks all four from its first instruction
// (BlockWatchedSignals), and one small thread takes them with sigwait.
//
// An end request goes to the message loop first (onQuit), which closes the
// window and leaves through the program's own tear-down, putting the
// display mode back. When the loop has not taken it within 500 ms - the main
// thread is decoding pictures, or a modal message box runs its own loop -
// the watcher ends the process itself: onForcedExit puts the display back
// from the watcher thread, any child process (SDL shows message boxes from a
// forked one) is killed, and the process dies of the signal, so its parent
// sees the usual 128 + signal status.
#pragma once

struct SignalHandlers {
    void (*onToggle)();         // SIGUSR1; from the watcher thread
    void (*onQuit)(int signal); // the first end request; from the watcher thread
    void (*onForcedExit)();     // just before a forced end; from the watcher thread
};

// Blocks SIGUSR1, SIGTERM, SIGINT and SIGHUP in the calling thread; every
// thread started after inherits the block. Signals that arrive meanwhile
// wait until the watcher takes them.
void BlockWatchedSignals();

// Gives SIGTERM, SIGINT and SIGHUP their default action, ending the
// process: called before they are unblocked, since one a parent left
// ignored (a shell's `game &`, nohup) would otherwise be dropped unseen.
void DefaultEndSignals();

// Starts the watcher with these handlers (any may be null: an end request
// without onQuit ends the process at once). The signals must be blocked in
// every thread by then (BlockWatchedSignals from main's first instruction).
// Harmless when already watching.
bool StartSignalWatch(const SignalHandlers& handlers);
// Stops the watcher; end requests then act as the system's default again.
void StopSignalWatch();
// Whether a watcher runs.
bool SignalWatchRunning();
// The message loop has taken the end request and is on its way out; the
// watcher then gives the tear-down a little longer before it steps in.
void NoteQuitTaken();
