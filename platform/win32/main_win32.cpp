// The entry point on Windows: a GUI program, so no console window opens.
#include "platform/win32/windows_api_win32.h"

#include "platform/entry.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    const int status = ProgramMain(reinterpret_cast<NativeModule*>(instance));
    // Whatever the program left switched goes back before the process does.
    PlatformRestoreDisplayMode();
    return status;
}
