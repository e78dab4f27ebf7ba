// The captured device on SDL: its disk driver, which writes what it mixes
// to a file, and a driver name that does not exist for a device that fails.
#include "platform/testing/audio_capture.h"

#include <cstdlib>

void CaptureAudioInFile(const char* file) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file, 1);
}

void MakeAudioDeviceFail() {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
}

void UseSystemAudioDevice() {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
}
