// A stand-in for xinput1_4.dll that plays pads from a script, for the tests
// that put it beside the program. At every XInputGetState it reads
// pad_script.txt in the current folder, which the test rewrites whole
// (written aside, then renamed over): one line a connected pad,
//   SLOT BUTTONS LX LY
// with XInput's own button bits and stick values (y grows upwards). A slot
// with no line, and every slot while the file is missing, has no pad.
#include "platform/win32/windows_api_win32.h"

#include <xinput.h>

#include <cstdio>

namespace {

DWORD packet = 0;

bool ReadSlot(DWORD slot, XINPUT_GAMEPAD* pad) {
    std::FILE* script = std::fopen("pad_script.txt", "r");
    if (script == nullptr) {
        return false;
    }
    bool found = false;
    unsigned at = 0;
    int buttons = 0;
    int lx = 0;
    int ly = 0;
    while (std::fscanf(script, "%u %i %i %i", &at, &buttons, &lx, &ly) == 4) {
        if (at == slot) {
            *pad = XINPUT_GAMEPAD{};
            pad->wButtons = static_cast<WORD>(buttons);
            pad->sThumbLX = static_cast<SHORT>(lx);
            pad->sThumbLY = static_cast<SHORT>(ly);
            found = true;
        }
    }
    std::fclose(script);
    return found;
}

} // namespace

extern "C" __declspec(dllexport) DWORD WINAPI XInputGetState(DWORD userIndex, XINPUT_STATE* state) {
    if (state == nullptr || userIndex >= XUSER_MAX_COUNT) {
        return ERROR_BAD_ARGUMENTS;
    }
    XINPUT_GAMEPAD pad{};
    if (!ReadSlot(userIndex, &pad)) {
        return ERROR_DEVICE_NOT_CONNECTED;
    }
    state->dwPacketNumber = ++packet;
    state->Gamepad = pad;
    return ERROR_SUCCESS;
}
