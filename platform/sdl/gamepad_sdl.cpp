// Pads on SDL2: its game-controller API, whose mapping database gives the
// common pads one layout, with pads plugged in and out while the game runs.
// Every controller event updates that pad's state from the event itself and
// hands it to the shared mapping; the key messages that come out are taken
// before the next SDL event, so they keep their place among the keyboard's.
#include <SDL.h>

#include "platform/gamepad_keys.h"
#include "platform/sdl/window_system_sdl.h"
#include "platform/window.h"

namespace {

struct OpenPad {
    SDL_GameController* controller;
    SDL_JoystickID id;
    PadState state;
    std::uint8_t used;
};

struct Gamepads {
    std::uint8_t started;
    OpenPad pads[kPadSlots];
    GamepadKeys keys;
};

Gamepads gamepads;

OpenPad* PadOfId(SDL_JoystickID id) {
    for (OpenPad& pad : gamepads.pads) {
        if (pad.used && pad.id == id) {
            return &pad;
        }
    }
    return nullptr;
}

std::uint16_t ButtonBit(std::uint8_t button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return kPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return kPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return kPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return kPadRight;
    case SDL_CONTROLLER_BUTTON_A:
        return kPadSouth;
    case SDL_CONTROLLER_BUTTON_B:
        return kPadEast;
    case SDL_CONTROLLER_BUTTON_Y:
        return kPadNorth;
    case SDL_CONTROLLER_BUTTON_START:
        return kPadStart;
    case SDL_CONTROLLER_BUTTON_BACK:
        return kPadBack;
    default:
        return 0;
    }
}

void OpenDevice(int deviceIndex) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0 || PadOfId(id) != nullptr) {
        return; // SDL may announce a pad twice at start-up
    }
    for (OpenPad& pad : gamepads.pads) {
        if (pad.used) {
            continue;
        }
        SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
        if (controller == nullptr) {
            return;
        }
        pad = OpenPad{controller, id, PadState{}, 1};
        // What it holds already comes with no event.
        for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
            if (SDL_GameControllerGetButton(controller,
                                            static_cast<SDL_GameControllerButton>(button))) {
                pad.state.buttons = static_cast<std::uint16_t>(
                    pad.state.buttons | ButtonBit(static_cast<std::uint8_t>(button)));
            }
        }
        pad.state.stickX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
        pad.state.stickY = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY);
        gamepads.keys.UpdatePad(id, pad.state);
        return;
    }
}

void ClosePad(OpenPad* pad) {
    gamepads.keys.RemovePad(pad->id);
    SDL_GameControllerClose(pad->controller);
    *pad = OpenPad{};
}

} // namespace

void StartGamepads() {
    if (gamepads.started) {
        return;
    }
    // Buttons by their place, as the mapping is: a Nintendo pad's A, on the
    // east, is Escape there like every other pad's east button.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    // Without the subsystem there are no pads, and the keyboard still plays.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        return;
    }
    gamepads.started = 1;
    // The pads plugged in already are announced as events too.
}

void StopGamepads() {
    if (!gamepads.started) {
        return;
    }
    for (OpenPad& pad : gamepads.pads) {
        if (pad.used) {
            SDL_GameControllerClose(pad.controller);
        }
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    gamepads = Gamepads{};
}

bool TakeGamepadEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        OpenDevice(event.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (OpenPad* pad = PadOfId(event.cdevice.which)) {
            ClosePad(pad);
        }
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        OpenPad* pad = PadOfId(event.cbutton.which);
        const std::uint16_t bit = ButtonBit(event.cbutton.button);
        if (pad == nullptr || bit == 0) {
            return true;
        }
        if (event.cbutton.state == SDL_PRESSED) {
            pad->state.buttons = static_cast<std::uint16_t>(pad->state.buttons | bit);
        } else {
            pad->state.buttons = static_cast<std::uint16_t>(pad->state.buttons & ~bit);
        }
        gamepads.keys.UpdatePad(pad->id, pad->state);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        OpenPad* pad = PadOfId(event.caxis.which);
        if (pad == nullptr) {
            return true;
        }
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
            pad->state.stickX = event.caxis.value;
        } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
            pad->state.stickY = event.caxis.value;
        } else {
            return true;
        }
        gamepads.keys.UpdatePad(pad->id, pad->state);
        return true;
    }
    default:
        return false;
    }
}

bool TakeGamepadKey(WindowMessage* message) {
    PadKey key{};
    if (!gamepads.keys.TakeKey(&key)) {
        return false;
    }
    NativeWindow* window = FirstWindow();
    if (window == nullptr) {
        return false; // no window to hold keys: nothing is held
    }
    // Repeat count 1; bit 30 the key's state before, bit 31 released.
    const std::intptr_t flags = key.down ? 1 : (static_cast<std::intptr_t>(3) << 30) | 1;
    *message = {window, key.down ? kMsgKeyDown : kMsgKeyUp, key.virtualKey, flags};
    return true;
}

bool PassKeyboardKey(std::uint8_t virtualKey, bool down) {
    return gamepads.keys.PassKeyboard(virtualKey, down);
}
