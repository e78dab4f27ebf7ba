// SIGUSR1 sent to the process asks the window for the other display mode.
#pragma once

// Blocks SIGUSR1 in the calling thread, so that every thread started after
// it inherits the block, and starts one small thread that waits for the
// signal and calls onSignal from there. Call it before any other thread is
// started. Harmless when already watching.
bool StartToggleSignalWatch(void (*onSignal)());
void StopToggleSignalWatch();
