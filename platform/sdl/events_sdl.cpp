// The message queue on SDL2: SDL's event queue plus a small queue of posted
// messages, with the pads' key messages among the keyboard's. There is no invalid client area here,
// so a paint request is made up whenever nothing else is pending for a visible window. Signals
// reach the queue through the watcher thread: SIGUSR1 as the toggle's own
// event type, the end signals as SDL_QUIT.
#include <SDL.h>
#include <atomic>

#include "platform/catch_up_paint.h"
#include "platform/posix/toggle_signal_posix.h"
#include "platform/posted_messages.h"
#include "platform/sdl/key_codes_sdl.h"
#include "platform/sdl/window_system_sdl.h"
#include "platform/window.h"

namespace {

PostedMessages queue;
// The SDL event type SIGUSR1 pushes; 0 until the video subsystem runs. Read
// by the signal watcher thread.
std::atomic<std::uint32_t> toggleEvent{0};
// Set by the watcher thread on SIGTERM, SIGINT or SIGHUP; the next peek for
// a window turns it into a close, even when no window existed to take the
// SDL_QUIT that woke the queue.
std::atomic<bool> quitRequested{false};

void PushToggleEvent() {
    const std::uint32_t type = toggleEvent.load();
    if (type == 0) {
        return;
    }
    SDL_Event event{};
    event.type = type;
    SDL_PushEvent(&event);
}

// From the watcher thread: SDL_PushEvent may be called from any thread, and
// the event wakes a loop waiting in SDL_WaitEvent.
void RequestQuit(int) {
    quitRequested.store(true);
    if (toggleEvent.load() == 0) {
        return; // no event queue yet: the flag waits for the first peek
    }
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

// The pending end request as a close for the first window; false when
// there is none or no window to close.
bool TakeQuitRequest(WindowMessage* message) {
    if (!quitRequested.load()) {
        return false;
    }
    NativeWindow* window = FirstWindow();
    if (window == nullptr) {
        return false;
    }
    quitRequested.store(false);
    NoteQuitTaken();
    *message = {window, kMsgClose, 0, 0};
    return true;
}

bool TakePosted(WindowMessage* message, NativeWindow* window) {
    return queue.Take(message, window);
}

std::intptr_t SizeParam(SDL_Window* sdl) {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(sdl, &width, &height);
    return static_cast<std::intptr_t>((width & 0xFFFF) | ((height & 0xFFFF) << 16));
}

std::uintptr_t SizeKind(SDL_Window* sdl) {
    return (SDL_GetWindowFlags(sdl) & SDL_WINDOW_MAXIMIZED) ? kSizeMaximized : kSizeRestored;
}

// Turns one SDL event into a message; false when it means nothing here.
bool Translate(const SDL_Event& event, WindowMessage* message) {
    if (event.type == toggleEvent.load() && event.type != 0) {
        NativeWindow* window = FirstWindow();
        if (window == nullptr) {
            return false;
        }
        *message = {window, kMsgToggleFullScreen, 0, 0};
        return true;
    }
    if (TakeGamepadEvent(event)) {
        return TakeGamepadKey(message);
    }
    switch (event.type) {
    case SDL_QUIT:
        // SIGTERM, SIGINT or SIGHUP, from the signal watcher: close the
        // window like the user would, so the program leaves through its own
        // tear-down and puts the display back.
        if (TakeQuitRequest(message)) {
            return true;
        }
        // Nothing else here asks SDL to quit: on Wayland this is SDL's word
        // that the compositor's connection broke (X11's comes through Xlib).
        if (!quitRequested.load() && windowSystem.parksWindows) {
            EndForLostDisplay();
        }
        return false;
    case SDL_WINDOWEVENT: {
        NativeWindow* window = WindowOfSdlId(event.window.windowID);
        if (window == nullptr) {
            return false;
        }
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            *message = {window, kMsgSize, SizeKind(window->sdl), SizeParam(window->sdl)};
            return true;
        case SDL_WINDOWEVENT_RESTORED:
            window->minimized = 0;
            *message = {window, kMsgSize, SizeKind(window->sdl), SizeParam(window->sdl)};
            return true;
        case SDL_WINDOWEVENT_MINIMIZED:
            window->minimized = 1;
            *message = {window, kMsgSize, kSizeMinimized, 0};
            return true;
        case SDL_WINDOWEVENT_CLOSE:
            *message = {window, kMsgClose, 0, 0};
            return true;
        default:
            return false;
        }
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        NativeWindow* window = WindowOfSdlId(event.key.windowID);
        if (window == nullptr) {
            window = FirstWindow();
        }
        const std::uint8_t code = VirtualKeyOfScancode(event.key.keysym.scancode);
        if (window == nullptr || code == 0) {
            return false;
        }
        const bool down = event.type == SDL_KEYDOWN;
        const bool system = (event.key.keysym.mod & KMOD_ALT) != 0 || code == 18 || code == 121;
        std::uint32_t kind = down ? kMsgKeyDown : kMsgKeyUp;
        if (system) {
            kind = down ? kMsgSysKeyDown : kMsgSysKeyUp;
        } else if (!PassKeyboardKey(code, down)) {
            return false; // a pad still holds it; its release will come from there
        }
        // Repeat count 1; bit 30 the key's state before, bit 31 released.
        std::intptr_t flags = 1;
        if (!down) {
            flags |= static_cast<std::intptr_t>(3) << 30;
        } else if (event.key.repeat) {
            flags |= static_cast<std::intptr_t>(1) << 30;
        }
        *message = {window, kind, code, flags};
        return true;
    }
    default:
        return false;
    }
}
} // namespace

