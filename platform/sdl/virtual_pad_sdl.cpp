// Test pads on SDL: its virtual joysticks, described as game controllers
// with every button and axis, so that SDL's own mapping makes them a
// controller and every event takes the way a real pad's takes.
#include "platform/testing/virtual_pad.h"

#include <SDL.h>

#include "platform/gamepad_keys.h"

namespace {

// Keeps up to four virtual joysticks in a table whose index is the pad number callers hold.
// Plugging fills the first free entry, setting writes buttons and the left stick through the open
// joystick, and unplugging clears the entry so its number can be given out again. Keyboard keys
// take a separate path, pushed straight onto SDL's event queue.
constexpr int kVirtualPads = 4;

struct VirtualPad {
    // Null marks a free entry; the set and unplug calls refuse such a pad.
    SDL_Joystick* joystick;
    SDL_JoystickID id;
};

VirtualPad pads[kVirtualPads];

// The controller's buttons in the order of the virtual joystick's, which
// has every one of them.
struct ButtonOfBit {
    std::uint16_t bit;
    SDL_GameControllerButton button;
};

constexpr ButtonOfBit kButtons[] = {
    {kPadUp, SDL_CONTROLLER_BUTTON_DPAD_UP},     {kPadDown, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {kPadLeft, SDL_CONTROLLER_BUTTON_DPAD_LEFT}, {kPadRight, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
    {kPadSouth, SDL_CONTROLLER_BUTTON_A},        {kPadEast, SDL_CONTROLLER_BUTTON_B},
    {kPadNorth, SDL_CONTROLLER_BUTTON_Y},        {kPadStart, SDL_CONTROLLER_BUTTON_START},
    {kPadBack, SDL_CONTROLLER_BUTTON_BACK},
};

// Device indices shift as joysticks come and go while an instance ID stays with its device: with
// devices 0, 1 and 2, removing 0 makes the old 2 answer to index 1. So the index is looked up at
// the moment of use, with -1 when the device is no longer listed.
int DeviceIndexOf(SDL_JoystickID id) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == id) {
            return i;
        }
    }
    return -1;
}

} // namespace

int VirtualPadPlug() {
    // Counted by SDL: the window system's own start and stop keep theirs.
    if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0 && SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
        return -1;
    }
    for (int n = 0; n < kVirtualPads; ++n) {
        if (pads[n].joystick != nullptr) {
            continue;
        }
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        // One bit for each axis: six axes give (1 << 6) - 1 = 0x3F.
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        desc.name = "test pad";
        const int device = SDL_JoystickAttachVirtualEx(&desc);
        if (device < 0) {
            return -1;
        }
        SDL_Joystick* joystick = SDL_JoystickOpen(device);
        if (joystick == nullptr) {
            // Without this the attached device would stay behind with no table entry through which
            // to unplug it.
            SDL_JoystickDetachVirtual(device);
            return -1;
        }
        pads[n] = VirtualPad{joystick, SDL_JoystickInstanceID(joystick)};
        return n;
    }
    return -1;
}

// Each call states the whole pad: a button in the table whose bit is clear is released, so passing
// kPadUp alone also lets go of a kPadSouth held before. SDL takes the values in at its next
// joystick update.
bool VirtualPadSet(int pad, std::uint16_t buttons, std::int16_t stickX, std::int16_t stickY) {
    if (pad < 0 || pad >= kVirtualPads || pads[pad].joystick == nullptr) {
        return false;
    }
    SDL_Joystick* joystick = pads[pad].joystick;
    for (const ButtonOfBit& b : kButtons) {
        SDL_JoystickSetVirtualButton(joystick, b.button, (buttons & b.bit) ? 1 : 0);
    }
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, stickX);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, stickY);
    return true;
}

void VirtualPadUnplug(int pad) {
    if (pad < 0 || pad >= kVirtualPads || pads[pad].joystick == nullptr) {
        return;
    }
    const int device = DeviceIndexOf(pads[pad].id);
    SDL_JoystickClose(pads[pad].joystick);
    if (device >= 0) {
        SDL_JoystickDetachVirtual(device);
    }
    pads[pad] = VirtualPad{};
}

// Codes outside the switch return false and push nothing; 0x25, for one, becomes the left arrow's
// scancode.
bool VirtualKeyboardKey(std::uint8_t virtualKey, bool down) {
    SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
    switch (virtualKey) {
    case 0x25:
        scancode = SDL_SCANCODE_LEFT;
        break;
    case 0x26:
        scancode = SDL_SCANCODE_UP;
        break;
    case 0x27:
        scancode = SDL_SCANCODE_RIGHT;
        break;
    case 0x28:
        scancode = SDL_SCANCODE_DOWN;
        break;
    case 0x20:
        scancode = SDL_SCANCODE_SPACE;
        break;
    case 0x1B:
        scancode = SDL_SCANCODE_ESCAPE;
        break;
    case 0x78:
        scancode = SDL_SCANCODE_F9;
        break;
    default:
        return false;
    }
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    // SDL_PushEvent gives 1 when queued, 0 when an event filter dropped it and a negative value on
    // error, so only a queued event counts as success.
    return SDL_PushEvent(&event) == 1;
}
