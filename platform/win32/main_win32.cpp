// The entry point on Windows: a GUI program, so no console window opens.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "platform/entry.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    const int status = ProgramMain(reinterpret_cast<NativeModule*>(instance));
    // Whatever the program left switched goes back before the process does.
    PlatformRestoreDisplayMode();
    return status;
}