bool StartWindowSignals() {
    // main() blocks the watched signals in every thread from its first
    // instruction, so the watcher can wait until the video system is up:
    // start-up until then runs on one thread (glibc locks stdio on every
    // call once a second thread exists, and X11 reads its tables with it).
    // The toggle's event type first: a SIGUSR1 that waited for the watcher
    // is then not lost.
    const std::uint32_t type = SDL_RegisterEvents(1);
    toggleEvent.store(type == static_cast<std::uint32_t>(-1) ? 0 : type);
    if (!StartSignalWatch(SignalHandlers{PushToggleEvent, RequestQuit, RestoreSavedDisplayMode})) {
        toggleEvent.store(0);
        return false;
    }
    return true;
}

void StopWindowSignals() {
    toggleEvent.store(0);
    // The watcher goes first: a forced end must not reach for a display
    // SDL is closing.
    StopSignalWatch();
    // The posted messages go with the display; a quit kept apart stays.
    queue.count = 0;
}

void DropPosted(NativeWindow* window) {
    WindowMessage message;
    while (TakePosted(&message, window)) {
    }
}

bool PlatformPeekMessage(WindowMessage* message, NativeWindow* window) {
    FinishUnseenPaint();
    if (TakeQuitRequest(message)) {
        return true;
    }
    if (TakePosted(message, window)) {
        return true;
    }
    // A pad's event may make several key messages: the rest come before
    // any later event.
    if (TakeGamepadKey(message) && (window == nullptr || message->window == window)) {
        return true;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (Translate(event, message) && (window == nullptr || message->window == window)) {
            return true;
        }
    }
    NativeWindow* painted = window != nullptr ? window : FirstWindow();
    if (painted != nullptr && painted->shown && !painted->minimized) {
        // Unpaced, but a sixty-fourth that had no frame (a swap that waited
        // for the display) is stepped now, unseen, before the one drawn.
        StartCaughtUpPaint();
        *message = {painted, kMsgPaint, 0, 0};
        return true;
    }
    return false;
}

std::intptr_t PlatformDispatchMessage(const WindowMessage& message) {
    if (message.window == nullptr || message.window->procedure == nullptr) {
        return 0;
    }
    return message.window->procedure(message.window, message.message, message.wParam,
                                     message.lParam);
}

void PlatformWaitMessage() {
    if (queue.HasAny()) {
        return;
    }
    // Leaves the event in the queue for the next peek.
    SDL_WaitEvent(nullptr);
}

void PlatformPostMessage(NativeWindow* window, std::uint32_t message, std::uintptr_t wParam,
                         std::intptr_t lParam) {
    queue.Post({window, message, wParam, lParam});
}
